/*
 * Plays the game by itself through injected pointer events, one decision per frame. BeforeFrame
 * follows the active scene, waits out cooldown_, then picks a target for that screen. Each target
 * ends in Press, which sends the pointer down and leaves the matching up to the next call.
 */
#include "Bot.h"

#include <cmath>

#include "core/SceneNames.h"
#include "play/ShapeScript.h"

namespace app {

using core::SceneNames;

Bot::Bot(engine::Engine& engine, Inject inject, double accuracy, std::uint64_t games,
         std::uint32_t seed)
    : engine_(engine),
      inject_(std::move(inject)),
      accuracy_(accuracy),
      games_(games),
      random_(seed) {}

void Bot::BeforeFrame() {
  // Runs ahead of every other check, so even the press before the last game ended is released. The
  // call spends no cooldown.
  if (releasePending_) {
    inject_({engine::PointerEvent::Kind::Up, pressedAt_});
    releasePending_ = false;
    return;
  }
  const std::string& scene = engine_.GetScenes().ActiveSceneName();
  if (scene != scene_) {
    // A game counts only on the step from GAME to GAME_OVER; a run that starts on the game-over
    // screen adds nothing.
    if (scene == SceneNames::GAME_OVER && scene_ == SceneNames::GAME) ++finished_;
    scene_ = scene;
    framesInScene_ = 0;
    // Give each screen a moment, as a person would, before the first tap.
    cooldown_ = Wait(20, 45);
  }
  ++framesInScene_;
  // Tested after the scene change above, so the last game is counted before Done() can stop a
  // replay tap.
  if (Done() || engine_.LoadPending()) return;
  if (cooldown_ > 0) {
    --cooldown_;
    return;
  }
  engine::HouseAds& ads = engine_.GetAds();
  if (ads.IsInterstitialOpen()) {
    // Looks at the ad for a moment, then closes it as a player would.
    const host::Rect close = ads.CloseButtonRect(engine_.GetBackend().ScreenSize());
    Press({close.x + close.width * 0.5f, close.y + close.height * 0.5f});
    cooldown_ = Wait(30, 60);
    return;
  }
  bool tapped = false;
  if (scene == SceneNames::MAIN_MENU || scene == SceneNames::GAME_OVER) {
    // Play on the main menu, replay on the game-over screen: both buttons are named "Circle".
    tapped = TapObject("Circle");
  } else if (scene == SceneNames::INSTRUCTIONS) {
    // Mostly pages through to the end; now and then closes early.
    tapped = random_.Next(4) == 0 ? TapWidget("closeModal") : TapWidget("next");
  } else if (scene == SceneNames::GAME) {
    PlayGame();
    return;
  } else if (scene == SceneNames::OPTIONS_MENU) {
    tapped = TapObject("Back");
  } else if (scene == SceneNames::BEST_SCORE) {
    tapped = TapObject("Play");
  }
  // After a miss, ten calls count down and the eleventh looks again.
  cooldown_ = tapped ? Wait(30, 60) : 10;
}

void Bot::PlayGame() {
  std::vector<host::GameObject*> shapes = engine_.GetWorld().FindAllWithTag("Shape");
  std::vector<host::GameObject*> right, wrong;
  for (host::GameObject* shape : shapes) {
    const game::ShapeScript* script = shape->GetScript<game::ShapeScript>();
    if (script == nullptr) continue;
    (script->IsCorrect() ? right : wrong).push_back(shape);
  }
  if (right.empty() && wrong.empty()) {
    cooldown_ = 5;
    return;
  }
  // With accuracy 0.85 the draw must fall below 850 of 1000.
  const bool wantRight = random_.Next(1000) < std::lround(accuracy_ * 1000.0);
  // An empty group yields to the other: with no right shape on screen a wrong one is tapped, and
  // the reverse. The return above keeps the pool from being empty.
  std::vector<host::GameObject*>& pool =
      (wantRight && !right.empty()) || wrong.empty() ? right : wrong;
  host::GameObject* target =
      pool[static_cast<std::size_t>(random_.Next(static_cast<int>(pool.size())))];
  const host::Vec3 s = engine_.GetCamera().WorldToScreen(target->GetTransform().GetPosition());
  Press({s.x, s.y});
  // About one answer a second, a little irregular.
  cooldown_ = Wait(40, 80);
}

bool Bot::TapObject(const std::string& name) {
  host::GameObject* object = engine_.GetWorld().Find(name);
  if (object == nullptr) return false;
  const host::Vec3 s = engine_.GetCamera().WorldToScreen(object->GetTransform().GetPosition());
  Press({s.x, s.y});
  return true;
}

bool Bot::TapWidget(const std::string& name) {
  host::Widget* widget = engine_.GetUi().Find(name);
  // A hidden widget counts as missing, so the caller retries soon.
  if (widget == nullptr || !widget->IsShown()) return false;
  Press(widget->GetPosition());
  return true;
}

// There is room for one pending release, so BeforeFrame presses at most once per call.
void Bot::Press(host::Vec2 screen) {
  inject_({engine::PointerEvent::Kind::Down, screen});
  pressedAt_ = screen;
  releasePending_ = true;
}

}  // namespace app
