#pragma once
#include <memory>

#include "host/Host.h"
#include "menus/LoadNewGameTask.h"

namespace game {

/// The loading screen's label, and a starter of a new game for any scene that holds it: on
/// its first frame it takes the player through "Loading" into "Game". In "Loading" itself it
/// only lays out the label, since its task would start that very scene over.
class SceneLoader final : public host::SceneBehaviour {
 public:
  /// True once the step task has been started.
  bool isLoadingStarted = false;
  /// The loading label, from the scene; centred and sized in onBegin.
  host::Label* loadingText = nullptr;

  void onBegin() override;
  void onFrame() override;

 private:
  std::unique_ptr<LoadNewGameTask> LoadNewGame();
  /// Whether the scene on show is the one the task loads first.
  bool IsInLoadingScene() const;
};

}  // namespace game
