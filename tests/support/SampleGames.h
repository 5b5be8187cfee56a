#pragma once
// Games for the history of a test run, chosen so that each text a screen can show comes up with
// one of them.
#include <string>
#include <vector>

#include "host/GameRecord.h"

namespace harness {

/// A game of `mode` that ended on `score`, 14 answers right and 3 wrong.
inline host::GameRecord Kept(host::GameMode mode, int score) {
  host::GameRecord game;
  game.mode = mode;
  game.score = score;
  game.right = 14;
  game.wrong = 3;
  return game;
}

/// The games of a history by its name: none (""); a game with long wrong rounds ("wrong"); a
/// clean one ("clean"); games whose weakest sign is the slowest ("slowest"), the least accurate
/// ("inaccurate") or not yet known ("unknown"); a daily game played for fun after the one that
/// counted ("daily"); a practice game ("practice").
inline std::vector<host::GameRecord> SampleGames(const std::string& name) {
  std::vector<host::GameRecord> games;
  if (name == "wrong") {
    host::GameRecord game = Kept(host::GameMode::Classic(), 188);
    for (int i = 0; i < 7; ++i) game.wrongRounds.push_back({198, "2320/31", 74.84, "1785/17"});
    game.wrongRounds[0] = {194, "\u221A37648", 194.03, "4850/25"};
    games.push_back(game);
  } else if (name == "clean") {
    games.push_back(Kept(host::GameMode::Classic(), 88));
    games.back().wrong = 0;
  } else if (name == "slowest" || name == "inaccurate" || name == "unknown") {
    for (int i = 0; i < 30; ++i) {
      host::GameRecord game = Kept(host::GameMode::Classic(), i % 7 == 0 ? -12 : 150 + 9 * i);
      const int taps = name == "unknown" ? 0 : 10;
      for (host::OperationTally& tally : game.operations) tally = {taps, 0, 1234 * taps};
      game.Tally(host::Operation::Divide) = {taps, name == "inaccurate" ? taps : 0, 24567 * taps};
      games.push_back(game);
    }
  } else if (name == "daily") {
    games.push_back(Kept(host::GameMode::Daily({2026, 12, 25}), 184));
    games.back().dailyCounts = true;
    games.push_back(Kept(host::GameMode::Daily({2026, 12, 25}), 90));
  } else if (name == "practice") {
    host::OperationSet divide;
    divide.Add(host::Operation::Divide);
    games.push_back(Kept(host::GameMode::Practice(divide, 2, true), 40));
  }
  return games;
}

}  // namespace harness
