/*
 * Reads the practice choices from the preferences, starting from the struct's defaults and
 * replacing the operations and the level only when the stored number is in range.
 */
#include "menus/PracticeChoices.h"

#include "core/PreferenceKeys.h"

namespace game {

using core::PreferenceKeys;

PracticeChoices PracticeChoices::Read(const host::Preferences& prefs) {
  PracticeChoices choices;
  const int bits =
      prefs.GetInt(PreferenceKeys::PRACTICE_OPERATIONS, host::OperationSet::All().bits);
  if (bits > 0 && bits <= host::OperationSet::All().bits) {
    choices.operations = host::OperationSet{static_cast<std::uint8_t>(bits)};
  }
  const int level = prefs.GetInt(PreferenceKeys::PRACTICE_LEVEL, 1);
  // A stored 7 fails this test and leaves the level at 1.
  if (level >= 1 && level <= 4) choices.level = level;
  choices.clock = prefs.GetInt(PreferenceKeys::PRACTICE_CLOCK, 1) != 0;
  choices.schoolSigns = prefs.GetInt(PreferenceKeys::SCHOOL_SIGNS, 0) == 1;
  return choices;
}

}  // namespace game
