/*
 * Builds one game's record step by step: Begin clears it, then each Dealt stores the round that
 * the following Tapped is measured against, and Finish adds the closing values.
 */
#include "play/GameRecorder.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/Operations.h"

namespace game {

void GameRecorder::Begin(const host::GameMode& mode, const host::LocalDateTime& started,
                         int level) {
  record = host::GameRecord{};
  record.started = started;
  record.mode = mode;
  record.level = level;
}

void GameRecorder::Dealt(int roundTarget, std::string rightText, float playedSeconds) {
  target = roundTarget;
  right = std::move(rightText);
  dealtAt = playedSeconds;
}

void GameRecorder::Tapped(const core::Equation& tapped, float playedSeconds, int level) {
  const bool correct = tapped.GetCorrectness();
  (correct ? record.right : record.wrong) += 1;
  // Keeps the highest level reached; dropping back later does not lower it.
  record.level = std::max(record.level, level);
  // A sign without an operation still counts in the game's totals, but in no tally.
  if (const auto operation = core::OperationOfSign(tapped.GetSign())) {
    host::OperationTally& tally = record.Tally(*operation);
    (correct ? tally.right : tally.wrong) += 1;
    // Dealt at 12.5 and tapped at 14.0 adds 1500 ms; a negative difference adds 0.
    tally.totalMs += std::lround(std::max(0.0f, playedSeconds - dealtAt) * 1000.0f);
  }
  if (!correct) record.wrongRounds.push_back({target, tapped.ToString(), tapped.GetValue(), right});
}

const host::GameRecord& GameRecorder::Finish(int score, bool dailyCounts) {
  record.score = score;
  record.dailyCounts = dailyCounts;
  return record;
}

}  // namespace game
