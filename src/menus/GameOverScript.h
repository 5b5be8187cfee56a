#pragma once
#include "host/Host.h"

namespace game {

/// Writes "Your score: " and the score stored when a game begins into a label of its scene, in
/// the player's language.
/// That score is 0 whenever it is read, so the label belongs where a game is about to start.
class GameOverScript final : public host::SceneBehaviour {
 public:
  /// The label to fill, from the scene.
  host::Label* score = nullptr;

  void onBegin() override;
};

}  // namespace game
