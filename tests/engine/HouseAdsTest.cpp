/*
 * Exercises the ad service through a clock handed to Update by the tests, and checks what a game
 * can notice: load and visibility state, handler calls, taken presses, the operation log and drawn
 * geometry. The fixture uses a one-second load delay and makes a first update at 0, so a load
 * asked right after is due at 1.0. Showing or closing an interstitial changes its state at once,
 * while its handlers wait for the next Update. Layout rectangles and presses are y-up but the
 * renderer gets y-down pixels, so drawing tests convert. The last test runs a whole engine with
 * substitute font metrics.
 */
#include "engine/HouseAds.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "backends/headless/HeadlessBackend.h"
#include "engine/Engine.h"

namespace engine {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// On this screen the bottom banner covers x 30 to 510 and y 0 to 75, y-up, so the screen's centre
// lies well outside it.
constexpr host::Vec2 SCREEN{540.0f, 960.0f};

// The one screen with a banner in these tests.
constexpr std::string_view BANNER_SCREEN = "Screen";

// Fields are positional: the application, the banner unit for each screen name, then the
// interstitial. The three ids differ, so a lookup that returns the wrong one shows up. The name
// needs an explicit std::string because a string_view does not convert to one implicitly.
host::AdIdentifiers TestIdentifiers() {
  return {"ca-app-pub-4417302958861045~5520193847",
          {{std::string(BANNER_SCREEN), "ca-app-pub-4417302958861045/1000000022"}},
          "ca-app-pub-4417302958861045/1000000066"};
}

// The centre is the point furthest from the edges, so presses made with it do not depend on
// whether an edge counts as inside.
host::Vec2 CentreOf(const host::Rect& rect) {
  return {rect.x + rect.width / 2.0f, rect.y + rect.height / 2.0f};
}

// Keeps what was drawn, in y-down pixels as the renderer receives it.
class RecordingRenderer final : public Renderer {
 public:
  void UploadSprite(const host::Sprite&, const host::SpriteImage&) override {}
  void BeginFrame(host::Color) override {}
  void DrawTriangles(const host::Sprite* sprite, const std::vector<Vertex>& drawn) override {
    // The ads are expected to draw plain triangles without a sprite, three vertices each. EXPECT
    // rather than ASSERT lets the recording go on after a failure.
    EXPECT_EQ(sprite, nullptr);
    EXPECT_EQ(drawn.size() % 3, 0u);
    // Batches are appended, so a test sees the geometry of the whole drawing at once and must use
    // a fresh recorder to tell two drawings apart.
    vertices.insert(vertices.end(), drawn.begin(), drawn.end());
  }
  void DrawSprite(const host::Sprite*, const host::Rect&, float, host::Color) override {}
  void DrawText(const std::string& text, float x, float y, int, host::Color) override {
    // A text and its corner share an index in the two vectors; DrawBannerWith relies on that to
    // find where a text was put.
    texts.push_back(text);
    textCorners.push_back({x, y});
  }
  void EndFrame() override {}
  bool SaveScreenshot(const std::string&, std::string&) override { return false; }

  std::vector<Vertex> vertices;
  std::vector<std::string> texts;
  std::vector<host::Vec2> textCorners;
};

class HouseAdsTest : public ::testing::Test {
 protected:
  HouseAdsTest() : ads(TestIdentifiers(), HouseAdsOptions{1.0}) {
    // The observer is set before the first update and before any ad exists, so `ops` holds the log
    // from its start. The view is copied into a string, as it need not outlive the call.
    ads.SetCallObserver([this](std::string_view op) { ops.emplace_back(op); });
    // Fixes the time that loads count from; without it a load would wait for the first Update a
    // test makes and count its delay from there.
    ads.Update(0.0);
  }

  // Creates the banner without loading or showing it; each test makes those calls itself. Two
  // calls give two different banners.
  host::AdHandle Banner() {
    return ads.CreateBanner(ads.Identifiers().BannerFor(BANNER_SCREEN), host::AdSize::Banner,
                            host::AdPosition::Bottom);
  }

