#pragma once
#include <string>
#include <vector>

#include "host/GameRecord.h"

namespace app {

/// The history as CSV (RFC 4180 quoting, a line feed after each line): a header row, then one
/// game a line, oldest first. The
/// columns begin started,mode,score,level,right,wrong; then each operation's right and wrong
/// taps and mean time to answer in milliseconds (add_right, add_wrong, add_mean_ms, ... up to
/// root_mean_ms; the time is empty without taps); then what a practice was set up with and
/// which day's challenge a daily game was (practice_ops, practice_level, practice_clock,
/// daily_date, daily_counts), empty for the other kinds.
std::string HistoryCsv(const std::vector<host::GameRecord>& games);

}  // namespace app
