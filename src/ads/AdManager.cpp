/*
 * Sets up a screen's bottom banner in the order create, load, show, and destroys it through the
 * caller's handle.
 */
#include "ads/AdManager.h"

namespace game {

void AdManager::CloseBanner(host::AdHandle& banner) {
  if (!banner) return;
  ads_.DestroyBanner(banner);
  // Emptying the caller's handle makes a repeated call return at the check above.
  banner = {};
}

host::AdHandle RequestBottomBanner(host::Ads& ads, const std::string& unitId) {
  const host::AdHandle banner =
      ads.CreateBanner(unitId, host::AdSize::Banner, host::AdPosition::Bottom);
  const host::AdRequest request;
  ads.LoadBanner(banner, request);
  ads.ShowBanner(banner);
  return banner;
}

}  // namespace game
