// What the real game costs a frame, headless: the game scene with its four shapes, and the
// dealing of a round, which makes equations until the millisecond tick moves on.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <stdexcept>

#include "backends/headless/HeadlessBackend.h"
#include "content/Content.h"
#include "core/Constants.h"
#include "core/SceneNames.h"
#include "engine/Engine.h"

namespace {

// The headless backend with the real millisecond tick, as a phone has: the dealer, which makes
// equations again until the tick moves on when two come out alike, then waits for real time.
class RealTickBackend final : public engine::Backend {
 public:
  explicit RealTickBackend(backends::HeadlessBackend& headless) : headless_(headless) {}
  engine::InputBatch PollInput(std::uint64_t frame) override { return headless_.PollInput(frame); }
  void QueuePointer(const engine::PointerEvent& event) override { headless_.QueuePointer(event); }
  double NowSeconds() override { return headless_.NowSeconds(); }
  std::uint32_t TickCount() override {
    return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                          std::chrono::steady_clock::now().time_since_epoch())
                                          .count());
  }
  void WaitForNextFrame(int fps) override { headless_.WaitForNextFrame(fps); }
  host::Vec2 ScreenSize() const override { return headless_.ScreenSize(); }
  void AllowScreenSleep(bool allowed) override { headless_.AllowScreenSleep(allowed); }
  engine::Renderer* GetRenderer() override { return nullptr; }
  engine::TextMeasure& GetTextMeasure() override { return headless_.GetTextMeasure(); }
  engine::AudioDevice& GetAudio() override { return headless_.GetAudio(); }

 private:
  backends::HeadlessBackend& headless_;
};

struct GameRig {
  explicit GameRig(bool realTick = false) {
    std::string error;
    backends::HeadlessBackend::Options options;
    options.fontPath = MATHDRIFT_FONT;
    backend = backends::HeadlessBackend::Create(options, error);
    if (!backend) throw std::runtime_error(error);
    if (realTick) realTickBackend = std::make_unique<RealTickBackend>(*backend);
    engine::Backend& driver = realTick ? static_cast<engine::Backend&>(*realTickBackend) : *backend;
    engine = std::make_unique<engine::Engine>(driver, engine::EngineConfig{});
    content::InstallContent(*engine);
    engine->SetDrawing(false);
    // As the main menu leaves things: the layout size and the three players.
    core::Constants::screenWidth = engine->GetApp().SafeArea().width;
    core::Constants::screenHeight = engine->GetApp().SafeArea().height;
    engine->GetScenes().RegisterScene("Players",
                                      [](host::Host& h) { content::AddPersistentPlayers(h); });
    engine->StartScene("Players");
    Frame();
    engine->StartScene(core::SceneNames::GAME);
    Frame();
  }
  void Frame() { engine->RunFrames(1); }
  // A game lasts a minute of virtual time; a long benchmark plays several.
  void KeepPlaying() {
    if (engine->GetScenes().ActiveSceneName() == core::SceneNames::GAME) return;
    engine->StartScene(core::SceneNames::GAME);
    Frame();
  }
  std::unique_ptr<backends::HeadlessBackend> backend;
  std::unique_ptr<RealTickBackend> realTickBackend;
  std::unique_ptr<engine::Engine> engine;
};

void BM_GameFrame(benchmark::State& state) {
  GameRig rig;
  for (auto _ : state) {
    rig.Frame();
    state.PauseTiming();
    rig.KeepPlaying();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_GameFrame);

// A tap deals a new round in the same frame: this is that frame. With the real tick (argument
// 1) the wall time shows how long the dealer waits for the millisecond to move on, and the CPU
// time what the waiting costs.
void BM_FrameWithATap(benchmark::State& state) {
  GameRig rig(state.range(0) != 0);
  for (auto _ : state) {
    state.PauseTiming();
    rig.KeepPlaying();
    host::GameObject* shape = rig.engine->GetWorld().FindAllWithTag("Shape").front();
    const host::Vec3 p = rig.engine->GetCamera().WorldToScreen(shape->GetTransform().GetPosition());
    rig.backend->Input().Add(rig.engine->FramesRun(),
                             {engine::PointerEvent::Kind::Down, {p.x, p.y}});
    state.ResumeTiming();
    rig.Frame();
    state.PauseTiming();
    rig.backend->Input().Add(rig.engine->FramesRun(), {engine::PointerEvent::Kind::Up, {p.x, p.y}});
    rig.Frame();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_FrameWithATap)->ArgName("realTick")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
