#pragma once
// What the game scene's tests share: a fresh headless run started in "Game" as the main menu
// would leave it, and ways to find and tap the shapes of the round.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "play/Main.h"
#include "play/ShapeScript.h"
#include "support/GameHarness.h"

namespace harness {

// Runs a check when it begins, right after the scripts that were made before it.
class BeginProbe final : public host::SceneBehaviour {
 public:
  explicit BeginProbe(std::function<void()> check) : check_(std::move(check)) {}
  void onBegin() override { check_(); }

 private:
  std::function<void()> check_;
};

// Runs a check in every frame hook, after the scripts that were made before it (Main among them).
class FrameProbe final : public host::SceneBehaviour {
 public:
  explicit FrameProbe(std::function<void()> check) : check_(std::move(check)) {}
  void onFrame() override { check_(); }

 private:
  std::function<void()> check_;
};

class GameSceneTest : public ::testing::Test {
 protected:
  using PrefsSetUp = std::function<void(host::Preferences&)>;

  // Makes the run and the game scene; the scene's set-up runs with the first frame.
  void Open(harness::HarnessOptions options = {}, const PrefsSetUp& prefs = {}) {
    // One harness at a time: the persistent players are registered process-wide.
    run.reset();
    run = std::make_unique<harness::GameHarness>(options);
    if (prefs) prefs(run->Host().GetPrefs());
    run->StartLikeMainMenu("Game");
  }

  game::Main& Main() const { return *run->Host().GetWorld().Find("Main")->GetScript<game::Main>(); }

  game::ShapeScript& Pick(bool correct) const {
    for (game::ShapeScript* shape : Main().GetShapes()) {
      if (shape->IsCorrect() == correct) return *shape;
    }
    throw std::logic_error("no shape of that kind in the round");
  }

  host::Vec2 ScreenOf(const game::ShapeScript& shape) const {
    const host::Vec3 p = run->Host().GetCamera().WorldToScreen({shape.GetX(), shape.GetY(), 0});
    return {p.x, p.y};
  }

  void TapShape(bool correct) { run->Tap(ScreenOf(Pick(correct))); }

  std::unique_ptr<harness::GameHarness> run;
};

}  // namespace harness
