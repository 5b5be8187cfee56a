#include "engine/HouseAds.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "engine/ShapeDrawing.h"
#include "host/Utf8.h"

namespace engine {
namespace {

// Layout is in density-independent points on a screen 360 points wide, the width phone
// layouts are usually drawn for; a point is screen width / 360 pixels.
constexpr float SCREEN_WIDTH_POINTS = 360.0f;
constexpr float BANNER_WIDTH_POINTS = 320.0f;
constexpr float BANNER_HEIGHT_POINTS = 50.0f;
constexpr float CLOSE_SIZE_POINTS = 40.0f;
constexpr float CLOSE_MARGIN_POINTS = 12.0f;

// Without real font metrics, an average glyph of a sans font is about this wide and a line
// about this tall, in multiples of the font size.
constexpr float ESTIMATED_GLYPH_WIDTH = 0.56f;
constexpr float ESTIMATED_LINE_HEIGHT = 1.2f;

constexpr host::Color BANNER_TOP{0.16f, 0.42f, 0.86f, 1.0f};
constexpr host::Color BANNER_BOTTOM{0.09f, 0.25f, 0.58f, 1.0f};
constexpr host::Color BANNER_EDGE{0.55f, 0.74f, 1.0f, 1.0f};
constexpr host::Color BADGE{0.98f, 0.77f, 0.22f, 1.0f};
constexpr host::Color BADGE_TEXT{0.13f, 0.10f, 0.04f, 1.0f};
constexpr host::Color LIGHT_TEXT{1.0f, 1.0f, 1.0f, 1.0f};
constexpr host::Color SOFT_TEXT{0.80f, 0.85f, 0.96f, 1.0f};
constexpr host::Color DIM{0.0f, 0.0f, 0.0f, 0.78f};
constexpr host::Color PANEL_TOP{0.17f, 0.21f, 0.40f, 1.0f};
constexpr host::Color PANEL_BOTTOM{0.07f, 0.09f, 0.21f, 1.0f};
constexpr host::Color ACCENT{0.98f, 0.77f, 0.22f, 1.0f};
constexpr host::Color CLOSE_FILL{0.96f, 0.96f, 0.98f, 1.0f};
constexpr host::Color CLOSE_MARK{0.10f, 0.11f, 0.17f, 1.0f};

// TRANSLATORS: the line on the house ad banner at the foot of the menus.
const char* const BANNER_TEXT = host::N_("Mathdrift \u2014 beat your best score!");
// TRANSLATORS: the badge that marks an advertisement; the shortest word your language uses.
const char* const BADGE_LABEL = host::N_("Ad");
const char* const PANEL_TITLE = host::N_("Mathdrift");
const std::string PANEL_EQUATION = "7 \u00D7 8 = ?";
// TRANSLATORS: under a sum on the full-screen house ad shown between games.
const char* const PANEL_TAGLINE = host::N_("Sharpen your mind: play again!");
// The badge's word and the room beside it, in points; the badge is at least as wide as its
// minimum.
constexpr float BADGE_TEXT_POINTS = 10.0f;
constexpr float BADGE_MIN_WIDTH_POINTS = 26.0f;
constexpr float BADGE_PADDING_POINTS = 8.0f;

float PointSize(host::Vec2 screenSize) {
  return screenSize.x / SCREEN_WIDTH_POINTS;
}

using draw::AddBar;
using draw::AddDisc;
using draw::AddRect;
using draw::Contains;

}  // namespace

HouseAds::HouseAds(std::optional<host::AdIdentifiers> identifiers, HouseAdsOptions options)
    : enabled_(identifiers.has_value()),
      identifiers_(identifiers ? std::move(*identifiers) : host::AdIdentifiers{}),
      options_(options) {}

void HouseAds::Report(std::string_view op) const {
  if (observer_) observer_(op);
}

HouseAds::Banner* HouseAds::FindBanner(host::AdHandle banner) {
  return const_cast<Banner*>(std::as_const(*this).FindBanner(banner));
}

const HouseAds::Banner* HouseAds::FindBanner(host::AdHandle banner) const {
  const auto found = banners_.find(banner.id);
  return found == banners_.end() ? nullptr : &found->second;
}

HouseAds::Interstitial* HouseAds::FindInterstitial(host::AdHandle interstitial) {
  return const_cast<Interstitial*>(std::as_const(*this).FindInterstitial(interstitial));
}

const HouseAds::Interstitial* HouseAds::FindInterstitial(host::AdHandle interstitial) const {
  const auto found = interstitials_.find(interstitial.id);
  return found == interstitials_.end() ? nullptr : &found->second;
}

void HouseAds::Initialize(const std::string& /*applicationId*/) {
  Report("initialize");
}

host::AdHandle HouseAds::CreateBanner(const std::string& unitId, host::AdSize /*size*/,
                                      host::AdPosition position) {
  Report("create_banner");
  const host::AdHandle handle = NextHandle();
  // With ads off the handle is never registered, so every later call with it is a no-op.
  if (enabled_) banners_[handle.id] = Banner{unitId, position, LoadState::Idle, false};
  return handle;
}

void HouseAds::StartLoad(int id, LoadState& state) {
  if (state != LoadState::Idle) return;
  state = LoadState::Loading;
  PendingLoad load{id, std::nullopt};
  if (clockStarted_) load.readyAt = now_ + options_.loadDelaySeconds;
  pendingLoads_.push_back(load);
}

void HouseAds::LoadBanner(host::AdHandle banner, const host::AdRequest& /*request*/) {
  Report("load_banner");
  if (Banner* found = FindBanner(banner)) StartLoad(banner.id, found->load);
}

void HouseAds::ShowBanner(host::AdHandle banner) {
  Report("show_banner");
  if (Banner* found = FindBanner(banner)) found->shown = true;
}

void HouseAds::HideBanner(host::AdHandle banner) {
  Report("hide_banner");
  if (Banner* found = FindBanner(banner)) found->shown = false;
}

void HouseAds::DestroyBanner(host::AdHandle banner) {
  Report("destroy_banner");
  // A pending load of a destroyed banner is dropped when it comes due.
  banners_.erase(banner.id);
}

host::AdHandle HouseAds::CreateInterstitial(const std::string& unitId) {
  Report("create_interstitial");
  const host::AdHandle handle = NextHandle();
  if (enabled_) interstitials_[handle.id] = Interstitial{unitId, LoadState::Idle, {}, {}};
  return handle;
}

void HouseAds::OnOpening(host::AdHandle interstitial, Handler handler) {
  if (Interstitial* found = FindInterstitial(interstitial)) {
    found->openingHandlers.push_back(std::move(handler));
  }
}

void HouseAds::OnClosed(host::AdHandle interstitial, Handler handler) {
  if (Interstitial* found = FindInterstitial(interstitial)) {
    found->closedHandlers.push_back(std::move(handler));
  }
}

void HouseAds::LoadInterstitial(host::AdHandle interstitial, const host::AdRequest& /*request*/) {
  Report("load_interstitial");
  if (Interstitial* found = FindInterstitial(interstitial)) {
    StartLoad(interstitial.id, found->load);
  }
}

bool HouseAds::IsLoaded(host::AdHandle interstitial) const {
  const Interstitial* found = FindInterstitial(interstitial);
  return found != nullptr && found->load == LoadState::Loaded;
}

void HouseAds::ShowInterstitial(host::AdHandle interstitial) {
  Report("show_interstitial");
  Interstitial* found = FindInterstitial(interstitial);
  if (found == nullptr || found->load != LoadState::Loaded || IsInterstitialOpen()) return;
  found->load = LoadState::Idle;
  openInterstitial_ = interstitial.id;
  // The opening handlers pause the game's audio; they must not run inside the game's own
  // call, which may be halfway through ending a game.
  pendingEvents_.push_back({EventKind::Opened, interstitial.id});
}

void HouseAds::ReleaseSceneAds() {
  // A screen left some way other than its own buttons (a second load of a double tap, say)
  // never destroyed its banner: it would stay up over every later screen. Loads still pending
  // for what goes here find nothing when they come due.
  for (std::size_t n = banners_.size(); n > 0; --n) Report("release_banner");
  banners_.clear();
  for (auto it = interstitials_.begin(); it != interstitials_.end();) {
    if (it->first == openInterstitial_) {
      orphanedInterstitial_ = it->first;
      ++it;
      continue;
    }
    Report("release_interstitial");
    it = interstitials_.erase(it);
  }
}

void HouseAds::Update(double nowSeconds) {
  clockStarted_ = true;
  now_ = nowSeconds;
  CompleteLoads(nowSeconds);
  DeliverEvents();
}

void HouseAds::CompleteLoads(double nowSeconds) {
  std::vector<int> ready;
  std::vector<PendingLoad> waiting;
  for (PendingLoad& load : pendingLoads_) {
    if (!load.readyAt) load.readyAt = nowSeconds + options_.loadDelaySeconds;
    if (*load.readyAt <= nowSeconds) {
      ready.push_back(load.id);
    } else {
      waiting.push_back(load);
    }
  }
  pendingLoads_ = std::move(waiting);

  for (int id : ready) {
    if (Banner* banner = FindBanner(host::AdHandle{id})) {
      banner->load = LoadState::Loaded;
      Report("banner_loaded");
    } else if (Interstitial* interstitial = FindInterstitial(host::AdHandle{id})) {
      interstitial->load = LoadState::Loaded;
      Report("interstitial_loaded");
    }
  }
}

void HouseAds::DeliverEvents() {
  // Handlers may call back into the service; what they queue waits for the next Update, and
  // the handler lists are copied so that attaching another one cannot disturb this pass.
  std::vector<PendingEvent> events;
  events.swap(pendingEvents_);
  for (const PendingEvent& event : events) {
    const Interstitial* interstitial = FindInterstitial(host::AdHandle{event.id});
    if (interstitial == nullptr) continue;
    const bool opened = event.kind == EventKind::Opened;
    const std::vector<Handler> handlers =
        opened ? interstitial->openingHandlers : interstitial->closedHandlers;
    Report(opened ? "interstitial_opened" : "interstitial_closed");
    for (const Handler& handler : handlers) {
      if (handler) handler(host::AdHandle{event.id}, host::AdEventArgs{});
    }
    if (!opened && event.id == orphanedInterstitial_) {
      orphanedInterstitial_ = 0;
      Report("release_interstitial");
      interstitials_.erase(event.id);
    }
  }
}

bool HouseAds::HandlePointerDown(host::Vec2 screenPixelsYUp, host::Vec2 screenSize) {
  if (IsInterstitialOpen()) {
    if (Contains(CloseButtonRect(screenSize), screenPixelsYUp)) {
      pendingEvents_.push_back({EventKind::Closed, openInterstitial_});
      openInterstitial_ = 0;
    }
    return true;
  }
  // A house ad has nowhere to send the player, so a tap on a banner is simply kept from the
  // game underneath.
  for (const auto& [id, banner] : banners_) {
    if (IsBannerVisible(host::AdHandle{id}) &&
        Contains(BannerRect(screenSize, banner.position), screenPixelsYUp)) {
      return true;
    }
  }
  return false;
}

bool HouseAds::IsBannerVisible(host::AdHandle banner) const {
  const Banner* found = FindBanner(banner);
  return found != nullptr && found->shown && found->load == LoadState::Loaded;
}

bool HouseAds::IsBannerLoaded(host::AdHandle banner) const {
  const Banner* found = FindBanner(banner);
  return found != nullptr && found->load == LoadState::Loaded;
}

std::vector<host::AdHandle> HouseAds::LiveBanners() const {
  std::vector<host::AdHandle> handles;
  handles.reserve(banners_.size());
  for (const auto& [id, banner] : banners_) handles.push_back(host::AdHandle{id});
  return handles;
}

std::string HouseAds::BannerUnitId(host::AdHandle banner) const {
  const Banner* found = FindBanner(banner);
  return found == nullptr ? std::string() : found->unitId;
}

host::Rect HouseAds::BannerRect(host::Vec2 screenSize, host::AdPosition position) const {
  const float point = PointSize(screenSize);
  const float width = std::min(screenSize.x, BANNER_WIDTH_POINTS * point);
  const float height = BANNER_HEIGHT_POINTS * point;
  const float y = position == host::AdPosition::Top ? screenSize.y - height : 0.0f;
  return {(screenSize.x - width) / 2.0f, y, width, height};
}

host::Rect HouseAds::CloseButtonRect(host::Vec2 screenSize) const {
  const float point = PointSize(screenSize);
  const float size = CLOSE_SIZE_POINTS * point;
  const float margin = CLOSE_MARGIN_POINTS * point;
  return {screenSize.x - margin - size, screenSize.y - margin - size, size, size};
}

host::Vec2 HouseAds::TextSize(const std::string& text, int fontSize) const {
  if (textMeasure_ != nullptr) return textMeasure_->Measure(text, fontSize);
  const float size = static_cast<float>(fontSize);
  return {static_cast<float>(host::CodePointCount(text)) * ESTIMATED_GLYPH_WIDTH * size,
          ESTIMATED_LINE_HEIGHT * size};
}

int HouseAds::FitFontSize(const std::string& text, float wanted, float maxWidth) const {
  int size = std::max(1, static_cast<int>(std::lround(wanted)));
  const float width = TextSize(text, size).x;
  if (width > maxWidth && width > 0.0f) {
    size = std::max(1, static_cast<int>(std::floor(static_cast<float>(size) * maxWidth / width)));
  }
  return size;
}

std::string HouseAds::Words(const char* msgid) const {
  return texts_ != nullptr ? texts_->Translate(msgid) : std::string(msgid);
}

float HouseAds::BadgeWidth(const std::string& label, float point) const {
  const int size = std::max(1, static_cast<int>(std::lround(BADGE_TEXT_POINTS * point)));
  return std::max(BADGE_MIN_WIDTH_POINTS * point,
                  TextSize(label, size).x + BADGE_PADDING_POINTS * point);
}

void HouseAds::DrawCentredText(Renderer& renderer, const std::string& text, float centreX,
                               float centreY, float wantedSize, float maxWidth,
                               host::Color color) const {
  const int size = FitFontSize(text, wantedSize, maxWidth);
  const host::Vec2 extent = TextSize(text, size);
  renderer.DrawText(text, centreX - extent.x / 2.0f, centreY - extent.y / 2.0f, size, color);
}

void HouseAds::Draw(Renderer& renderer, host::Vec2 screenSize) const {
  if (screenSize.x <= 0.0f || screenSize.y <= 0.0f) return;
  for (const auto& [id, banner] : banners_) {
    if (IsBannerVisible(host::AdHandle{id})) DrawBanner(renderer, banner, screenSize);
  }
  if (IsInterstitialOpen()) DrawInterstitial(renderer, screenSize);
}

void HouseAds::DrawBanner(Renderer& renderer, const Banner& banner, host::Vec2 screenSize) const {
  const host::Rect bar = draw::ToYDown(BannerRect(screenSize, banner.position), screenSize.y);
  const float point = bar.height / BANNER_HEIGHT_POINTS;
  const float edge = std::max(1.0f, point);
  // The light edge faces the game, so it is on top for a bottom banner and below for a top one.
  const float edgeY = banner.position == host::AdPosition::Top ? bar.y + bar.height - edge : bar.y;
  const std::string badgeLabel = Words(BADGE_LABEL);
  // A tab in the corner, with the line centred in the room below it: the line has the
  // banner's whole width, however long the language's word for an ad.
  const host::Rect badge{bar.x, bar.y, BadgeWidth(badgeLabel, point), 13.0f * point};

  std::vector<Vertex> vertices;
  AddRect(vertices, bar, BANNER_TOP, BANNER_BOTTOM);
  AddRect(vertices, {bar.x, edgeY, bar.width, edge}, BANNER_EDGE);
  AddRect(vertices, badge, BADGE);
  renderer.DrawTriangles(nullptr, vertices);

  DrawCentredText(renderer, badgeLabel, badge.x + badge.width / 2.0f, badge.y + badge.height / 2.0f,
                  BADGE_TEXT_POINTS * point, badge.width, BADGE_TEXT);
  const float textLeft = bar.x + 10.0f * point;
  const float textRight = bar.x + bar.width - 10.0f * point;
  DrawCentredText(renderer, Words(BANNER_TEXT), (textLeft + textRight) / 2.0f,
                  badge.y + badge.height + (bar.height - badge.height) / 2.0f, 16.0f * point,
                  textRight - textLeft, LIGHT_TEXT);
}

void HouseAds::DrawInterstitial(Renderer& renderer, host::Vec2 screenSize) const {
  const float point = PointSize(screenSize);
  const host::Rect close = draw::ToYDown(CloseButtonRect(screenSize), screenSize.y);
  // The panel keeps clear of the close button above it and leaves the same gap below.
  const float reserved = close.y + close.height + CLOSE_MARGIN_POINTS * point;
  const float panelWidth = screenSize.x - 48.0f * point;
  const float panelHeight = std::min(screenSize.y - 2.0f * reserved, 360.0f * point);
  const host::Rect panel{(screenSize.x - panelWidth) / 2.0f, (screenSize.y - panelHeight) / 2.0f,
                         panelWidth, panelHeight};
  const std::string badgeLabel = Words(BADGE_LABEL);
  const host::Rect badge{panel.x + 16.0f * point, panel.y + 20.0f * point,
                         std::max(28.0f * point, BadgeWidth(badgeLabel, point)), 18.0f * point};
  const host::Vec2 closeCentre{close.x + close.width / 2.0f, close.y + close.height / 2.0f};
  const float markHalf = close.width * 0.22f;
  const float markThickness = std::max(1.0f, close.width * 0.05f);
  const float diagonal = std::numbers::sqrt2_v<float> / 2.0f;

  std::vector<Vertex> vertices;
  AddRect(vertices, {0.0f, 0.0f, screenSize.x, screenSize.y}, DIM);
  AddRect(vertices, panel, PANEL_TOP, PANEL_BOTTOM);
  AddRect(vertices, {panel.x, panel.y, panel.width, 6.0f * point}, ACCENT);
  AddRect(vertices, badge, BADGE);
  AddDisc(vertices, closeCentre, close.width / 2.0f, CLOSE_FILL);
  AddBar(vertices, closeCentre, {diagonal, diagonal}, markHalf, markThickness, CLOSE_MARK);
  AddBar(vertices, closeCentre, {diagonal, -diagonal}, markHalf, markThickness, CLOSE_MARK);
  renderer.DrawTriangles(nullptr, vertices);

  const float centreX = panel.x + panel.width / 2.0f;
  const float textWidth = panel.width - 48.0f * point;
  DrawCentredText(renderer, badgeLabel, badge.x + badge.width / 2.0f, badge.y + badge.height / 2.0f,
                  BADGE_TEXT_POINTS * point, badge.width, BADGE_TEXT);
  DrawCentredText(renderer, Words(PANEL_TITLE), centreX, panel.y + panel.height * 0.30f,
                  48.0f * point, textWidth, LIGHT_TEXT);
  DrawCentredText(renderer, PANEL_EQUATION, centreX, panel.y + panel.height * 0.54f, 40.0f * point,
                  textWidth, ACCENT);
  DrawCentredText(renderer, Words(PANEL_TAGLINE), centreX, panel.y + panel.height * 0.78f,
                  20.0f * point, textWidth, SOFT_TEXT);
}

}  // namespace engine