  // A loaded interstitial whose handlers append to `heard`.
  host::AdHandle ReadyInterstitial() {
    const host::AdHandle handle = ads.CreateInterstitial(ads.Identifiers().interstitial);
    // Two handlers for one event let the tests check that both run, and in the order they were
    // added.
    ads.OnOpening(
        handle, [this](host::AdHandle, const host::AdEventArgs&) { heard.push_back("opening 1"); });
    ads.OnOpening(
        handle, [this](host::AdHandle, const host::AdEventArgs&) { heard.push_back("opening 2"); });
    ads.OnClosed(handle,
                 [this](host::AdHandle, const host::AdEventArgs&) { heard.push_back("closed"); });
    ads.LoadInterstitial(handle, {});
    // Ready only if the load was asked at time 0, so call this before moving the clock past 0. It
    // leaves the clock at 1.0, hence the later updates at 1.1 and beyond.
    ads.Update(1.0);
    return handle;
  }

  HouseAds ads;
  std::vector<std::string> ops;
  std::vector<std::string> heard;
};

// `at` is the time of the single update made after the calls; `loaded` and `visible` are what must
// hold then.
struct BannerCase {
  const char* name;
  bool load;
  bool show;
  double at;
  bool loaded;
  bool visible;
};

// WithParamInterface adds the parameter alone. TestWithParam would bring in a second
// ::testing::Test base beside the fixture's.
class HouseAdsBannerTest : public HouseAdsTest, public ::testing::WithParamInterface<BannerCase> {};

TEST_P(HouseAdsBannerTest, IsVisibleOnlyWhenShownAndLoaded) {
  const BannerCase& c = GetParam();
  const host::AdHandle banner = Banner();
  if (c.load) ads.LoadBanner(banner, {});
  // Showing comes before the load is done, so the wish to be shown has to be kept until the update
  // that completes the load.
  if (c.show) ads.ShowBanner(banner);
  ads.Update(c.at);
  EXPECT_EQ(ads.IsBannerLoaded(banner), c.loaded);
  EXPECT_EQ(ads.IsBannerVisible(banner), c.visible);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HouseAdsBannerTest,
    ::testing::Values(BannerCase{"ShownBeforeTheDelay", true, true, 0.5, false, false},
                      BannerCase{"ShownAtTheDelay", true, true, 1.0, true, true},
                      BannerCase{"LoadedButNeverShown", true, false, 5.0, true, false},
                      BannerCase{"ShownButNeverLoaded", false, true, 5.0, false, false}),
    [](const ::testing::TestParamInfo<BannerCase>& info) { return info.param.name; });

TEST_F(HouseAdsTest, HidingKeepsTheBannerLoaded) {
  const host::AdHandle banner = Banner();
  ads.LoadBanner(banner, {});
  ads.ShowBanner(banner);
  ads.Update(1.0);
  ads.HideBanner(banner);
  EXPECT_FALSE(ads.IsBannerVisible(banner));
  EXPECT_TRUE(ads.IsBannerLoaded(banner));
  // No update follows: a banner that is still loaded is visible again as soon as it is shown.
  ads.ShowBanner(banner);
  EXPECT_TRUE(ads.IsBannerVisible(banner));
}

TEST_F(HouseAdsTest, LoadsAskedBeforeTheFirstUpdateWaitAFullDelayFromIt) {
  // A separate instance is needed because the fixture's own has already had its first update.
  HouseAds fresh(TestIdentifiers(), HouseAdsOptions{1.0});
  const host::AdHandle interstitial = fresh.CreateInterstitial("unit");
  fresh.LoadInterstitial(interstitial, {});
  // The jump to 100 tells the two ways of counting apart: counted from 0 the load would be long
  // done, counted from this first update it is due at 101.
  fresh.Update(100.0);
  EXPECT_FALSE(fresh.IsLoaded(interstitial));
  fresh.Update(101.0);
  EXPECT_TRUE(fresh.IsLoaded(interstitial));
}

TEST_F(HouseAdsTest, DestroyedBannerIsDeadToLaterCalls) {
  const host::AdHandle doomed = Banner();
  const host::AdHandle kept = Banner();
  ASSERT_TRUE(doomed);
  ASSERT_NE(doomed, kept);
  ads.LoadBanner(doomed, {});
  ads.DestroyBanner(doomed);
  // Calls on a destroyed handle must be harmless, and the second destroy must not take `kept` with
  // it: the live count stays 1.
  ads.LoadBanner(doomed, {});
  ads.ShowBanner(doomed);
  ads.DestroyBanner(doomed);
  ads.Update(2.0);
  EXPECT_EQ(ads.LiveBannerCount(), 1u);
  EXPECT_FALSE(ads.IsBannerVisible(doomed));
  EXPECT_EQ(ads.BannerUnitId(doomed), "");
  EXPECT_EQ(ads.BannerUnitId(kept), ads.Identifiers().BannerFor(BANNER_SCREEN));
  // The load asked before the destroy fell due at 1.0, and the update at 2.0 went past it, so a
  // pending load has to go with its banner.
  EXPECT_EQ(std::count(ops.begin(), ops.end(), "banner_loaded"), 0);
}

TEST_F(HouseAdsTest, InterstitialIsReadyOnlyAfterTheDelay) {
  const host::AdHandle interstitial = ads.CreateInterstitial(ads.Identifiers().interstitial);
  ads.LoadInterstitial(interstitial, {});
  ads.Update(0.9);
  EXPECT_FALSE(ads.IsLoaded(interstitial));
  ads.Update(1.0);
  EXPECT_TRUE(ads.IsLoaded(interstitial));
}

TEST_F(HouseAdsTest, OpeningHandlersRunAtTheNextUpdateInOrder) {
  const host::AdHandle interstitial = ReadyInterstitial();
  ads.ShowInterstitial(interstitial);
  EXPECT_TRUE(ads.IsInterstitialOpen());
  EXPECT_THAT(heard, IsEmpty());
  // Showing uses up the loaded ad at once, before any handler has run.
  EXPECT_FALSE(ads.IsLoaded(interstitial));
  ads.Update(1.1);
  EXPECT_THAT(heard, ElementsAre("opening 1", "opening 2"));
  // A further update must not run the handlers again: each opening is delivered once.
  ads.Update(1.2);
  EXPECT_THAT(heard, ElementsAre("opening 1", "opening 2"));
}

TEST_F(HouseAdsTest, CloseButtonClosesAndTheClosedHandlerRunsAtTheNextUpdate) {
  const host::AdHandle interstitial = ReadyInterstitial();
  ads.ShowInterstitial(interstitial);
  // Delivers the opening calls first, so that after the clear `heard` can hold only what closing
  // causes.
  ads.Update(1.1);
  heard.clear();
  EXPECT_TRUE(ads.HandlePointerDown(CentreOf(ads.CloseButtonRect(SCREEN)), SCREEN));
  EXPECT_FALSE(ads.IsInterstitialOpen());
  EXPECT_THAT(heard, IsEmpty());
  ads.Update(1.2);
  EXPECT_THAT(heard, ElementsAre("closed"));
}

TEST_F(HouseAdsTest, PressesElsewhereDuringTheOverlayAreSwallowed) {
  const host::AdHandle banner = Banner();
  ads.LoadBanner(banner, {});
  ads.ShowBanner(banner);
  // The update inside ReadyInterstitial also completes the banner's load, so a visible banner lies
  // under the overlay.
  ads.ShowInterstitial(ReadyInterstitial());
  const host::Rect close = ads.CloseButtonRect(SCREEN);
  // The middle, a corner, the banner below the overlay, then one pixel left of the close button
  // and one pixel below it, since y points up here.
  const host::Vec2 presses[] = {
      {SCREEN.x / 2.0f, SCREEN.y / 2.0f},
      {1.0f, 1.0f},
      CentreOf(ads.BannerRect(SCREEN)),
      {close.x - 1.0f, close.y + close.height / 2.0f},
      {close.x + close.width / 2.0f, close.y - 1.0f},
  };
  for (const host::Vec2& press : presses) {
    EXPECT_TRUE(ads.HandlePointerDown(press, SCREEN)) << press.x << "," << press.y;
  }
  EXPECT_TRUE(ads.IsInterstitialOpen());
  ads.Update(1.1);
  // No "closed" may appear: the presses were taken without closing anything.
  EXPECT_THAT(heard, ElementsAre("opening 1", "opening 2"));
}

TEST_F(HouseAdsTest, ShowingAnInterstitialThatIsNotReadyDoesNothing) {
  const host::AdHandle interstitial = ads.CreateInterstitial(ads.Identifiers().interstitial);
  ads.OnOpening(interstitial,
                [this](host::AdHandle, const host::AdEventArgs&) { heard.push_back("opening"); });
  // Tried twice, before any load and halfway through one. The update at 0.6 would deliver an
  // opening if either call had queued it.
  ads.ShowInterstitial(interstitial);
  ads.LoadInterstitial(interstitial, {});
  ads.Update(0.5);
  ads.ShowInterstitial(interstitial);
  ads.Update(0.6);
  EXPECT_FALSE(ads.IsInterstitialOpen());
  EXPECT_THAT(heard, IsEmpty());
}

TEST_F(HouseAdsTest, AnInterstitialIsShownOnlyOnce) {
  const host::AdHandle interstitial = ReadyInterstitial();
  ads.ShowInterstitial(interstitial);
  // Closed before any update, so the opening and closing calls are all still waiting; the update
  // at 5.0 delivers them in the order they arose. A second showing would add another pair of
  // openings.
  ads.HandlePointerDown(CentreOf(ads.CloseButtonRect(SCREEN)), SCREEN);
  ads.ShowInterstitial(interstitial);
  ads.Update(5.0);
  EXPECT_FALSE(ads.IsInterstitialOpen());
  EXPECT_THAT(heard, ElementsAre("opening 1", "opening 2", "closed"));
}

TEST_F(HouseAdsTest, PressesReachTheGameUnlessTheyHitAVisibleBanner) {
  const host::AdHandle banner = Banner();
  ads.LoadBanner(banner, {});
  ads.ShowBanner(banner);
  const host::Vec2 onBanner = CentreOf(ads.BannerRect(SCREEN));
  EXPECT_FALSE(ads.HandlePointerDown(onBanner, SCREEN));  // not loaded yet
  ads.Update(1.0);
  EXPECT_TRUE(ads.HandlePointerDown(onBanner, SCREEN));
  EXPECT_FALSE(ads.HandlePointerDown({SCREEN.x / 2.0f, SCREEN.y / 2.0f}, SCREEN));
  ads.HideBanner(banner);
  // A hidden banner stays loaded, yet no longer takes presses.
  EXPECT_FALSE(ads.HandlePointerDown(onBanner, SCREEN));
}

TEST_F(HouseAdsTest, ObserverSeesTheGamesCallsAndWhatFollows) {
  ads.Initialize(ads.Identifiers().application);
  const host::AdHandle banner = Banner();
  ads.LoadBanner(banner, {});
  ads.ShowBanner(banner);
  const host::AdHandle interstitial = ads.CreateInterstitial(ads.Identifiers().interstitial);
  ads.OnOpening(interstitial, [](host::AdHandle, const host::AdEventArgs&) {});
  ads.LoadInterstitial(interstitial, {});
  // Both loads fall due in this update, and the log has the banner's completion first, in the
  // order they were asked.
  ads.Update(1.0);
  ads.HideBanner(banner);
  ads.ShowBanner(banner);
  ads.DestroyBanner(banner);
  // ASSERT, because showing an ad that is not ready does nothing and the log comparison below
  // would then fail for a less obvious reason.
  ASSERT_TRUE(ads.IsLoaded(interstitial));
  ads.ShowInterstitial(interstitial);
  ads.Update(1.1);
  ads.HandlePointerDown(CentreOf(ads.CloseButtonRect(SCREEN)), SCREEN);
  ads.Update(1.2);
  EXPECT_THAT(ops,
              ElementsAre("initialize", "create_banner", "load_banner", "show_banner",
                          "create_interstitial", "load_interstitial", "banner_loaded",
                          "interstitial_loaded", "hide_banner", "show_banner", "destroy_banner",
                          "show_interstitial", "interstitial_opened", "interstitial_closed"));
}

TEST(HouseAdsOffTest, EveryCallDoesNothingAndTheGameIsNeverBlocked) {
  // Without identifiers the service is off, but it still accepts the whole sequence of calls a
  // game makes.
  HouseAds ads(std::nullopt);
  std::vector<std::string> ops;
  ads.SetCallObserver([&ops](std::string_view op) { ops.emplace_back(op); });
  bool handlerRan = false;
  ads.Update(0.0);
  const host::AdHandle banner =
      ads.CreateBanner("unit", host::AdSize::Banner, host::AdPosition::Bottom);
  ads.LoadBanner(banner, {});
  ads.ShowBanner(banner);
  const host::AdHandle interstitial = ads.CreateInterstitial("unit");
  ads.OnOpening(interstitial, [&](host::AdHandle, const host::AdEventArgs&) { handlerRan = true; });
  ads.LoadInterstitial(interstitial, {});
  ads.Update(10.0);
  ads.ShowInterstitial(interstitial);
  ads.Update(11.0);

  EXPECT_FALSE(ads.IsEnabled());
  EXPECT_EQ(ads.Identifiers().application, "");
  EXPECT_FALSE(ads.IsBannerVisible(banner));
  EXPECT_EQ(ads.LiveBannerCount(), 0u);
  EXPECT_FALSE(ads.IsLoaded(interstitial));
  EXPECT_FALSE(ads.IsInterstitialOpen());
  EXPECT_FALSE(handlerRan);
  // The banner's rectangle can still be asked for, but a press there goes through to the game.
  EXPECT_FALSE(ads.HandlePointerDown(CentreOf(ads.BannerRect(SCREEN)), SCREEN));
  RecordingRenderer renderer;
  ads.Draw(renderer, SCREEN);
  EXPECT_THAT(renderer.vertices, IsEmpty());
  EXPECT_THAT(renderer.texts, IsEmpty());
  // The game's calls still reach the event log; nothing that follows from them does.
  EXPECT_THAT(ops, ElementsAre("create_banner", "load_banner", "show_banner", "create_interstitial",
                               "load_interstitial", "show_interstitial"));
}

struct RectCase {
  host::Vec2 screen;
  host::AdPosition position;
  host::Rect expected;
};

TEST(HouseAdsLayoutTest, BannerIsAStandardBannerScaledToTheScreenWidth) {
  // The expected sizes follow width / 360: for 540 the scale is 1.5, so 320 by 50 becomes 480 by
  // 75, centred at (540 - 480) / 2 = 30. At the top, y is 960 - 75 = 885.
  const RectCase cases[] = {
      {{540.0f, 960.0f}, host::AdPosition::Bottom, {30.0f, 0.0f, 480.0f, 75.0f}},
      {{540.0f, 960.0f}, host::AdPosition::Top, {30.0f, 885.0f, 480.0f, 75.0f}},
      {{360.0f, 640.0f}, host::AdPosition::Bottom, {20.0f, 0.0f, 320.0f, 50.0f}},
  };
  const HouseAds ads(TestIdentifiers());
  for (const RectCase& c : cases) {
    EXPECT_EQ(ads.BannerRect(c.screen, c.position), c.expected) << c.screen.x;
  }
}

TEST(HouseAdsLayoutTest, CloseButtonSitsInTheTopRightCorner) {
  const HouseAds ads(TestIdentifiers());
  const host::Rect close = ads.CloseButtonRect(SCREEN);
  EXPECT_GT(close.x, SCREEN.x * 0.75f);
  // With y up, a large y is near the top: here above 816 of 960, and right of x 405 of 540.
  EXPECT_GT(close.y, SCREEN.y * 0.85f);
  EXPECT_LE(close.x + close.width, SCREEN.x);
  EXPECT_LE(close.y + close.height, SCREEN.y);
  EXPECT_GE(close.width, 44.0f);  // large enough for a thumb
}

TEST_F(HouseAdsTest, DrawsOnlyAVisibleBannerInsideItsBar) {
  const host::AdHandle banner = Banner();
  ads.LoadBanner(banner, {});
  RecordingRenderer hidden;
  ads.Update(1.0);
  ads.Draw(hidden, SCREEN);
  EXPECT_THAT(hidden.vertices, IsEmpty());
  EXPECT_THAT(hidden.texts, IsEmpty());

  ads.ShowBanner(banner);
  RecordingRenderer shown;
  ads.Draw(shown, SCREEN);
  // Stops here if nothing was drawn, since the loop over the vertices would otherwise pass without
  // checking one.
  ASSERT_FALSE(shown.vertices.empty());
  EXPECT_FALSE(shown.texts.empty());
  const host::Rect bar = ads.BannerRect(SCREEN);
  // The bar is at y 0 to 75 in layout space, which is 885 to 960 in the renderer's y-down pixels.
  const float barTop = SCREEN.y - bar.height;  // y down
  for (const Vertex& vertex : shown.vertices) {
    EXPECT_GE(vertex.x, bar.x);
    EXPECT_LE(vertex.x, bar.x + bar.width);
    EXPECT_GE(vertex.y, barTop);
    EXPECT_LE(vertex.y, SCREEN.y);
  }
  // Only the corner of a text is recorded, not its extent, so its left and top are what can be
  // checked.
  for (const host::Vec2& corner : shown.textCorners) {
    EXPECT_GE(corner.y, barTop);
    EXPECT_GE(corner.x, bar.x);
  }
}

TEST_F(HouseAdsTest, OpenInterstitialCoversTheScreen) {
  ads.ShowInterstitial(ReadyInterstitial());
  RecordingRenderer renderer;
  ads.Draw(renderer, SCREEN);
  // The bounds start inside out so that the first vertex sets them. With no vertices `left` stays
  // 540 and the check against 0 fails.
  float left = SCREEN.x, top = SCREEN.y, right = 0.0f, bottom = 0.0f;
  for (const Vertex& vertex : renderer.vertices) {
    left = std::min(left, vertex.x);
    top = std::min(top, vertex.y);
    right = std::max(right, vertex.x);
    bottom = std::max(bottom, vertex.y);
  }
  EXPECT_EQ(left, 0.0f);
  EXPECT_EQ(top, 0.0f);
  EXPECT_EQ(right, SCREEN.x);
  EXPECT_EQ(bottom, SCREEN.y);
  EXPECT_THAT(renderer.texts, ::testing::Contains("Mathdrift"));
}

// Headless in everything but its text metrics, which make every byte `perByte` pixels wide,
// and its drawing, which is recorded.
class MeasuredBackend final : public Backend, private TextMeasure {
 public:
  explicit MeasuredBackend(float perByte) : perByte_(perByte) {
    std::string error;
    backends::HeadlessBackend::Options options;
    options.fontPath = MATHDRIFT_FONT;
    // Create reports failure by a null result and a message. Throwing keeps a backend without its
    // inner one from existing, as the forwarding calls use it unchecked.
    headless_ = backends::HeadlessBackend::Create(options, error);
    if (!headless_) throw std::runtime_error(error);
  }

