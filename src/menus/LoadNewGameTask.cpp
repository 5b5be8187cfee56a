#include "menus/LoadNewGameTask.h"

#include "core/PreferenceKeys.h"
#include "core/SceneNames.h"

namespace game {

bool LoadNewGameTask::Resume() {
  if (gameLoad == nullptr) {
    if (loadingImmediately) {
      scenes.LoadScene(core::SceneNames::LOADING);
    } else {
      // Nothing waits on the loading screen itself: loads complete in the order started, so
      // it is on show until the game replaces it.
      scenes.LoadSceneAsync(core::SceneNames::LOADING);
    }
    gameLoad = scenes.LoadSceneAsync(core::SceneNames::GAME);
  }
  return !gameLoad->IsDone();
}

void PassInstructionsGate(host::SceneBehaviour& owner, std::unique_ptr<LoadNewGameTask> task) {
  host::Host& host = owner.GetHost();
  if (host.GetPrefs().GetInt(core::PreferenceKeys::SHOW_INSTRUCTIONS, 0) == 1) {
    host.GetScenes().LoadSceneAsync(core::SceneNames::INSTRUCTIONS);
  } else {
    host.GetWorld().StartStepTask(owner, std::move(task));
  }
}

void StartNewGame(host::SceneBehaviour& owner) {
  host::Host& host = owner.GetHost();
  host.GetWorld().StartStepTask(owner, std::make_unique<LoadNewGameTask>(host.GetScenes(), false));
}

}  // namespace game
