// The cost of one fixed physics step of a game round: four answer shapes drifting in a small
// box, each moved every step and turned loose by its first contact.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <vector>

#include "engine/PhysicsWorld.h"

namespace {

constexpr float STEP = 1.0f / 50.0f;
// Small enough, for shapes about a unit across, that they bump every second or so.
constexpr float BOX_HALF_SIZE = 1.5f;

host::BodyDef ShapeDef(std::vector<host::Vec2> points) {
  host::BodyDef def;
  def.freezeRotation = true;
  if (points.empty()) {
    def.collider.kind = host::ColliderDef::Kind::Circle;
    def.collider.radius = 0.5f;
  } else {
    def.collider.kind = host::ColliderDef::Kind::Polygon;
    def.collider.points = std::move(points);
  }
  return def;
}

float TowardsBox(float position, float speed) {
  if (std::fabs(position) <= BOX_HALF_SIZE) return speed;
  return position > 0.0f ? -std::fabs(speed) : std::fabs(speed);
}

void StepFourBumpingShapes(benchmark::State& state) {
  engine::PhysicsWorld world([](host::ObjectId) -> host::GameObject* { return nullptr; });
  const std::array<host::BodyDef, 4> defs{
      ShapeDef({}),
      ShapeDef({{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}}),
      ShapeDef({{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.0f, 0.5f}}),
      ShapeDef({}),
  };
  const std::array<host::Vec2, 4> starts{{{-1, -1}, {1, -1}, {-1, 1}, {1, 1}}};
  std::array<host::Vec2, 4> velocities{
      {{1.2f, 0.8f}, {-0.9f, 1.4f}, {0.7f, -1.1f}, {-1.3f, -0.6f}}};
  std::vector<engine::PhysicsBody*> bodies;
  for (std::size_t i = 0; i < defs.size(); ++i) {
    bodies.push_back(&world.CreateBody(i + 1, defs[i], starts[i], 0.0f, {1, 1}));
  }

  std::size_t contacts = 0;
  for (auto _ : state) {
    for (std::size_t i = 0; i < bodies.size(); ++i) {
      const host::Vec2 at = bodies[i]->GetPosition();
      velocities[i] = {TowardsBox(at.x, velocities[i].x), TowardsBox(at.y, velocities[i].y)};
      bodies[i]->MovePosition({at.x + velocities[i].x * STEP, at.y + velocities[i].y * STEP});
    }
    world.Step(STEP);
    for (const auto& [first, second] : world.TakeBegunContacts()) {
      bodies[first - 1]->SetFreezeRotation(false);
      bodies[second - 1]->SetFreezeRotation(false);
      ++contacts;
    }
  }
  state.counters["contacts_per_step"] =
      benchmark::Counter(static_cast<double>(contacts), benchmark::Counter::kAvgIterations);
}
BENCHMARK(StepFourBumpingShapes);

}  // namespace

BENCHMARK_MAIN();
