#pragma once
#include <string>

#include "core/Equation.h"
#include "host/GameRecord.h"

namespace game {

/// What a game keeps of itself while it runs, for the history: each tap by the operation of
/// the shape tapped (the expression the player judged), how long the round had been on show,
/// and every round answered wrongly. Times are the game's own seconds, which stand still while
/// the game is paused or hidden.
class GameRecorder {
 public:
  /// A fresh game of `mode`, begun at `started` on `level`.
  void Begin(const host::GameMode& mode, const host::LocalDateTime& started, int level);
  /// A round was dealt for `target`, its right expression `right`, at `playedSeconds`.
  void Dealt(int target, std::string right, float playedSeconds);
  /// The round was answered by a tap on `tapped` at `playedSeconds`, leaving the game on `level`.
  void Tapped(const core::Equation& tapped, float playedSeconds, int level);
  /// The game's record, ended with `score`; a daily game that `dailyCounts` is the first of its
  /// date.
  const host::GameRecord& Finish(int score, bool dailyCounts);

  const host::GameRecord& Record() const { return record; }

 private:
  host::GameRecord record;
  int target = 0;
  std::string right;
  float dealtAt = 0.0f;
};

}  // namespace game
