// What a main-menu-like frame costs our software renderer, and SDL's own beside it: a
// full-screen backdrop, four big pictures spinning, four ornaments turning slowly, four icons
// over the spinning ones and a title, on a 540 x 960 canvas.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <thread>

#include "backends/headless/HeadlessBackend.h"
#include "backends/sdl/SdlRenderer.h"
#include "backends/sdl/SurfaceRenderer.h"
#include "backends/sdl/TtfText.h"
#include "engine/AdConfig.h"
#include "engine/Engine.h"

#if __has_include("content/Content.h")
#include "content/Content.h"
#include "core/SceneNames.h"
#define MATHDRIFT_HAS_CONTENT 1
#endif

namespace {

constexpr float CANVAS_WIDTH = 540.0f;
constexpr float CANVAS_HEIGHT = 960.0f;
constexpr host::Color WHITE{1, 1, 1, 1};

class BenchSprite final : public host::Sprite {
 public:
  const std::string& Name() const override { return name_; }
  host::Vec2 WorldSize() const override { return {1, 1}; }

 private:
  std::string name_ = "bench";
};

// A rounded square of `size` pixels with a smooth edge and a darker rim, clear outside.
host::SpriteImage Tile(int size, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  host::SpriteImage image;
  image.width = image.height = size;
  image.rgba.resize(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4);
  const float half = static_cast<float>(size) / 2.0f;
  const float corner = half * 0.3f;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const float dx =
          std::max(std::fabs(static_cast<float>(x) + 0.5f - half) - (half - corner), 0.0f);
      const float dy =
          std::max(std::fabs(static_cast<float>(y) + 0.5f - half) - (half - corner), 0.0f);
      const float outside = std::sqrt(dx * dx + dy * dy) - corner + 1.0f;
      const float alpha = std::clamp(0.5f - outside, 0.0f, 1.0f);
      const float shade = outside > -static_cast<float>(size) * 0.06f ? 0.75f : 1.0f;
      std::uint8_t* p = &image.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(size) +
                                     static_cast<std::size_t>(x)) *
                                    4];
      p[0] = static_cast<std::uint8_t>(static_cast<float>(r) * shade);
      p[1] = static_cast<std::uint8_t>(static_cast<float>(g) * shade);
      p[2] = static_cast<std::uint8_t>(static_cast<float>(b) * shade);
      p[3] = static_cast<std::uint8_t>(std::lround(alpha * 255.0f));
    }
  }
  return image;
}

host::SpriteImage Backdrop() {
  host::SpriteImage image;
  image.width = 256;
  image.height = 456;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      image.rgba.insert(image.rgba.end(), {static_cast<std::uint8_t>(200 + y / 20),
                                           static_cast<std::uint8_t>(220 - y / 30),
                                           static_cast<std::uint8_t>(255 - x / 40), 255});
    }
  }
  return image;
}

struct Spinner {
  float x, y, size, degreesPerSecond;
};

// Drawn by `CanvasRenderer`, our SurfaceRenderer or SDL's software renderer behind SdlRenderer.
template <class CanvasRenderer>
class MenuScene {
 public:
  MenuScene(int outputWidth, int outputHeight) {
    std::string error;
    text_ = backends::TtfText::Create(MATHDRIFT_FONT, error);
    if (!text_) throw std::runtime_error(error);
    renderer_ = CanvasRenderer::CreateSoftware(outputWidth, outputHeight, *text_);
    if (!renderer_) throw std::runtime_error("no surface");
    renderer_->SetView(backends::CanvasView::Fit(
        {CANVAS_WIDTH, CANVAS_HEIGHT},
        {static_cast<float>(outputWidth), static_cast<float>(outputHeight)}));
    renderer_->UploadSprite(backdrop_, Backdrop());
    renderer_->UploadSprite(button_, Tile(512, 240, 110, 90));
    renderer_->UploadSprite(ornament_, Tile(256, 120, 170, 230));
    renderer_->UploadSprite(icon_, Tile(128, 255, 255, 255));
  }

  CanvasRenderer& Renderer() { return *renderer_; }

