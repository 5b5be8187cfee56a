// The real game in a window of any size, drawn by SDL's off-screen driver: every screen keeps
// its layout on the fixed canvas, the canvas sits centred between bands of the background's
// colour, and clicks land through the same mapping a player's mouse goes through, also after
// the window changed size.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "backends/sdl/SdlBackend.h"
#include "content/Content.h"
#include "core/Constants.h"
#include "engine/AdConfig.h"
#include "engine/Engine.h"
#include "play/Main.h"
#include "support/GameHarness.h"
#include "support/Png.h"

namespace {

using harness::Png;
using harness::Rgba;

// Pixels of the screenshot in the device rectangle that stand out from `background` (ink of a
// drawn thing); alpha plays no part, the screenshot being opaque.
int InkIn(const Png& shot, const host::Rect& r, Rgba background) {
  int ink = 0;
  for (int y = std::max(0, static_cast<int>(r.y)); y < std::min(shot.Height(), int(r.y + r.height));
       ++y) {
    for (int x = std::max(0, static_cast<int>(r.x)); x < std::min(shot.Width(), int(r.x + r.width));
         ++x) {
      const Rgba c = shot.At(x, y);
      ink += std::abs(c.r - background.r) + std::abs(c.g - background.g) +
                 std::abs(c.b - background.b) >
             60;
    }
  }
  return ink;
}

class WindowRun {
 public:
  WindowRun(int width, int height) {
    backends::SdlBackend::Options options;
    options.width = width;
    options.height = height;
    options.fontPath = MATHDRIFT_FONT;
    backend_ = backends::SdlBackend::Create(options, error);
    if (!backend_) return;
    engine::EngineConfig config;
    config.adLoadDelaySeconds = 0.0;
    // Frames run back to back on the real clock, so loads must not wait for seconds to pass.
    config.asyncLoadSeconds = 0.0;
    engine::EngineServices services;
    services.adIdentifiers = engine::LoadAdConfig(
        std::string(MATHDRIFT_SOURCE_DIR) + "/config/ads.ini", content::BANNER_SCREENS, error);
    engine_ = std::make_unique<engine::Engine>(*backend_, config, std::move(services));
    content::InstallContent(*engine_);
    engine_->StartScene("MainMenu");
    Frames(3);
  }

  bool Ok() const { return backend_ != nullptr; }
  engine::Engine& Engine() { return *engine_; }
  backends::SdlBackend& Backend() { return *backend_; }
  host::Vec2 Canvas() const { return backend_->ScreenSize(); }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) engine_->RunFrame();
  }
  void Go(const std::string& scene) {
    engine_->GetScenes().LoadScene(scene);
    Frames(3);
  }
  void Resize(int width, int height) {
    SDL_SetWindowSize(backend_->Window(), width, height);
    Frames(1);
  }
  // A mouse press or release at a device point of the window, on or off the canvas.
  void Press(Uint32 type, int x, int y) {
    SDL_Event event{};
    event.type = type;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.x = x;
    event.button.y = y;
    SDL_PushEvent(&event);
  }
  // A mouse click at a canvas point (pixels from the lower-left), sent to the window.
  void Click(host::Vec2 canvas) {
    const host::Vec2 device =
        backend_->View().ToDevice(host::Vec2{canvas.x, Canvas().y - canvas.y});
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
      Press(type, static_cast<int>(std::lround(device.x)), static_cast<int>(std::lround(device.y)));
      Frames(1);
    }
  }
  host::Vec2 ScreenPointOf(const std::string& name) {
    return harness::ScreenPointOf(*engine_, name);
  }
  host::Widget& Widget(const std::string& name) { return harness::FindWidget(*engine_, name); }
  // A widget's drawn rectangle in device pixels.
  host::Rect DeviceRect(const host::Widget& widget) {
    const host::Vec2 size{widget.GetSize().x * widget.GetScale().x,
                          widget.GetSize().y * widget.GetScale().y};
    const host::Vec2 p = widget.GetPosition();
    return backend_->View().ToDevice(
        host::Rect{p.x - size.x / 2, Canvas().y - p.y - size.y / 2, size.x, size.y});
  }
  std::unique_ptr<Png> Screenshot(const std::string& tag) {
    const std::string path =
        ::testing::TempDir() + "mathdrift_window_" + std::to_string(getpid()) + "_" + tag + ".png";
    engine_->RedrawForCapture();
    std::string saveError;
    if (!backend_->GetRenderer()->SaveScreenshot(path, saveError)) return nullptr;
    auto shot = std::make_unique<Png>(path);
    if (std::getenv("MATHDRIFT_KEEP_SHOTS") == nullptr) std::remove(path.c_str());
    return shot;
  }

  std::string error;

 private:
  std::unique_ptr<backends::SdlBackend> backend_;
  std::unique_ptr<engine::Engine> engine_;
};

