// What the real game costs a frame, headless: the game scene with its four shapes, and the
// dealing of a round, which makes equations until the millisecond tick moves on.
#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>

#include "backends/headless/HeadlessBackend.h"
#include "content/Content.h"
#include "core/Constants.h"
#include "engine/Engine.h"

namespace {

struct GameRig {
  GameRig() {
    std::string error;
    backends::HeadlessBackend::Options options;
    options.fontPath = MATHDRIFT_FONT;
    backend = backends::HeadlessBackend::Create(options, error);
    if (!backend) throw std::runtime_error(error);
    engine = std::make_unique<engine::Engine>(*backend, engine::EngineConfig{});
    content::InstallContent(*engine);
    engine->SetDrawing(false);
    // As the main menu leaves things: the layout size and the three players.
    core::Constants::screenWidth = engine->GetApp().SafeArea().width;
    core::Constants::screenHeight = engine->GetApp().SafeArea().height;
    engine->GetScenes().RegisterScene("Players",
                                      [](host::Host& h) { content::AddPersistentPlayers(h); });
    engine->StartScene("Players");
    Frame();
    engine->StartScene("Game");
    Frame();
  }
  void Frame() {
    engine->RunFrame();
    backend->WaitForNextFrame(60);
  }
  // A game lasts a minute of virtual time; a long benchmark plays several.
  void KeepPlaying() {
    if (engine->GetScenes().ActiveSceneName() == "Game") return;
    engine->StartScene("Game");
    Frame();
  }
  std::unique_ptr<backends::HeadlessBackend> backend;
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

// A tap deals a new round in the same frame: this is that frame.
void BM_FrameWithATap(benchmark::State& state) {
  GameRig rig;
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
BENCHMARK(BM_FrameWithATap);

}  // namespace

BENCHMARK_MAIN();
