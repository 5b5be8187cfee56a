/*
 * Turns kept game records and dates into figures to show: a score plot, accuracy and speed per
 * operation, the operation to practise, day streaks and number text. The totals from
 * SummariseOperations feed WeakestOperation, which ranks them through AccuracyPercent and MeanMs,
 * while DailyStreak builds on StreakEndingOn. Each function works from its arguments alone and
 * keeps nothing between calls. The plot and the streaks rely on lists that come newest first.
 */
#include "core/Statistics.h"

#include <algorithm>
#include <cmath>

#include "host/Dates.h"

namespace core {

ScorePlot PlotScores(const std::vector<host::GameRecord>& newestFirst) {
  ScorePlot plot;
  const std::size_t count = std::min(newestFirst.size(), PLOTTED_GAMES);
  // Walks the newest games backwards to put the oldest first; testing before the decrement lets
  // the unsigned index stop at 0.
  for (std::size_t i = count; i-- > 0;) plot.scores.push_back(newestFirst[i].score);
  for (std::size_t i = 0; i < plot.scores.size(); ++i) {
    const int score = plot.scores[i];
    if (score >= plot.scores[plot.best]) plot.best = i;
    plot.low = std::min(plot.low, score);
    plot.high = std::max(plot.high, score);
  }
  return plot;
}

int OperationSummary::AccuracyPercent() const {
  if (Taps() == 0) return 0;
  // The 100.0 keeps the division out of integers: 2 right of 3 gives 67.
  return static_cast<int>(std::lround(100.0 * right / Taps()));
}

std::optional<int> OperationSummary::MeanMs() const {
  if (Taps() == 0) return std::nullopt;
  return static_cast<int>(std::llround(static_cast<double>(totalMs) / Taps()));
}

std::array<OperationSummary, host::OPERATION_COUNT> SummariseOperations(
    const std::vector<host::GameRecord>& games) {
  std::array<OperationSummary, host::OPERATION_COUNT> operations;
  for (std::size_t i = 0; i < operations.size(); ++i) {
    operations[i].operation = static_cast<host::Operation>(i);
  }
  for (const host::GameRecord& game : games) {
    for (std::size_t i = 0; i < operations.size(); ++i) {
      operations[i].right += game.operations[i].right;
      operations[i].wrong += game.operations[i].wrong;
      operations[i].totalMs += game.operations[i].totalMs;
    }
  }
  return operations;
}

std::optional<Weakness> WeakestOperation(
    const std::array<OperationSummary, host::OPERATION_COUNT>& operations) {
  const OperationSummary* leastAccurate = nullptr;
  const OperationSummary* slowest = nullptr;
  for (const OperationSummary& summary : operations) {
    if (summary.Taps() < FEWEST_TAPS_TO_JUDGE) continue;
    if (leastAccurate == nullptr || summary.AccuracyPercent() < leastAccurate->AccuracyPercent()) {
      leastAccurate = &summary;
    }
    // MeanMs has a value here, since operations with too few taps were skipped above. The strict
    // comparison keeps the first of equals.
    if (slowest == nullptr || *summary.MeanMs() > *slowest->MeanMs()) slowest = &summary;
  }
  if (leastAccurate == nullptr) return std::nullopt;
  // Compares the rounded percentage, so 43 right of 48 (89.58) counts as 90 and passes as
  // accurate.
  if (leastAccurate->AccuracyPercent() < ACCURATE_PERCENT) {
    return Weakness{Weakness::Kind::LeastAccurate, *leastAccurate};
  }
  return Weakness{Weakness::Kind::Slowest, *slowest};
}

int StreakEndingOn(const std::vector<host::CalendarDate>& newestFirst, host::CalendarDate last) {
  int streak = 0;
  std::int64_t expected = host::DayNumber(last);
  for (const host::CalendarDate& date : newestFirst) {
    const std::int64_t day = host::DayNumber(date);
    // This also skips a repeated date, because `expected` has already moved to the day before it.
    if (day > expected) continue;  // after `last`: not part of this run
    if (day != expected) break;
    ++streak;
    --expected;
  }
  return streak;
}

int DailyStreak(const std::vector<host::CalendarDate>& newestFirst, host::CalendarDate today) {
  const int endingToday = StreakEndingOn(newestFirst, today);
  if (endingToday > 0) return endingToday;
  const std::int64_t yesterday = host::DayNumber(today) - 1;
  for (const host::CalendarDate& date : newestFirst) {
    // Passes on the list's own date, so a day number never has to be turned back into a calendar
    // date.
    if (host::DayNumber(date) == yesterday) return StreakEndingOn(newestFirst, date);
  }
  return 0;
}

std::string DecimalText(double value, const std::string& decimalMark) {
  // In hundredths, so that the digits come from integers alone: the same text on every
  // platform, with no locale in between.
  const long long hundredths = std::llround(value * 100.0);
  const bool negative = hundredths < 0;
  const long long magnitude = negative ? -hundredths : hundredths;
  // The sign is added apart because the whole part may be 0: -0.5 is -50 hundredths and gives
  // "-0.5".
  std::string text = (negative ? "-" : "") + std::to_string(magnitude / 100);
  const int fraction = static_cast<int>(magnitude % 100);
  if (fraction == 0) return text;
  text += decimalMark;
  // The tens digit is written even when 0, so 5 hundredths read "05", while 50 lose their last
  // zero and read "5".
  text += static_cast<char>('0' + fraction / 10);
  if (fraction % 10 != 0) text += static_cast<char>('0' + fraction % 10);
  return text;
}

bool IsWhole(double value) {
  return std::isfinite(value) && value == std::floor(value);
}

}  // namespace core
