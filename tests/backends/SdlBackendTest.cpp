/*
 * Runs the backend on real SDL by pushing events into SDL's own queue and checking what the next
 * PollInput makes of them. The fixture creates a backend for the test and drains the start-up
 * events, so a batch holds what the test itself pushed. Hiding, resizing and fullscreen keys are
 * also taken in by a poll, so the tests poll before they look at the window's state. Two static
 * helpers, for the offscreen fallback and the window size, are checked by tables without a window.
 */
#include "backends/sdl/SdlBackend.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>

#include "support/Png.h"

namespace backends {
namespace {

using Kind = engine::PointerEvent::Kind;

struct FallbackCase {
  const char* chosen;
  const char* requested;
  bool fellBack;
};

class FallbackTest : public ::testing::TestWithParam<FallbackCase> {};

TEST_P(FallbackTest, OnlyAnUnrequestedOffscreenDriverIsAFallback) {
  const FallbackCase& c = GetParam();
  EXPECT_EQ(SdlBackend::FellBackToOffscreen(c.chosen, c.requested), c.fellBack);
}

// The request is matched without regard to case and as an item of a comma-separated list, but by
// the whole name: "x11,offscreen" asks for offscreen, "offscreenx" does not. A null or empty
// request names no driver, so ending up on offscreen is then a fallback.
INSTANTIATE_TEST_SUITE_P(Drivers, FallbackTest,
                         ::testing::Values(FallbackCase{"offscreen", nullptr, true},
                                           FallbackCase{"offscreen", "x11", true},
                                           FallbackCase{"offscreen", "", true},
                                           FallbackCase{"offscreen", "offscreen", false},
                                           FallbackCase{"offscreen", "OffScreen", false},
                                           FallbackCase{"offscreen", "x11,offscreen", false},
                                           FallbackCase{"offscreen", "offscreenx", true},
                                           FallbackCase{"x11", nullptr, false},
                                           FallbackCase{"wayland", "offscreen", false}));

// CTest runs this with SDL_VIDEODRIVER=offscreen: the window exists but draws off-screen.
class SdlBackendTest : public ::testing::Test {
 protected:
  // A failed ASSERT here makes GoogleTest skip the test body, so the tests can use backend_
  // without a null check.
  void SetUp() override {
    std::string error;
    SdlBackend::Options options;
    options.fontPath = MATHDRIFT_FONT;
    backend_ = SdlBackend::Create(options, error);
    ASSERT_NE(backend_, nullptr) << error;
    backend_->PollInput(0);  // the window's own start-up events
  }

  // x and y are window pixels with y counted from the top. `which` tells a mouse from
  // SDL_TOUCH_MOUSEID, the mark of mouse events that SDL makes out of touches.
  static void PushMouseButton(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
    SDL_Event event{};
    event.type = type;
    event.button.button = button;
    event.button.which = which;
    event.button.x = x;
    event.button.y = y;
    SDL_PushEvent(&event);
  }

  static void PushMouseMotion(int x, int y) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = x;
    event.motion.y = y;
    SDL_PushEvent(&event);
  }

  // x and y are fractions of the window from 0 to 1, as SDL reports touches, with y counted from
  // the top.
  static void PushFinger(Uint32 type, SDL_FingerID finger, float x, float y) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.touchId = 1;
    event.tfinger.fingerId = finger;
    event.tfinger.x = x;
    event.tfinger.y = y;
    SDL_PushEvent(&event);
  }

  std::unique_ptr<SdlBackend> backend_;
};

TEST_F(SdlBackendTest, OffscreenWindowIsPortraitAndSoftware) {
  EXPECT_EQ(backend_->ScreenSize(), (host::Vec2{540, 960}));
  ASSERT_NE(backend_->GetRenderer(), nullptr);
  EXPECT_TRUE(backend_->WindowRenderer().IsSoftware());
  EXPECT_GT(backend_->GetTextMeasure().Measure("\u221A2", 30).x, 0.0f);
  EXPECT_FALSE(backend_->Audio().Describe().empty());
}

// Window y runs down and pointer y runs up, so y becomes 960 minus the window's: 200 gives 760, 0
// gives 960 and 960 gives 0. The right button is dropped.
TEST_F(SdlBackendTest, MouseBecomesPointerEventsFromTheBottom) {
  PushMouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 200);
  PushMouseMotion(110, 0);
  PushMouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 120, 960);
  PushMouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 1, 1);
  // Touch screens also send these; the finger events are the ones that count.
  PushMouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 1, SDL_TOUCH_MOUSEID);

  const engine::InputBatch batch = backend_->PollInput(1);
  ASSERT_EQ(batch.pointer.size(), 3u);
  EXPECT_EQ(batch.pointer[0].kind, Kind::Down);
  EXPECT_EQ(batch.pointer[0].position, (host::Vec2{100, 760}));
  EXPECT_EQ(batch.pointer[1].kind, Kind::Move);
  EXPECT_EQ(batch.pointer[1].position, (host::Vec2{110, 960}));
  EXPECT_EQ(batch.pointer[2].kind, Kind::Up);
  EXPECT_EQ(batch.pointer[2].position, (host::Vec2{120, 0}));
  EXPECT_FALSE(batch.quitRequested);
}

