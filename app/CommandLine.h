#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "backends/sdl/RendererChoice.h"
#include "host/GameRecord.h"

namespace app {

/// What the command line asks of a run.
struct RunOptions {
  bool headless = false;
  bool help = false;
  std::uint64_t frames = 0;  ///< 0: until the game quits.
  std::string inputPath;
  std::string eventsPath;
  bool eventsLog = false;  ///< --events-log: debug-log lines go into the events file too.
  std::string screenshotPath;
  std::string prefsPath;  ///< Empty: the per-user data directory.
  std::optional<std::uint32_t> seed;
  bool log = false;
  /// Safe-area insets in pixels: left, top, right, bottom.
  float safeArea[4] = {0, 0, 0, 0};
  std::optional<double> botAccuracy;  ///< --bot P: plays by itself, right with probability P.
  std::uint64_t games = 0;            ///< --games N: end after N finished games (0: no limit).
  /// --stats: at the end, say how soon the first frame was done, what was still live, the peak
  /// memory, the frame intervals and what a CPU-drawn window repainted (a --bot run always does).
  bool stats = false;
  std::string adsConfigPath;  ///< Empty: the shipped config/ads.ini.
  std::string language;       ///< --lang CODE; empty: the system's or browser's.
  int width = 540;
  int height = 960;
  /// --size was given: the window takes exactly that size rather than fitting the display.
  bool sizeGiven = false;
  bool fullscreen = false;
  backends::RendererChoice renderer = backends::RendererChoice::Auto;
  /// --mode with --ops, --level and --no-clock: the kind of game the play buttons start.
  host::GameMode mode;
  /// What --mode, --ops and --level said, before they are checked together with --no-clock
  /// and become `mode`.
  struct ModeFlags {
    std::string kind = "classic";
    std::optional<host::OperationSet> operations;
    std::optional<int> level;
  } modeFlags;
  bool noClock = false;  ///< --no-clock: a practice with no clock and a finish button.
  /// --date: the day whose daily challenge is played; none is today.
  std::optional<host::CalendarDate> date;
  /// --scene: the scene the run starts on; empty is the main menu.
  std::string scene;
  /// --export-history: where the history goes as CSV, "-" for standard output; empty: nowhere.
  std::string exportHistoryPath;
  /// --reset-history: clear the history and end.
  bool resetHistory = false;
};

/// Reads the arguments after the program name. On a bad flag or value returns nothing and
/// fills `error` with one line saying what is wrong.
std::optional<RunOptions> ParseCommandLine(const std::vector<std::string>& args,
                                           std::string& error);

/// The --help text: every flag the reader knows, with its value and what it does.
std::string UsageText();

}  // namespace app