struct Size {
  int width, height;
};

std::string Name(const Size& size) {
  return std::to_string(size.width) + "x" + std::to_string(size.height);
}

// The game's head-up display and switches, and what the pause panel adds.
const std::vector<std::string> HUD = {"currLevel",   "levelImage", "currScore",  "scoreImage",
                                      "timeLeft",    "timeImage",  "currAnswer", "answerImage",
                                      "pauseButton", "soundButton"};
const std::vector<std::string> PANEL = {"continueGame",        "goToMainMenu",
                                        "continueScoreValue",  "continueTimeValue",
                                        "continueAnswerValue", "continueLevelValue"};

class WindowScreens : public testing::TestWithParam<Size> {
 protected:
  void SetUp() override {
    run_ = std::make_unique<WindowRun>(GetParam().width, GetParam().height);
    ASSERT_TRUE(run_->Ok()) << run_->error;
  }

  // Each widget lies wholly on the canvas and is drawn there: its rectangle has ink.
  void ExpectOnCanvasAndDrawn(const std::vector<std::string>& names, const std::string& tag) {
    const std::unique_ptr<Png> shot = run_->Screenshot(tag);
    ASSERT_TRUE(shot && shot->Loaded());
    ExpectBands(*shot);
    const host::Rect canvas = run_->Backend().View().CanvasRect();
    for (const std::string& name : names) {
      SCOPED_TRACE(tag + " " + name);
      host::Widget& widget = run_->Widget(name);
      EXPECT_TRUE(widget.IsShown());
      const host::Rect r = run_->DeviceRect(widget);
      EXPECT_GE(r.x, canvas.x - 0.5f);
      EXPECT_GE(r.y, canvas.y - 0.5f);
      EXPECT_LE(r.x + r.width, canvas.x + canvas.width + 0.5f);
      EXPECT_LE(r.y + r.height, canvas.y + canvas.height + 0.5f);
      const Rgba paper = name.rfind("continue", 0) == 0 || name == "goToMainMenu"
                             ? Rgba{255, 255, 255, 255}
                             : shot->At(static_cast<int>(r.x), static_cast<int>(r.y));
      EXPECT_GT(InkIn(*shot, r, paper), 10) << "nothing drawn where it stands";
    }
  }

  // The spare bands beside the canvas carry nothing but the clear colour.
  void ExpectBands(const Png& shot) {
    EXPECT_EQ(shot.Width(), GetParam().width);
    EXPECT_EQ(shot.Height(), GetParam().height);
    const host::Rect canvas = run_->Backend().View().CanvasRect();
    const Rgba band = shot.At(0, 0);
    if (canvas.x >= 1.0f) {
      EXPECT_EQ(InkIn(shot, {0, 0, canvas.x - 1, canvas.height}, band), 0) << "left band";
      EXPECT_EQ(InkIn(shot, {canvas.x + canvas.width + 1, 0, 1e6f, canvas.height}, band), 0)
          << "right band";
    }
  }

  // Each widget's place as a share of the canvas, to compare across window sizes.
  std::map<std::string, host::Vec2> Shares(const std::vector<std::string>& names) {
    std::map<std::string, host::Vec2> shares;
    for (const std::string& name : names) {
      const host::Vec2 p = run_->Widget(name).GetPosition();
      shares[name] = {p.x / run_->Canvas().x, p.y / run_->Canvas().y};
    }
    return shares;
  }

  std::unique_ptr<WindowRun> run_;
};