// Fractions are scaled to the 540 by 960 canvas and y is turned over: (0.5, 0.25) becomes x 270
// and y 0.75 * 960 = 720. Finger 8 goes down while finger 7 holds the pointer, so its events are
// dropped.
TEST_F(SdlBackendTest, FirstFingerDrivesThePointer) {
  PushFinger(SDL_FINGERDOWN, 7, 0.5f, 0.25f);
  PushFinger(SDL_FINGERDOWN, 8, 0.9f, 0.9f);
  PushFinger(SDL_FINGERMOTION, 8, 0.8f, 0.8f);
  PushFinger(SDL_FINGERMOTION, 7, 0.5f, 0.5f);
  PushFinger(SDL_FINGERUP, 7, 1.0f, 1.0f);

  const engine::InputBatch batch = backend_->PollInput(1);
  ASSERT_EQ(batch.pointer.size(), 3u);
  EXPECT_EQ(batch.pointer[0].kind, Kind::Down);
  EXPECT_EQ(batch.pointer[0].position, (host::Vec2{270, 720}));
  EXPECT_EQ(batch.pointer[1].kind, Kind::Move);
  EXPECT_EQ(batch.pointer[1].position, (host::Vec2{270, 480}));
  EXPECT_EQ(batch.pointer[2].kind, Kind::Up);
  EXPECT_EQ(batch.pointer[2].position, (host::Vec2{540, 0}));

  // Lifted: the next finger down takes over.
  PushFinger(SDL_FINGERDOWN, 8, 0.0f, 0.0f);
  const engine::InputBatch next = backend_->PollInput(2);
  ASSERT_EQ(next.pointer.size(), 1u);
  EXPECT_EQ(next.pointer[0].position, (host::Vec2{0, 960}));
}

// The queued event is put in first yet comes out last, since the queue is added after what the
// devices sent. The second poll shows that it was emptied.
TEST_F(SdlBackendTest, QueuedPointersFollowTheDevicesOnTheNextPoll) {
  backend_->QueuePointer(engine::PointerEvent{Kind::Up, {5, 6}});
  PushMouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20);
  const engine::InputBatch batch = backend_->PollInput(1);
  ASSERT_EQ(batch.pointer.size(), 2u);
  EXPECT_EQ(batch.pointer[0].kind, Kind::Down);
  EXPECT_EQ(batch.pointer[1].kind, Kind::Up);
  EXPECT_EQ(batch.pointer[1].position, (host::Vec2{5, 6}));
  EXPECT_TRUE(backend_->PollInput(2).pointer.empty());
}

// The request is in the batch that read the event and is not repeated, so a caller has to act on
// that batch.
TEST_F(SdlBackendTest, ClosingTheWindowRequestsQuit) {
  SDL_Event event{};
  event.type = SDL_QUIT;
  SDL_PushEvent(&event);
  EXPECT_TRUE(backend_->PollInput(1).quitRequested);
  EXPECT_FALSE(backend_->PollInput(2).quitRequested);
}

// Drawing counts y from the top, unlike pointer events: the red triangle with corners (0, 0),
// (540, 0) and (0, 480) covers (10, 10) near the top of the picture and leaves (500, 900) in the
// black of BeginFrame.
TEST_F(SdlBackendTest, OffscreenWindowTakesScreenshots) {
  engine::Renderer& renderer = *backend_->GetRenderer();
  renderer.BeginFrame({0, 0, 0, 1});
  renderer.DrawTriangles(
      nullptr,
      {{0, 0, 0, 0, {1, 0, 0, 1}}, {540, 0, 0, 0, {1, 0, 0, 1}}, {0, 480, 0, 0, {1, 0, 0, 1}}});
  renderer.EndFrame();
  const std::string path =
      ::testing::TempDir() + "mathdrift_window_" + std::to_string(getpid()) + ".png";
  std::string error;
  ASSERT_TRUE(renderer.SaveScreenshot(path, error)) << error;
  const harness::Png shot(path);
  // Removed before the checks below, as a failed ASSERT returns at once and would leave the file
  // behind.
  std::remove(path.c_str());
  ASSERT_TRUE(shot.Loaded()) << shot.Error();
  EXPECT_EQ(shot.Width(), 540);
  EXPECT_EQ(shot.Height(), 960);
  const harness::Rgba top = shot.At(10, 10);
  const harness::Rgba bottom = shot.At(500, 900);
  EXPECT_EQ((std::vector<int>{top.r, top.g, top.b}), (std::vector<int>{255, 0, 0}));
  EXPECT_EQ((std::vector<int>{bottom.r, bottom.g, bottom.b}), (std::vector<int>{0, 0, 0}));
}