  InputBatch PollInput(std::uint64_t frame) override { return headless_->PollInput(frame); }
  void QueuePointer(const PointerEvent& event) override { headless_->QueuePointer(event); }
  double NowSeconds() override { return headless_->NowSeconds(); }
  std::uint32_t TickCount() override { return headless_->TickCount(); }
  void WaitForNextFrame(int fps) override { headless_->WaitForNextFrame(fps); }
  host::Vec2 ScreenSize() const override { return headless_->ScreenSize(); }
  void AllowScreenSleep(bool allowed) override { headless_->AllowScreenSleep(allowed); }
  Renderer* GetRenderer() override { return &renderer; }
  // TextMeasure is a private base, so the conversion works only inside the class and this is how
  // the engine reaches Measure.
  TextMeasure& GetTextMeasure() override { return *this; }
  AudioDevice& GetAudio() override { return headless_->GetAudio(); }

  RecordingRenderer renderer;
  std::vector<std::string> measured;

 private:
  host::Vec2 Measure(const std::string& text, int fontSize) override {
    measured.push_back(text);
    // Width counts bytes, not characters, and is strictly proportional: 20 bytes at 2 pixels are
    // 40 wide. DrawBannerWith can thus work out a text's width again from its size.
    return {perByte_ * static_cast<float>(text.size()), static_cast<float>(fontSize)};
  }