TEST_P(WindowScreens, TheMainMenuSitsOnTheCanvasBetweenBands) {
  const std::unique_ptr<Png> shot = run_->Screenshot("menu_" + Name(GetParam()));
  ASSERT_TRUE(shot && shot->Loaded());
  ExpectBands(*shot);
  for (const char* button : {"Circle", "Square", "Stats", "Quit"}) {
    SCOPED_TRACE(button);
    const host::Vec2 p = run_->ScreenPointOf(button);
    const host::Vec2 device =
        run_->Backend().View().ToDevice(host::Vec2{p.x, run_->Canvas().y - p.y});
    // Beside the white icon, well inside the button's face.
    const float beside = 0.1f * run_->Canvas().x * run_->Backend().View().scale;
    const Rgba c = shot->At(static_cast<int>(device.x - beside), static_cast<int>(device.y));
    EXPECT_GT(std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}), 60)
        << "the coloured button under its icon";
  }
}

TEST_P(WindowScreens, TheGameAndItsPausePanelKeepEveryValueAndButtonInPlace) {
  run_->Go("Game");
  ExpectOnCanvasAndDrawn(HUD, "game_" + Name(GetParam()));
  const auto shares = Shares(HUD);

  run_->Click(run_->Widget("pauseButton").GetPosition());
  ASSERT_TRUE(run_->Engine().GetWorld().Find("Main")->GetScript<game::Main>()->IsPauseOn());
  ExpectOnCanvasAndDrawn(PANEL, "pause_" + Name(GetParam()));

  // The same place on every canvas: the layout is shares of its size, whatever the window.
  run_.reset();  // one window at a time
  WindowRun reference(540, 960);
  ASSERT_TRUE(reference.Ok());
  reference.Go("Game");
  for (const auto& [name, share] : shares) {
    const host::Vec2 p = reference.Widget(name).GetPosition();
    EXPECT_NEAR(share.x, p.x / 540.0f, 1.5f / 540.0f) << name;
    EXPECT_NEAR(share.y, p.y / 960.0f, 1.5f / 960.0f) << name;
  }
}

