#pragma once
// No ad network is reachable from this build, so the ad service serves the game's own house
// ads: banners and a full-screen interstitial that behave like a network's (loads take a
// while, events arrive between frames) and are drawn by the engine.
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Backend.h"
#include "host/Ads.h"
#include "host/Texts.h"
#include "host/Types.h"

namespace engine {

/// How the house ad service behaves; the defaults suit the game.
struct HouseAdsOptions {
  /// Seconds from a Load call until that banner or interstitial is ready; 0 makes it ready at
  /// the next Update.
  double loadDelaySeconds = 1.0;
};

/// The engine's ad service. The game calls the host::Ads side; the engine calls Update,
/// HandlePointerDown and Draw between frames on the main thread. Handlers attached with
/// OnOpening/OnClosed only ever run inside Update, never inside a game call or a pointer call.
class HouseAds final : public host::Ads {
 public:
  /// Receives one short op name per game call and per thing that happens; see SetCallObserver.
  using CallObserver = std::function<void(std::string_view op)>;

  /// Without `identifiers` ads are off: game calls are still reported to the observer and
  /// Create calls still hand out handles, but nothing loads, shows or takes a press.
  explicit HouseAds(std::optional<host::AdIdentifiers> identifiers, HouseAdsOptions options = {});

  /// False when the service was made without identifiers.
  bool IsEnabled() const { return enabled_; }

  /// The build's identifiers; all empty when ads are off.
  const host::AdIdentifiers& Identifiers() const override { return identifiers_; }
  void Initialize(const std::string& applicationId) override;

  host::AdHandle CreateBanner(const std::string& unitId, host::AdSize size,
                              host::AdPosition position) override;
  void LoadBanner(host::AdHandle banner, const host::AdRequest& request) override;
  /// A shown banner becomes visible once loaded.
  void ShowBanner(host::AdHandle banner) override;
  void HideBanner(host::AdHandle banner) override;
  void DestroyBanner(host::AdHandle banner) override;

  host::AdHandle CreateInterstitial(const std::string& unitId) override;
  /// Handlers run in the order attached, at the Update after the interstitial opens.
  void OnOpening(host::AdHandle interstitial, Handler handler) override;
  /// Handlers run in the order attached, at the Update after the player closes it.
  void OnClosed(host::AdHandle interstitial, Handler handler) override;
  /// Does nothing while that interstitial is already loading or loaded.
  void LoadInterstitial(host::AdHandle interstitial, const host::AdRequest& request) override;
  /// True from the Update that completes its load until it is shown.
  bool IsLoaded(host::AdHandle interstitial) const override;
  /// Opens the overlay when loaded and nothing else is open; the interstitial is then used up
  /// and needs a new load. Otherwise does nothing.
  void ShowInterstitial(host::AdHandle interstitial) override;

  /// Engine side, between frames: completes the loads due by `nowSeconds` (the backend's
  /// clock), then runs the handlers of events queued since the last Update. Loads requested
  /// before the first Update count their delay from it.
  void Update(double nowSeconds);

  /// Engine side, as the scene on show is replaced: releases every banner and every
  /// interstitial the game still holds, since no script of the next scene holds their
  /// handles. An interstitial open on the screen stays until the player closes it, and goes
  /// once its closed handlers have run.
  void ReleaseSceneAds();

  /// Engine side, for each press before the scene sees it; positions in screen pixels with
  /// the origin bottom-left and y up. Returns true when the ads take the press: every press
  /// while the interstitial is open (one on the close button closes it), and presses on a
  /// visible banner.
  bool HandlePointerDown(host::Vec2 screenPixelsYUp, host::Vec2 screenSize);

  /// Called with "initialize", "create_banner", "load_banner", "show_banner", "hide_banner",
  /// "destroy_banner", "create_interstitial", "load_interstitial" and "show_interstitial" for
  /// each game call (whether or not it had an effect), with "banner_loaded",
  /// "interstitial_loaded", "interstitial_opened" and "interstitial_closed" from Update as
  /// those happen (the last two just before their handlers run), and with "release_banner"
  /// and "release_interstitial" for each one ReleaseSceneAds lets go. Empty to stop.
  void SetCallObserver(CallObserver observer) { observer_ = std::move(observer); }

