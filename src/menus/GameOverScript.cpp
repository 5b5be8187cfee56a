#include "menus/GameOverScript.h"

#include <string>

#include "core/PreferenceKeys.h"

namespace game {

void GameOverScript::onBegin() {
  const int begun = GetHost().GetPrefs().GetInt(core::PreferenceKeys::SCORE, 0);
  // TRANSLATORS: %d is the score; keep it.
  score->SetText(host::WithNumber(GetHost().GetTexts().Translate("Your score: %d"), begun));
}

}  // namespace game
