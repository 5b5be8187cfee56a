// What a frame and a scene load cost the engine itself, headless.
#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>

#include "backends/headless/HeadlessBackend.h"
#include "engine/Engine.h"

namespace {

// Times the engine through Google Benchmark with no window: each benchmark builds its own Rig,
// registers a scene, starts it, and then steps one frame per timed pass. Building the rig and the
// first start happen before the loop, so they stay out of the figures. A backend that cannot be
// created throws, since no frame could run without it.
struct Rig {
  Rig() {
    std::string error;
    backends::HeadlessBackend::Options options;
    options.fontPath = MATHDRIFT_FONT;
    backend = backends::HeadlessBackend::Create(options, error);
    if (!backend) throw std::runtime_error(error);
    engine = std::make_unique<engine::Engine>(*backend, engine::EngineConfig{});
  }
  void Frame() { engine->RunFrames(1); }
  // Declared before the engine, which is built on it, so the engine is destroyed first.
  std::unique_ptr<backends::HeadlessBackend> backend;
  std::unique_ptr<engine::Engine> engine;
};

// Drifts its body to and fro, asking for a move every physics step as an answer shape does.
class Drifter final : public host::SceneBehaviour {
 public:
  explicit Drifter(float speed) : speed_(speed) {}
  void onPhysicsStep() override {
    // Dereferenced unchecked, so the object must have a body.
    host::Body2D& body = *GetGameObject().GetBody();
    host::Vec2 p = body.GetPosition();
    // The sign is set, not flipped, so a body still past 0.8 on the next step keeps heading back
    // instead of turning again.
    if (p.x > 0.8f) direction_ = -1.0f;
    if (p.x < -0.8f) direction_ = 1.0f;
    p.x += direction_ * speed_ * GetHost().GetTime().SmoothDeltaTime();
    body.MovePosition(p);
  }

 private:
  float speed_;
  float direction_ = 1.0f;
};

void BM_EmptyFrame(benchmark::State& state) {
  Rig rig;
  rig.engine->GetScenes().RegisterScene("Empty", [](host::Host&) {});
  rig.engine->StartScene("Empty");
  for (auto _ : state) rig.Frame();
}
BENCHMARK(BM_EmptyFrame);

void BM_FrameWithFourMovingBodies(benchmark::State& state) {
  Rig rig;
  rig.engine->GetScenes().RegisterScene("Four", [](host::Host& h) {
    for (int i = 0; i < 4; ++i) {
      host::GameObject& o = h.GetWorld().CreateObject("Body", "Shape");
      // Heights run -1.5, -0.5, 0.5, 1.5; with radius 0.4 that leaves 0.2 between neighbours, and
      // Drifter changes only x.
      o.GetTransform().SetPosition(
          {0.2f * static_cast<float>(i), -1.5f + static_cast<float>(i), 0});
      host::BodyDef def;
      def.collider.radius = 0.4f;
      def.freezeRotation = true;
      o.AddBody(def);
      o.AddScript(std::make_unique<Drifter>(0.2f + 0.1f * static_cast<float>(i)));
    }
  });
  rig.engine->StartScene("Four");
  for (auto _ : state) rig.Frame();
}
BENCHMARK(BM_FrameWithFourMovingBodies);

void BM_SceneLoad(benchmark::State& state) {
  Rig rig;
  // About what a menu screen holds: a dozen objects, two of them with bodies, and twenty widgets.
  rig.engine->GetScenes().RegisterScene("Menu", [](host::Host& h) {
    for (int i = 0; i < 12; ++i) {
      host::GameObject& o = h.GetWorld().CreateObject("Object");
      if (i < 2) o.AddBody(host::BodyDef{});
    }
    for (int i = 0; i < 20; ++i) {
      h.GetUi().CreateLabel({"Label", {100, 100}, {200, 40}}, "Text", 24);
    }
  });
  rig.engine->StartScene("Menu");
  for (auto _ : state) {
    // The pass times the reload plus one frame, so the result includes the cost of that frame.
    rig.engine->GetScenes().LoadScene("Menu");
    rig.Frame();
  }
}
BENCHMARK(BM_SceneLoad);

}  // namespace

BENCHMARK_MAIN();