  /// Real font metrics for centring the ads' texts; without one Draw estimates. Not owned;
  /// must outlive its use here or be reset to nullptr.
  void SetTextMeasure(TextMeasure* measure) { textMeasure_ = measure; }
  /// The player's language for the ads' words; without it they are English. Not owned.
  void SetTexts(const host::Texts* texts) { texts_ = texts; }

  /// True when the banner is live, shown and loaded.
  bool IsBannerVisible(host::AdHandle banner) const;
  /// True when the banner is live and its load has completed, shown or not.
  bool IsBannerLoaded(host::AdHandle banner) const;
  /// The unit the banner was created for; empty for a dead or empty handle.
  std::string BannerUnitId(host::AdHandle banner) const;
  /// True from a ShowInterstitial that opened the overlay until the close button is pressed.
  bool IsInterstitialOpen() const { return openInterstitial_ != 0; }
  /// Banners created and not yet destroyed.
  std::size_t LiveBannerCount() const { return banners_.size(); }
  /// Their handles, oldest first.
  std::vector<host::AdHandle> LiveBanners() const;
  /// Interstitials created and not yet released, the open one included.
  std::size_t LiveInterstitialCount() const { return interstitials_.size(); }

  /// Where a standard 320×50-point banner sits: centred at the bottom (or top) edge, scaled so
  /// that the screen is 360 points wide, in screen pixels with y up.
  host::Rect BannerRect(host::Vec2 screenSize,
                        host::AdPosition position = host::AdPosition::Bottom) const;
  /// The interstitial's close button at the top-right of the screen, screen pixels with y up.
  host::Rect CloseButtonRect(host::Vec2 screenSize) const;

  /// Draws the visible banners, then the open interstitial over everything. Draws nothing
  /// when neither is showing.
  void Draw(Renderer& renderer, host::Vec2 screenSize) const;

 private:
  enum class LoadState { Idle, Loading, Loaded };
  enum class EventKind { Opened, Closed };

  struct Banner {
    std::string unitId;
    host::AdPosition position = host::AdPosition::Bottom;
    LoadState load = LoadState::Idle;
    bool shown = false;
  };
  struct Interstitial {
    std::string unitId;
    LoadState load = LoadState::Idle;
    std::vector<Handler> openingHandlers;
    std::vector<Handler> closedHandlers;
  };
  struct PendingLoad {
    int id = 0;
    std::optional<double> readyAt;  ///< Unset until the clock has been read once.
  };
  struct PendingEvent {
    EventKind kind = EventKind::Opened;
    int id = 0;
  };

  void Report(std::string_view op) const;
  host::AdHandle NextHandle() { return host::AdHandle{nextId_++}; }
  void StartLoad(int id, LoadState& state);
  void CompleteLoads(double nowSeconds);
  void DeliverEvents();
  Banner* FindBanner(host::AdHandle banner);
  const Banner* FindBanner(host::AdHandle banner) const;
  Interstitial* FindInterstitial(host::AdHandle interstitial);
  const Interstitial* FindInterstitial(host::AdHandle interstitial) const;

  host::Vec2 TextSize(const std::string& text, int fontSize) const;
  int FitFontSize(const std::string& text, float wanted, float maxWidth) const;
  /// `msgid` in the player's language.
  std::string Words(const char* msgid) const;
  /// The badge's width in pixels: room for its word at its font size, `point` pixels a point.
  float BadgeWidth(const std::string& label, float point) const;
  void DrawCentredText(Renderer& renderer, const std::string& text, float centreX, float centreY,
                       float wantedSize, float maxWidth, host::Color color) const;
  void DrawBanner(Renderer& renderer, const Banner& banner, host::Vec2 screenSize) const;
  void DrawInterstitial(Renderer& renderer, host::Vec2 screenSize) const;

  bool enabled_;
  host::AdIdentifiers identifiers_;
  HouseAdsOptions options_;
  std::map<int, Banner> banners_;
  std::map<int, Interstitial> interstitials_;
  std::vector<PendingLoad> pendingLoads_;  ///< In request order, which is also ready order.
  std::vector<PendingEvent> pendingEvents_;
  int openInterstitial_ = 0;
  /// An interstitial whose scene has gone while it was open; released once closed.
  int orphanedInterstitial_ = 0;
  int nextId_ = 1;
  bool clockStarted_ = false;
  double now_ = 0.0;
  CallObserver observer_;
  TextMeasure* textMeasure_ = nullptr;
  const host::Texts* texts_ = nullptr;
};

}  // namespace engine
