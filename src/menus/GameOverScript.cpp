#include "menus/GameOverScript.h"

#include <string>

#include "core/PreferenceKeys.h"

namespace game {

void GameOverScript::onBegin() {
  const int begun = GetHost().GetPrefs().GetInt(core::PreferenceKeys::SCORE, 0);
  score->SetText("Your score: " + std::to_string(begun));
}

}  // namespace game
