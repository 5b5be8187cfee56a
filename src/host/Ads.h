#pragma once
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace host {

/// The ad identifiers of the build: one application, one banner unit for each screen that
/// shows a banner, one interstitial unit. All empty when ads are off.
struct AdIdentifiers {
  std::string application;
  /// Banner units by the screen that shows them, a screen known by its scene's name.
  std::map<std::string, std::string, std::less<>> banners;
  std::string interstitial;

  /// The banner unit of `screen`; empty when it has none.
  const std::string& BannerFor(std::string_view screen) const {
    static const std::string none;
    const auto found = banners.find(screen);
    return found != banners.end() ? found->second : none;
  }
};

/// A banner or interstitial; 0 is none.
struct AdHandle {
  int id = 0;
  explicit operator bool() const { return id != 0; }
  friend bool operator==(const AdHandle&, const AdHandle&) = default;
};

enum class AdSize { Banner };
enum class AdPosition { Bottom, Top };

/// A load request; the game asks for none of the options an ad network may offer.
struct AdRequest {};

/// What an ad event carries; the game does not read it.
struct AdEventArgs {};

/// Banners and the full-screen interstitial. Every call returns at once; loads complete
/// later, and events are delivered on the main thread between frames. Calls with an empty
/// or destroyed handle do nothing.
class Ads {
 public:
  virtual ~Ads() = default;

  virtual const AdIdentifiers& Identifiers() const = 0;

  /// May be called again on every screen visit.
  virtual void Initialize(const std::string& applicationId) = 0;

  virtual AdHandle CreateBanner(const std::string& unitId, AdSize size, AdPosition position) = 0;
  virtual void LoadBanner(AdHandle banner, const AdRequest& request) = 0;
  virtual void ShowBanner(AdHandle banner) = 0;
  /// The banner stays loaded while hidden.
  virtual void HideBanner(AdHandle banner) = 0;
  /// Removes the banner from the screen and releases it; its handle is dead afterwards.
  virtual void DestroyBanner(AdHandle banner) = 0;

  virtual AdHandle CreateInterstitial(const std::string& unitId) = 0;
  using Handler = std::function<void(AdHandle sender, const AdEventArgs& args)>;
  /// Runs when the interstitial opens over the game.
  virtual void OnOpening(AdHandle interstitial, Handler handler) = 0;
  /// Runs when the player closes it.
  virtual void OnClosed(AdHandle interstitial, Handler handler) = 0;
  virtual void LoadInterstitial(AdHandle interstitial, const AdRequest& request) = 0;
  virtual bool IsLoaded(AdHandle interstitial) const = 0;
  virtual void ShowInterstitial(AdHandle interstitial) = 0;
};

}  // namespace host