TEST_P(WindowScreens, TheGameOverScreenShowsItsScoresAndButtons) {
  run_->Go("GameOver2");
  ExpectOnCanvasAndDrawn({"title", "currentScore", "currentScoreValue", "bestScore",
                          "bestScoreValue", "replayImage", "menuImage"},
                         "over_" + Name(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Windows, WindowScreens,
                         testing::Values(Size{540, 960}, Size{1080, 1920}, Size{1920, 1080},
                                         Size{400, 700}),
                         [](const auto& info) { return Name(info.param); });

// Beside the canvas the bands go on with the backdrop's own gradient, so no seam shows where
// the picture ends: a band pixel matches the canvas pixel next to it, at the top and the bottom
// of a side band and above and below the canvas. The backdrop's faint figures and the banner
// stop at the edge, so the places compared are where none lies.
TEST(WindowBands, TheBandsGoOnWithTheBackdropsEdgeColours) {
  const Size sizes[] = {{1920, 1080}, {1180, 820}, {820, 1180}, {360, 1000}};
  for (const Size& size : sizes) {
    SCOPED_TRACE(Name(size));
    WindowRun run(size.width, size.height);
    ASSERT_TRUE(run.Ok()) << run.error;
    const std::unique_ptr<Png> shot = run.Screenshot("bands_" + Name(size));
    ASSERT_TRUE(shot && shot->Loaded());
    const host::Rect canvas = run.Backend().View().CanvasRect();
    const int left = static_cast<int>(std::lround(canvas.x));
    const int top = static_cast<int>(std::lround(canvas.y));
    const int right = static_cast<int>(std::lround(canvas.x + canvas.width)) - 1;
    const int bottom = static_cast<int>(std::lround(canvas.y + canvas.height)) - 1;
    auto expectSame = [&](int bandX, int bandY, int edgeX, int edgeY) {
      const Rgba band = shot->At(bandX, bandY);
      const Rgba edge = shot->At(edgeX, edgeY);
      EXPECT_LE(std::abs(band.r - edge.r) + std::abs(band.g - edge.g) + std::abs(band.b - edge.b),
                4)
          << "band at (" << bandX << ", " << bandY << ") is " << band << "; the canvas beside it "
          << edge;
    };
    ASSERT_TRUE(left > 0 || top > 0) << "no band to look at";
    if (left > 0) {
      for (int y : {top + 2, bottom - 2}) expectSame(right + 3, y, right, y);
    }
    if (top > 0) {
      expectSame(right - 4, top - 3, right - 4, top);
      expectSame(right - 4, bottom + 3, right - 4, bottom);
    }
  }
}

TEST(WindowResize, AResizeMidGameLeavesEveryButtonWorking) {
  WindowRun run(540, 960);
  ASSERT_TRUE(run.Ok()) << run.error;
  run.Go("Game");
  run.Resize(1920, 1080);
  EXPECT_EQ(run.Canvas(), (host::Vec2{540, 960}));

  run.Click(run.Widget("pauseButton").GetPosition());
  game::Main& main = *run.Engine().GetWorld().Find("Main")->GetScript<game::Main>();
  EXPECT_TRUE(main.IsPauseOn());
  run.Resize(300, 900);
  run.Click(run.Widget("continueGame").GetPosition());
  EXPECT_FALSE(main.IsPauseOn());
}

TEST(WindowResize, AShrunkGameEndingOnAGrownWindowKeepsItsWayBack) {
  WindowRun run(540, 960);
  ASSERT_TRUE(run.Ok()) << run.error;
  run.Go("Game");
  run.Resize(200, 300);
  run.Go("GameOver2");
  run.Resize(1080, 1920);

  run.Click(run.ScreenPointOf("Triangle"));
  run.Frames(3);
  EXPECT_EQ(run.Engine().GetScenes().ActiveSceneName(), "MainMenu");
}

// A player who never stops: the window is resized to any shape, from a sliver to larger than
// any screen, hidden and shown again, and pressed anywhere, bands and edges included, on every
// screen those presses reach. Nothing may crash, the canvas stays as it was, no more than one
// banner is ever live, and once it is over a click still does what it should.
TEST(WindowResize, AStormOfResizesHidesAndPressesLeavesTheGamePlayable) {
  WindowRun run(540, 960);
  ASSERT_TRUE(run.Ok()) << run.error;
  const host::Vec2 canvas = run.Canvas();
  std::mt19937 random(20261223);
  const auto pick = [&](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  const std::vector<Size> shapes = {{1, 1},     {40, 2000},  {2000, 40},   {320, 480},
                                    {720, 720}, {1366, 768}, {2560, 1440}, {1080, 2400}};
  int width = 540, height = 960;
  std::map<std::string, int> scenes;
  for (int step = 0; step < 900; ++step) {
    const int what = pick(0, 99);
    if (what < 8) {
      const Size size = pick(0, 1) == 0 ? shapes[static_cast<std::size_t>(pick(0, 7))]
                                        : Size{pick(1, 2000), pick(1, 2000)};
      width = size.width;
      height = size.height;
      SDL_SetWindowSize(run.Backend().Window(), width, height);
    } else if (what < 10) {
      SDL_HideWindow(run.Backend().Window());
      run.Frames(pick(1, 5));
      SDL_ShowWindow(run.Backend().Window());
    } else if (what < 60) {
      // Aimed a little past the window's edges too: SDL may hand those on.
      const int x = pick(-20, width + 20), y = pick(-20, height + 20);
      run.Press(SDL_MOUSEBUTTONDOWN, x, y);
      if (pick(0, 3) != 0) run.Frames(pick(0, 2));
      // Drawn one by one: the order in which a call's arguments are worked out is the
      // compiler's, and the storm must be the same whichever builds it.
      const int dy = pick(-30, 30);
      const int dx = pick(-30, 30);
      run.Press(SDL_MOUSEBUTTONUP, x + dx, y + dy);
    }
    run.Frames(1);
    ++scenes[run.Engine().GetScenes().ActiveSceneName()];
    ASSERT_EQ(run.Canvas(), canvas) << "step " << step;
    ASSERT_LE(run.Engine().GetAds().LiveBannerCount(), 1u)
        << "step " << step << " on " << run.Engine().GetScenes().ActiveSceneName();
  }
  EXPECT_GT(scenes.size(), 1u) << "the presses never left the first screen";

  run.Resize(1920, 1080);
  run.Go("Game");
  run.Click(run.Widget("pauseButton").GetPosition());
  EXPECT_TRUE(run.Engine().GetWorld().Find("Main")->GetScript<game::Main>()->IsPauseOn());
}

}  // namespace
