#pragma once
// What the progress screen and the review show, worked out from the kept games alone.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/GameRecord.h"

namespace core {

/// How many games the score plot shows, and how many the operations are judged over.
inline constexpr std::size_t PLOTTED_GAMES = 30;
inline constexpr std::size_t JUDGED_GAMES = 20;
/// Fewer taps on an operation than this tell nothing about it.
inline constexpr int FEWEST_TAPS_TO_JUDGE = 3;
/// An operation answered at least this often right (in percent) is no weakness of accuracy;
/// among such, the slowest is the weakest.
inline constexpr int ACCURATE_PERCENT = 90;

/// The scores of some games, oldest first, and where the best of them is.
struct ScorePlot {
  std::vector<int> scores;
  /// The index of the best score, the latest of equal ones; 0 when there are none.
  std::size_t best = 0;
  /// The range the plot's axis spans: the scores' lowest and highest, 0 always within.
  int low = 0;
  int high = 0;
};
/// The plot of `newestFirst`, as History::Recent gives the games.
ScorePlot PlotScores(const std::vector<host::GameRecord>& newestFirst);

/// An operation's taps added up over some games.
struct OperationSummary {
  host::Operation operation = host::Operation::Add;
  int right = 0;
  int wrong = 0;
  std::int64_t totalMs = 0;

  int Taps() const { return right + wrong; }
  /// Right taps in percent of all, rounded; 0 without taps.
  int AccuracyPercent() const;
  /// The mean time to answer in milliseconds, rounded; nothing without taps.
  std::optional<int> MeanMs() const;
};
/// Each operation's taps over `games`, in the operations' order.
std::array<OperationSummary, host::OPERATION_COUNT> SummariseOperations(
    const std::vector<host::GameRecord>& games);

/// The operation to practise, and why.
struct Weakness {
  enum class Kind { LeastAccurate, Slowest };
  Kind kind = Kind::Slowest;
  OperationSummary summary;
};
/// Among the operations tapped often enough to judge, the least accurate when one is below
/// ACCURATE_PERCENT, else the slowest; the first in the operations' order of equals. Nothing
/// when no operation can be judged yet.
std::optional<Weakness> WeakestOperation(
    const std::array<OperationSummary, host::OPERATION_COUNT>& operations);

/// The run of consecutive dates in `newestFirst` that ends on `last`; 0 when `last` is not
/// among them.
int StreakEndingOn(const std::vector<host::CalendarDate>& newestFirst, host::CalendarDate last);
/// The daily streak on `today`: the run that ends today, or yesterday while today's challenge
/// is still to play.
int DailyStreak(const std::vector<host::CalendarDate>& newestFirst, host::CalendarDate today);

/// `value` with at most two decimals, the trailing zeros dropped, and `decimalMark` between
/// the whole and the fraction: 45, 86.07, 51.5.
std::string DecimalText(double value, const std::string& decimalMark);
/// Whether the value is a whole number, as the review shows = rather than ≈.
bool IsWhole(double value);

}  // namespace core
