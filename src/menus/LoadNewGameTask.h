#pragma once
#include <memory>

#include "host/Host.h"

namespace game {

/// Takes the player through the loading screen into the game: loads "Loading", then starts
/// the load of "Game" and stays alive, asking to be resumed each frame, until that load is
/// done. It does nothing when it ends; the loads go on in the host whatever becomes of it.
class LoadNewGameTask final : public host::StepTask {
 public:
  /// `scenes` must outlive the task. With `loadingImmediately` the loading screen replaces
  /// the current scene at the end of this frame; otherwise it is loaded asynchronously too.
  LoadNewGameTask(host::SceneManager& scenes, bool loadingImmediately)
      : scenes(scenes), loadingImmediately(loadingImmediately) {}

  bool Resume() override;

 private:
  host::SceneManager& scenes;
  bool loadingImmediately;
  std::shared_ptr<const host::LoadHandle> gameLoad;
};

/// The instructions gate of the play and replay buttons: the instruction pages, loaded
/// directly, while "showInstructions" holds exactly 1; otherwise `owner` starts the task that
/// goes through the loading screen into the game.
void PassInstructionsGate(host::SceneBehaviour& owner, std::unique_ptr<LoadNewGameTask> task);

/// Starts the way through the loading screen into the game on behalf of `owner`, past the
/// instructions: for a game that has nothing to explain (a practice).
void StartNewGame(host::SceneBehaviour& owner);

}  // namespace game