TEST_F(SdlBackendTest, ClocksMoveForward) {
  const double before = backend_->NowSeconds();
  const std::uint32_t tickBefore = backend_->TickCount();
  SDL_Delay(2);
  EXPECT_GT(backend_->NowSeconds(), before);
  EXPECT_GT(backend_->TickCount(), tickBefore);
}

TEST_F(SdlBackendTest, AResizeRescalesTheCanvasAndMapsThePointerBack) {
  // The scale is the smaller of 1920 / 540, about 3.56, and 1080 / 960 = 1.125. The canvas is then
  // 607.5 pixels wide with bands of 656.25 beside it, and the positions expected below count from
  // the whole pixel 656.
  SDL_SetWindowSize(backend_->Window(), 1920, 1080);
  backend_->PollInput(1);
  EXPECT_EQ(backend_->ScreenSize(), (host::Vec2{540, 960})) << "the canvas is the run's";
  EXPECT_FLOAT_EQ(backend_->View().scale, 1.125f);

  // The middle of the window is the middle of the canvas; the bands take no press.
  PushMouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 540);
  PushMouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 100, 540);
  PushMouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 960, 540);
  // This point lies in the right band. A drag begun on the canvas is still followed there, with x
  // held at the edge: (1900 - 656) / 1.125 is about 1106, so it becomes 540.
  PushMouseMotion(1900, 20);
  PushMouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 1900, 20);
  const engine::InputBatch batch = backend_->PollInput(2);
  // Both halves of the click at x = 100 are missing: the press fell in the left band, and its
  // release is dropped with it.
  ASSERT_EQ(batch.pointer.size(), 3u);
  EXPECT_EQ(batch.pointer[0].kind, Kind::Down);
  EXPECT_NEAR(batch.pointer[0].position.x, (960.0f - 656.0f) / 1.125f, 1e-3f);
  EXPECT_NEAR(batch.pointer[0].position.y, 480.0f, 1e-3f);
  EXPECT_EQ(batch.pointer[1].kind, Kind::Move);
  EXPECT_EQ(batch.pointer[1].position, (host::Vec2{540, 960 - 20 / 1.125f}));
  EXPECT_EQ(batch.pointer[2].kind, Kind::Up) << "a drag off the canvas still ends";
}

// The expected list follows the order of the pushes, less those that bring nothing: a key repeat,
// Q, and hiding or showing a window already in that state. Minimizing counts as hiding and
// restoring as showing, so MINIMIZED and HIDDEN together give one Hidden.
TEST_F(SdlBackendTest, KeysStandForTheButtonsTheyNameAndTheWindowsLifeIsTold) {
  auto key = [](SDL_Keycode sym, Uint16 mod = KMOD_NONE, Uint8 repeat = 0) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = sym;
    event.key.keysym.mod = mod;
    event.key.repeat = repeat;
    SDL_PushEvent(&event);
  };
  auto window = [](Uint8 what) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = what;
    SDL_PushEvent(&event);
  };
  key(SDLK_ESCAPE);
  key(SDLK_AC_BACK);
  {
    // A browser's Back key: the scan code alone.
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
    SDL_PushEvent(&event);
  }
  key(SDLK_SPACE);
  key(SDLK_p);
  key(SDLK_p, KMOD_NONE, 1);  // held down: one press only
  key(SDLK_m);
  key(SDLK_q);
  window(SDL_WINDOWEVENT_FOCUS_LOST);
  window(SDL_WINDOWEVENT_MINIMIZED);
  window(SDL_WINDOWEVENT_HIDDEN);  // hidden already
  window(SDL_WINDOWEVENT_RESTORED);
  window(SDL_WINDOWEVENT_SHOWN);  // shown already
  window(SDL_WINDOWEVENT_FOCUS_GAINED);

  using host::AppEvent;
  EXPECT_EQ(backend_->PollInput(1).app,
            (std::vector<AppEvent>{AppEvent::Escape, AppEvent::Back, AppEvent::Back,
                                   AppEvent::TogglePause, AppEvent::TogglePause,
                                   AppEvent::ToggleSound, AppEvent::FocusLost, AppEvent::Hidden,
                                   AppEvent::Shown, AppEvent::FocusGained}));
}

