#include "menus/LoadNewGameTask.h"

#include <string>

#include "core/Constants.h"
#include "core/PreferenceKeys.h"

namespace game {

bool LoadNewGameTask::Resume() {
  if (gameLoad == nullptr) {
    const std::string loading(core::Constants::LOADING);
    if (loadingImmediately) {
      scenes.LoadScene(loading);
    } else {
      // Nothing waits on the loading screen itself: loads complete in the order started, so
      // it is on show until the game replaces it.
      scenes.LoadSceneAsync(loading);
    }
    gameLoad = scenes.LoadSceneAsync(std::string(core::Constants::GAME));
  }
  return !gameLoad->IsDone();
}

void PassInstructionsGate(host::SceneBehaviour& owner, std::unique_ptr<LoadNewGameTask> task) {
  host::Host& host = owner.GetHost();
  if (host.GetPrefs().GetInt(core::PreferenceKeys::SHOW_INSTRUCTIONS, 0) == 1) {
    host.GetScenes().LoadSceneAsync(std::string(INSTRUCTIONS_SCENE));
  } else {
    host.GetWorld().StartStepTask(owner, std::move(task));
  }
}

void StartNewGame(host::SceneBehaviour& owner) {
  host::Host& host = owner.GetHost();
  host.GetWorld().StartStepTask(owner, std::make_unique<LoadNewGameTask>(host.GetScenes(), false));
}

}  // namespace game