  float perByte_;
  std::unique_ptr<backends::HeadlessBackend> headless_;
};

// The banner's own line of text, where it was drawn and how wide the backend measured it.
struct DrawnBannerText {
  float left = 0.0f;
  float width = 0.0f;
};

DrawnBannerText DrawBannerWith(float perByte) {
  // Declared before the engine that uses it, so it is destroyed after it.
  MeasuredBackend backend(perByte);
  EngineConfig config;
  // With no delay the load needs no waiting in real or virtual time, only an update.
  config.adLoadDelaySeconds = 0.0;
  EngineServices services;
  services.adIdentifiers = TestIdentifiers();
  Engine engine(backend, config, std::move(services));
  engine.GetScenes().RegisterScene(BANNER_SCREEN, [](host::Host& h) {
    host::Ads& ads = h.GetAds();
    const host::AdHandle banner = ads.CreateBanner(ads.Identifiers().BannerFor(BANNER_SCREEN),
                                                   host::AdSize::Banner, host::AdPosition::Bottom);
    ads.LoadBanner(banner, {});
    ads.ShowBanner(banner);
  });
  engine.StartScene("Screen");
  engine.RunFrame();
  // The first frame lets the load complete; the second is the one examined. Assigning over the
  // recorder keeps its address, so a pointer the engine may hold stays good. `measured` is not
  // cleared, so a measure taken in the first frame still counts below.
  backend.renderer = RecordingRenderer();
  engine.RunFrame();

  const std::vector<std::string>& texts = backend.renderer.texts;
  const auto banner = std::find_if(texts.begin(), texts.end(), [](const std::string& text) {
    return text.find("best score") != std::string::npos;
  });
  EXPECT_NE(banner, texts.end()) << "no banner text drawn";
  // EXPECT_NE does not stop the function, so this return keeps the end iterator from being
  // dereferenced.
  if (banner == texts.end()) return {};
  EXPECT_NE(std::find(backend.measured.begin(), backend.measured.end(), *banner),
            backend.measured.end())
      << "the banner text was laid out without the backend's metrics";
  const std::size_t at = static_cast<std::size_t>(banner - texts.begin());
  return {backend.renderer.textCorners[at].x, perByte * static_cast<float>(banner->size())};
}

// The engine hands the ads its backend's font metrics: two fonts of unlike widths put the text
// at unlike corners, each centred on the same point.
TEST(HouseAdsInTheEngineTest, TextsAreLaidOutWithTheBackendsMetrics) {
  const DrawnBannerText narrow = DrawBannerWith(2.0f);
  const DrawnBannerText wide = DrawBannerWith(4.0f);
  // A centred text starts at centre - width / 2: for n bytes that is centre - n at 2 pixels a byte
  // and centre - 2n at 4, so the wider font starts further left.
  EXPECT_GT(narrow.left, wide.left);
  // Adding half the width back must give the same centre for both; the tolerance allows for float
  // rounding.
  EXPECT_NEAR(narrow.left + narrow.width / 2.0f, wide.left + wide.width / 2.0f, 0.01f);
}

}  // namespace
}  // namespace engine
