#pragma once
#include <string>

#include "host/Ads.h"

namespace game {

/// Closes a screen's banner when the player leaves the screen.
class AdManager {
 public:
  explicit AdManager(host::Ads& ads) : ads_(ads) {}

  /// Destroys the banner if there is one and empties the handle; an empty handle is ignored.
  void CloseBanner(host::AdHandle& banner);

 private:
  host::Ads& ads_;
};

/// Creates a standard banner at the bottom of the screen for `unitId`, loads it with a plain
/// request and shows it: what every screen with a banner does at the end of its set-up.
host::AdHandle RequestBottomBanner(host::Ads& ads, const std::string& unitId);

}  // namespace game