// The poll that reads the key toggles the window, so IsFullscreen is asked after PollInput. F11
// works alone and Return with Alt, and the canvas has its old size afterwards.
TEST_F(SdlBackendTest, FullscreenKeysToggleItWithoutTellingTheGame) {
  auto key = [](SDL_Keycode sym, Uint16 mod) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = sym;
    event.key.keysym.mod = mod;
    SDL_PushEvent(&event);
  };
  ASSERT_FALSE(backend_->IsFullscreen());
  key(SDLK_F11, KMOD_NONE);
  EXPECT_TRUE(backend_->PollInput(1).app.empty());
  EXPECT_TRUE(backend_->IsFullscreen());
  key(SDLK_RETURN, KMOD_LALT);
  backend_->PollInput(2);
  EXPECT_FALSE(backend_->IsFullscreen());
  EXPECT_EQ(backend_->ScreenSize(), (host::Vec2{540, 960}));
}

// NowSeconds holds one value from the poll that reads HIDDEN to the poll that reads SHOWN, then
// goes on from there, so the first comparison needs no tolerance.
TEST_F(SdlBackendTest, TheClockStandsStillWhileTheWindowIsHidden) {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = SDL_WINDOWEVENT_HIDDEN;
  SDL_PushEvent(&event);
  backend_->PollInput(1);
  ASSERT_TRUE(backend_->IsHidden());
  const double hiddenAt = backend_->NowSeconds();
  SDL_Delay(5);
  EXPECT_EQ(backend_->NowSeconds(), hiddenAt);

  event.window.event = SDL_WINDOWEVENT_SHOWN;
  SDL_PushEvent(&event);
  backend_->PollInput(2);
  EXPECT_GE(backend_->NowSeconds(), hiddenAt);
  EXPECT_LT(backend_->NowSeconds(), hiddenAt + 0.004) << "the 5 ms hidden are not counted";
}

TEST_F(SdlBackendTest, AHidingReadOnlyWhenTheWindowIsBackStillDoesNotCount) {
  // As in a browser, which runs no frames for a hidden page: both events wait for one poll.
  const double before = backend_->NowSeconds();
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = SDL_WINDOWEVENT_HIDDEN;
  SDL_PushEvent(&event);
  // SDL stamps an event with its tick count as it is pushed, so the two events carry the 200 ms
  // between them although one poll reads both. A clock stopped and restarted at the poll itself
  // would miss the gap, as both would happen after the wait.
  SDL_Delay(200);
  event.window.event = SDL_WINDOWEVENT_SHOWN;
  SDL_PushEvent(&event);
  EXPECT_EQ(backend_->PollInput(1).app,
            (std::vector<host::AppEvent>{host::AppEvent::Hidden, host::AppEvent::Shown}));
  EXPECT_LT(backend_->NowSeconds() - before, 0.1) << "the 200 ms hidden are not counted";
}

struct FitCase {
  host::Vec2 usable;
  host::Vec2 window;
};

class FittedWindowTest : public testing::TestWithParam<FitCase> {};

TEST_P(FittedWindowTest, IsPortraitAndWhollyOnTheDisplay) {
  const host::Vec2 window = SdlBackend::FittedWindowSize(GetParam().usable);
  EXPECT_EQ(window, GetParam().window);
  EXPECT_LE(window.x, GetParam().usable.x);
  EXPECT_LE(window.y, GetParam().usable.y);
}

// The window is 9:16 and takes 0.9 of the display's height, or of its width where that is the
// tighter limit, rounded to whole pixels. For 1366 by 768, a height of 691.2 gives a width of
// 388.8, so 389 by 691. For 300 by 1000, a height of 900 would need a width of 506, so the width
// decides: 270 by 480.
INSTANTIATE_TEST_SUITE_P(Displays, FittedWindowTest,
                         testing::Values(FitCase{{1366, 768}, {389, 691}},
                                         FitCase{{800, 600}, {304, 540}},
                                         FitCase{{1920, 1040}, {527, 936}},
                                         FitCase{{2160, 3840}, {1944, 3456}},
                                         FitCase{{300, 1000}, {270, 480}}));

// Create reports failure by a null pointer and a message. The message is searched and not compared
// whole, so more detail around the path is allowed.
TEST(SdlBackendCreateTest, MissingFontFailsCreate) {
  SdlBackend::Options options;
  options.fontPath = "/nonexistent/NoSuchFont.ttf";
  std::string error;
  EXPECT_EQ(SdlBackend::Create(options, error), nullptr);
  EXPECT_NE(error.find("cannot open font /nonexistent/NoSuchFont.ttf"), std::string::npos) << error;
}

}  // namespace
}  // namespace backends