  /// Draws the next frame, or with `advance` false the last one again.
  void Frame(bool advance = true) {
    if (advance) ++frame_;
    const float seconds = static_cast<float>(frame_) / 60.0f;
    CanvasRenderer& r = *renderer_;
    r.BeginFrame({0.9f, 0.92f, 1, 1});
    r.DrawSprite(&backdrop_, {-5, -10, CANVAS_WIDTH + 10, CANVAS_HEIGHT + 20}, 0.0f, WHITE);
    for (const Spinner& o : ORNAMENTS) {
      r.DrawSprite(&ornament_, {o.x - o.size / 2, o.y - o.size / 2, o.size, o.size},
                   o.degreesPerSecond * seconds, {1, 1, 1, 0.35f});
    }
    for (const Spinner& b : BUTTONS) {
      r.DrawSprite(&button_, {b.x - b.size / 2, b.y - b.size / 2, b.size, b.size},
                   b.degreesPerSecond * seconds, WHITE);
    }
    for (const Spinner& b : BUTTONS) {
      r.DrawSprite(&icon_, {b.x - 36, b.y - 36, 72, 72}, 0.0f, WHITE);
    }
    r.DrawText("Mathdrift", 120, 60, 72, {0.15f, 0.2f, 0.4f, 1});
    r.EndFrame();
  }

 private:
  static constexpr Spinner BUTTONS[4] = {
      {270, 290, 190, 25}, {135, 500, 190, 60}, {405, 500, 190, 100}, {270, 710, 190, 150}};
  static constexpr Spinner ORNAMENTS[4] = {
      {60, 360, 160, 9}, {470, 170, 160, 11}, {450, 640, 160, 13}, {80, 830, 160, 15}};

  std::unique_ptr<backends::TtfText> text_;
  std::unique_ptr<CanvasRenderer> renderer_;
  BenchSprite backdrop_, button_, ornament_, icon_;
  int frame_ = 0;
};

