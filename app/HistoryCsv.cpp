/*
 * Builds the whole CSV text in memory, a header and then a row for each game in the order given.
 * Header and rows are written by separate code, so a column added, dropped or moved in one must be
 * changed in the other too.
 */
#include "HistoryCsv.h"

#include <cmath>

#include "core/Operations.h"
#include "host/Dates.h"

namespace app {
namespace {

// A field that holds a comma, a quote or a line break goes in quotes, its quotes doubled.
std::string Field(const std::string& text) {
  if (text.find_first_of(",\"\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (const char c : text) {
    // A quote is added before the quote itself: a"b becomes "a""b".
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + '"';
}

}  // namespace

std::string HistoryCsv(const std::vector<host::GameRecord>& games) {
  std::string csv = "started,mode,score,level,right,wrong";
  // Three columns for each name; game.operations must yield its tallies in the same order and
  // number for the rows to line up.
  for (const std::string_view name : host::OPERATION_NAMES) {
    for (const char* part : {"_right", "_wrong", "_mean_ms"}) {
      csv += ',';
      csv += name;
      csv += part;
    }
  }
  csv += ",practice_ops,practice_level,practice_clock,daily_date,daily_counts\n";
  for (const host::GameRecord& game : games) {
    csv += host::DateTimeText(game.started);
    csv += ',';
    csv += host::MODE_NAMES[static_cast<std::size_t>(game.mode.kind)];
    for (const int value : {game.score, game.level, game.right, game.wrong}) {
      csv += ',' + std::to_string(value);
    }
    for (const host::OperationTally& tally : game.operations) {
      csv += ',' + std::to_string(tally.right) + ',' + std::to_string(tally.wrong) + ',';
      // Without taps there is no mean, and the check also avoids dividing by zero. A total of 1000
      // ms over 3 taps gives 333.
      if (tally.Taps() > 0) {
        csv += std::to_string(std::llround(static_cast<double>(tally.totalMs) / tally.Taps()));
      }
    }
    const bool practice = game.mode.kind == host::ModeKind::Practice;
    const bool daily = game.mode.kind == host::ModeKind::Daily;
    // An empty string still follows its comma, so rows of other modes keep the same number of
    // columns.
    csv += ',' + (practice ? Field(core::OperationList(game.mode.operations)) : std::string());
    csv += ',' + (practice ? std::to_string(game.mode.startLevel) : std::string());
    csv += ',' + (practice ? std::string(game.mode.clock ? "1" : "0") : std::string());
    csv += ',' + (daily ? host::DateText(game.mode.date) : std::string());
    csv += ',' + (daily ? std::string(game.dailyCounts ? "1" : "0") : std::string());
    csv += "\n";
  }
  return csv;
}

}  // namespace app
