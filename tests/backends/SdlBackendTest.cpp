#include "backends/sdl/SdlBackend.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>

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
  void SetUp() override {
    std::string error;
    SdlBackend::Options options;
    options.fontPath = MATHDRIFT_FONT;
    backend_ = SdlBackend::Create(options, error);
    ASSERT_NE(backend_, nullptr) << error;
    backend_->PollInput(0);  // the window's own start-up events
  }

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

TEST_F(SdlBackendTest, ClosingTheWindowRequestsQuit) {
  SDL_Event event{};
  event.type = SDL_QUIT;
  SDL_PushEvent(&event);
  EXPECT_TRUE(backend_->PollInput(1).quitRequested);
  EXPECT_FALSE(backend_->PollInput(2).quitRequested);
}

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
  SDL_Surface* loaded = IMG_Load(path.c_str());
  ASSERT_NE(loaded, nullptr) << IMG_GetError();
  SDL_Surface* shot = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(shot->w, 540);
  EXPECT_EQ(shot->h, 960);
  const auto* top = static_cast<const Uint8*>(shot->pixels) + 10 * shot->pitch + 10 * 4;
  const auto* bottom = static_cast<const Uint8*>(shot->pixels) + 900 * shot->pitch + 500 * 4;
  EXPECT_EQ((std::vector<int>{top[0], top[1], top[2]}), (std::vector<int>{255, 0, 0}));
  EXPECT_EQ((std::vector<int>{bottom[0], bottom[1], bottom[2]}), (std::vector<int>{0, 0, 0}));
  SDL_FreeSurface(shot);
  std::remove(path.c_str());
}

TEST_F(SdlBackendTest, ClocksMoveForward) {
  const double before = backend_->NowSeconds();
  const std::uint32_t tickBefore = backend_->TickCount();
  SDL_Delay(2);
  EXPECT_GT(backend_->NowSeconds(), before);
  EXPECT_GT(backend_->TickCount(), tickBefore);
}

TEST(SdlBackendCreateTest, MissingFontFailsCreate) {
  SdlBackend::Options options;
  options.fontPath = "/nonexistent/NoSuchFont.ttf";
  std::string error;
  EXPECT_EQ(SdlBackend::Create(options, error), nullptr);
  EXPECT_NE(error.find("cannot open font /nonexistent/NoSuchFont.ttf"), std::string::npos) << error;
}

}  // namespace
}  // namespace backends