// range(0): output scale (1: 540 x 960, 2: 1080 x 1920); range(1): 1 to repaint only what
// changed, 0 to repaint every frame whole; range(2): 1 for the SSE2 loops, 0 for scalar.
void BM_MenuFrame(benchmark::State& state) {
  const auto scale = static_cast<int>(state.range(0));
  MenuScene<backends::SurfaceRenderer> scene(540 * scale, 960 * scale);
  scene.Renderer().SetDamageTracking(state.range(1) != 0);
  scene.Renderer().SetSimd(state.range(2) != 0);
  // The copies at each drawn size are made in the first frames.
  for (int i = 0; i < 3; ++i) scene.Frame();
  double pixels = 0.0, rects = 0.0;
  for (auto _ : state) {
    scene.Frame();
    pixels += static_cast<double>(scene.Renderer().LastRepaint().pixels);
    rects += static_cast<double>(scene.Renderer().LastRepaint().rects);
  }
  state.counters["repainted_px"] = benchmark::Counter(pixels, benchmark::Counter::kAvgIterations);
  state.counters["rects"] = benchmark::Counter(rects, benchmark::Counter::kAvgIterations);
  // Counting what changed costs a copy and a comparison of every repainted pixel, so it runs
  // after the timed frames, over as many again.
  scene.Renderer().SetCountChanges(true);
  double changed = 0.0;
  for (benchmark::IterationCount i = 0; i < state.iterations(); ++i) {
    scene.Frame();
    changed += static_cast<double>(scene.Renderer().LastRepaint().changed);
  }
  state.counters["changed_px"] = benchmark::Counter(changed, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_MenuFrame)
    ->ArgNames({"scale", "damage", "simd"})
    ->Args({1, 1, 1})
    ->Args({1, 0, 1})
    ->Args({1, 1, 0})
    ->Args({2, 1, 1})
    ->Args({2, 0, 1})
    ->Unit(benchmark::kMillisecond);

// The same frames drawn by SDL's own software renderer, which the window would otherwise use
// when there is no GPU: it repaints the whole output every frame. range(0): output scale.
void BM_SdlSoftwareMenuFrame(benchmark::State& state) {
  const auto scale = static_cast<int>(state.range(0));
  MenuScene<backends::SdlRenderer> scene(540 * scale, 960 * scale);
  for (int i = 0; i < 3; ++i) scene.Frame();
  for (auto _ : state) scene.Frame();
}
BENCHMARK(BM_SdlSoftwareMenuFrame)->ArgName("scale")->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// A frame identical to the last: what a still screen costs.
void BM_StillFrame(benchmark::State& state) {
  MenuScene<backends::SurfaceRenderer> scene(540, 960);
  scene.Frame();
  for (auto _ : state) scene.Frame(false);
}
BENCHMARK(BM_StillFrame)->Unit(benchmark::kMicrosecond);

#ifdef MATHDRIFT_HAS_CONTENT

// The headless driver with this renderer in place of its own.
class SurfaceBackend final : public engine::Backend {
 public:
  SurfaceBackend(backends::HeadlessBackend& inner, backends::SurfaceRenderer& renderer)
      : inner_(inner), renderer_(renderer) {}
  engine::InputBatch PollInput(std::uint64_t frame) override { return inner_.PollInput(frame); }
  void QueuePointer(const engine::PointerEvent& e) override { inner_.QueuePointer(e); }
  double NowSeconds() override { return inner_.NowSeconds(); }
  std::uint32_t TickCount() override { return inner_.TickCount(); }
  void WaitForNextFrame(int fps) override { inner_.WaitForNextFrame(fps); }
  host::Vec2 ScreenSize() const override { return inner_.ScreenSize(); }
  void AllowScreenSleep(bool allowed) override { inner_.AllowScreenSleep(allowed); }
  engine::Renderer* GetRenderer() override { return &renderer_; }
  engine::TextMeasure& GetTextMeasure() override { return inner_.GetTextMeasure(); }
  engine::AudioDevice& GetAudio() override { return inner_.GetAudio(); }

 private:
  backends::HeadlessBackend& inner_;
  backends::SurfaceRenderer& renderer_;
};

// One frame of the game as the benchmarks time it: bench/frame-instructions.sh counts the
// instructions of this function alone, so it must stay a function of its own.
[[gnu::noinline]] void TimedFrame(engine::Engine& game) {
  game.RunFrames(1);
}

// A screen of the game, two seconds after it opened (its banner has come), drawn by this
// renderer: the engine's frame and the drawing together. range(0) 1 repaints only what
// changed, 0 every frame whole; range(1) and range(2) the output's size; range(3) 1 paces the
// frames a sixtieth of a second apart, as a window does, so that what a frame reads has left
// the caches by the next one, 0 runs them back to back.
void ScreenFrames(benchmark::State& state, std::string_view scene) {
  std::string error;
  auto text = backends::TtfText::Create(MATHDRIFT_FONT, error);
  backends::HeadlessBackend::Options options;
  options.fontPath = MATHDRIFT_FONT;
  auto headless = backends::HeadlessBackend::Create(options, error);
  if (!text || !headless) throw std::runtime_error(error);
  // The canvas is the game's headless 540 x 960, shown on the output as a window would.
  const auto width = static_cast<int>(state.range(1)), height = static_cast<int>(state.range(2));
  auto renderer = backends::SurfaceRenderer::CreateSoftware(width, height, *text);
  renderer->SetView(backends::CanvasView::Fit(
      {540, 960}, {static_cast<float>(width), static_cast<float>(height)}));
  renderer->SetDamageTracking(state.range(0) != 0);
  SurfaceBackend backend(*headless, *renderer);
  engine::EngineServices services;
  services.adIdentifiers =
      engine::LoadAdConfig(MATHDRIFT_SOURCE_DIR "/config/ads.ini", content::BANNER_SCREENS, error);
  engine::Engine game(backend, {}, std::move(services));
  content::InstallContent(game);
  // The main menu measures the screen for every other scene, and starts the players.
  game.StartScene(core::SceneNames::MAIN_MENU);
  if (scene != core::SceneNames::MAIN_MENU) {
    game.RunFrames(1);
    game.StartScene(scene);
  }
  game.RunFrames(120);
  double pixels = 0.0;
  const bool paced = state.range(3) != 0;
  for (auto _ : state) {
    if (paced) {
      state.PauseTiming();
      std::this_thread::sleep_for(std::chrono::milliseconds(16));
      state.ResumeTiming();
    }
    TimedFrame(game);
    pixels += static_cast<double>(renderer->LastRepaint().pixels);
  }
  state.counters["repainted_px"] = benchmark::Counter(pixels, benchmark::Counter::kAvgIterations);
  // Counting what changed costs a copy and a comparison of every repainted pixel, so it runs
  // after the timed frames, over as many again.
  renderer->SetCountChanges(true);
  double changed = 0.0;
  for (benchmark::IterationCount i = 0; i < state.iterations(); ++i) {
    game.RunFrames(1);
    changed += static_cast<double>(renderer->LastRepaint().changed);
  }
  state.counters["changed_px"] = benchmark::Counter(changed, benchmark::Counter::kAvgIterations);
}

// The main menu, its four buttons turning.
void BM_GameMainMenu(benchmark::State& state) {
  ScreenFrames(state, core::SceneNames::MAIN_MENU);
}
// The window sizes that a 1366 x 768 and a 1080 x 1920 display give.
BENCHMARK(BM_GameMainMenu)
    ->ArgNames({"damage", "w", "h", "paced"})
    ->Args({1, 540, 960, 0})
    ->Args({0, 540, 960, 0})
    ->Args({1, 389, 691, 0})
    ->Args({1, 389, 691, 1})
    ->Args({1, 972, 1728, 0})
    ->Args({1, 972, 1728, 1})
    ->Args({0, 972, 1728, 0})
    ->Unit(benchmark::kMillisecond);

// The game with nobody playing: four shapes drifting and turning, the clock counting down.
void BM_GameScreen(benchmark::State& state) {
  ScreenFrames(state, core::SceneNames::GAME);
}
BENCHMARK(BM_GameScreen)
    ->ArgNames({"damage", "w", "h", "paced"})
    ->Args({1, 389, 691, 0})
    ->Args({1, 972, 1728, 0})
    ->Args({1, 972, 1728, 1})
    ->Unit(benchmark::kMillisecond);

// The frame that opens the instructions from the main menu in a 972 x 1728 output, after a
// second of the menu; range(0) 1 gives each menu frame the slack's work ahead, as a window
// does, 0 none. A new run each time (not timed), since only a first frame makes its copies.
void BM_InstructionsOpen(benchmark::State& state) {
  std::string error;
  auto text = backends::TtfText::Create(MATHDRIFT_FONT, error);
  if (!text) throw std::runtime_error(error);
  const bool ahead = state.range(0) != 0;
  double copied = 0.0;
  for (auto _ : state) {
    state.PauseTiming();
    backends::HeadlessBackend::Options options;
    options.fontPath = MATHDRIFT_FONT;
    auto headless = backends::HeadlessBackend::Create(options, error);
    if (!headless) throw std::runtime_error(error);
    auto renderer = backends::SurfaceRenderer::CreateSoftware(972, 1728, *text);
    renderer->SetView(backends::CanvasView::Fit({540, 960}, {972, 1728}));
    SurfaceBackend backend(*headless, *renderer);
    engine::Engine game(backend, {}, engine::EngineServices{});
    content::InstallContent(game);
    game.StartScene(core::SceneNames::MAIN_MENU);
    for (int i = 0; i < 60; ++i) {
      game.RunFrames(1);
      if (ahead) game.DrawAhead();
    }
    game.StartScene(core::SceneNames::INSTRUCTIONS);
    const std::uint64_t before = renderer->Sprites().CopiedPixels();
    state.ResumeTiming();
    TimedFrame(game);
    state.PauseTiming();
    copied += static_cast<double>(renderer->Sprites().CopiedPixels() - before);
    state.ResumeTiming();
  }
  state.counters["copied_px"] = benchmark::Counter(copied, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_InstructionsOpen)
    ->ArgName("ahead")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(8)
    ->Unit(benchmark::kMillisecond);

#endif

}  // namespace

BENCHMARK_MAIN();
