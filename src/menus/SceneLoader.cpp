#include "menus/SceneLoader.h"

#include "core/Constants.h"
#include "core/SceneNames.h"

namespace game {

void SceneLoader::onBegin() {
  isLoadingStarted = false;
  const host::Vec3 centre = GetHost().GetCamera().ViewportToScreen({0.5f, 0.5f, 0.0f});
  loadingText->SetPosition({centre.x, centre.y});
  loadingText->SetFontSize(0.1f * core::Constants::screenWidth);
}

void SceneLoader::onFrame() {
  if (isLoadingStarted) return;
  // Loading "Loading" from "Loading" would begin the scene again, and this loader with it,
  // every time: the screen would start itself over instead of giving way to the game.
  if (IsInLoadingScene()) return;
  GetHost().GetWorld().StartStepTask(*this, LoadNewGame());
  isLoadingStarted = true;
}

std::unique_ptr<LoadNewGameTask> SceneLoader::LoadNewGame() {
  return std::make_unique<LoadNewGameTask>(GetHost().GetScenes(), true);
}

bool SceneLoader::IsInLoadingScene() const {
  return GetHost().GetScenes().ActiveSceneName() == core::SceneNames::LOADING;
}

}  // namespace game
