#pragma once
#include "host/GameRecord.h"
#include "host/Preferences.h"

namespace game {

/// The practice set-up's choices as the preferences keep them. A value no build would have
/// written (no operation at all, a level outside 1 to 4) reads as the default.
struct PracticeChoices {
  host::OperationSet operations = host::OperationSet::All();
  int level = 1;
  bool clock = true;
  bool schoolSigns = false;

  static PracticeChoices Read(const host::Preferences& prefs);
  /// The practice these choices start.
  host::GameMode Mode() const { return host::GameMode::Practice(operations, level, clock); }
};

}  // namespace game
