#include "CommandLine.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <functional>
#include <memory>
#include <type_traits>

#include "core/Operations.h"
#include "host/Dates.h"

namespace app {

namespace {

// A fault found by a check reads after the flag's name: "--frames needs …, got '0'".
constexpr const char* NEEDS_A_VALUE = "needs a value";

// Passes a value that reads as a T for which `ok` holds; otherwise says what the flag needs.
template <class T>
CLI::Validator Needs(const std::string& what, std::function<bool(const T&)> ok) {
  return CLI::Validator(
      [what, ok](std::string& text) -> std::string {
        T value{};
        // The conversion would take "-3" for the unsigned number it wraps round to.
        const bool negative = std::is_unsigned_v<T> && text.rfind('-', 0) == 0;
        if (!negative && CLI::detail::lexical_cast(text, value) && ok(value)) return {};
        return "needs " + what + ", got '" + text + "'";
      },
      "");
}

template <class T>
bool Any(const T&) {
  return true;
}

// A flag's value is never the next flag: "--events --log" forgot the file.
const CLI::Validator NOT_A_FLAG(
    [](std::string& text) -> std::string {
      return text.rfind("--", 0) == 0 ? NEEDS_A_VALUE : std::string();
    },
    "");

// Four insets in pixels, none below 0: "0,88,0,34".
bool ReadInsets(const std::string& text, std::array<float, 4>& out) {
  const std::vector<std::string> parts = CLI::detail::split(text, ',');
  if (parts.size() != out.size()) return false;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    double value = 0;
    if (!CLI::detail::lexical_cast(parts[i], value) || !std::isfinite(value) || value < 0) {
      return false;
    }
    out[i] = static_cast<float>(value);
  }
  return true;
}

// "WIDTHxHEIGHT", each from 64 to 8192 pixels.
bool ReadSize(const std::string& text, std::array<int, 2>& out) {
  const std::vector<std::string> parts = CLI::detail::split(text, 'x');
  if (parts.size() != out.size()) return false;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (!CLI::detail::lexical_cast(parts[i], out[i]) || out[i] < 64 || out[i] > 8192) return false;
  }
  return true;
}

// A language code as locales and browsers write them: letters, then perhaps a territory,
// codeset or modifier ("de", "pt_BR", "fr-CA", "sr@latin", "de_DE.UTF-8").
bool IsLanguageCode(const std::string& text) {
  if (text.empty() || !std::isalpha(static_cast<unsigned char>(text[0]))) return false;
  return std::all_of(text.begin(), text.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.' ||
           c == '@';
  });
}

bool IsModeName(const std::string& text) {
  return std::find(host::MODE_NAMES.begin(), host::MODE_NAMES.end(), text) !=
         host::MODE_NAMES.end();
}

// What the flags write into besides RunOptions: the texts that become insets, a size, a mode,
// or the optional values.
struct Texts {
  std::string safeArea;
  std::string size;
  std::uint32_t seed = 0;
  double bot = 0;
  std::string mode = "classic";
  std::string operations;
  int level = 1;
  bool noClock = false;
  std::string date;
};

// The command line, defined once for reading and for --help.
std::unique_ptr<CLI::App> Define(RunOptions& o, Texts& t) {
  auto cli = std::make_unique<CLI::App>(
      "Mathdrift: a target number is shown; tap the one drifting shape whose expression "
      "equals it\nbefore the minute runs out.",
      "mathdrift");
  // A flag given twice takes its last value.
  cli->option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  // Read like any other flag, so that a run asked for help still has its other flags checked.
  cli->set_help_flag();
  cli->add_flag("-h,--help", o.help, "this text");
  cli->footer(
      "Exit codes: 0 done, 1 could not start or could not write a file (no display, an "
      "unreadable\ninput, a full disk), 2 bad flag or value.");

  auto value = [&cli](const std::string& name, auto& target, const std::string& type,
                      const std::string& description) {
    return cli->add_option(name, target, description)->type_name(type)->check(NOT_A_FLAG);
  };
  cli->add_flag("--headless", o.headless,
                "run without a window: virtual clock, scripted input, no sound");
  value("--frames", o.frames, "N", "stop after N frames")
      ->check(Needs<std::uint64_t>("a whole number of frames above 0",
                                   [](std::uint64_t n) { return n > 0; }));
  value("--input", o.inputPath, "FILE",
        "replay pointer events (JSON lines: {\"frame\":120,\"down\":[270,480]},\n\"up\", "
        "\"move\"; screen pixels from the lower-left corner);\nneeds --headless");
  value("--events", o.eventsPath, "FILE", "write what happens as JSON lines");
  cli->add_flag("--events-log", o.eventsLog,
                "with --events: add every debug-log line as a \"log\" event");
  value("--screenshot", o.screenshotPath, "FILE", "write a PNG of the last frame");
  value("--prefs", o.prefsPath, "PATH",
        "the preferences database (default: the per-user data directory)");
  value("--seed", t.seed, "N", "seed the random numbers; with --headless a run repeats exactly")
      ->check(Needs<std::uint32_t>("a whole number from 0 to 4294967295", Any<std::uint32_t>));
  cli->add_flag("--log", o.log, "write the debug log to stderr");
  value("--safe-area", t.safeArea, "L,T,R,B",
        "inset the safe area by these pixels, as a phone's notch does")
      ->check(Needs<std::string>("four insets in pixels, L,T,R,B (e.g. 0,88,0,34)",
                                 [](const std::string& text) {
                                   std::array<float, 4> insets{};
                                   return ReadInsets(text, insets);
                                 }));
  value("--size", t.size, "WxH",
        "window size in pixels (default: fit the display; headless 540x960)")
      ->check(Needs<std::string>("WIDTHxHEIGHT in pixels (64 to 8192 each)",
                                 [](const std::string& text) {
                                   std::array<int, 2> size{};
                                   return ReadSize(text, size);
                                 }));
  cli->add_flag("--fullscreen", o.fullscreen, "start in fullscreen (F11 or Alt+Enter toggles it)");
  value("--renderer", o.renderer, "KIND",
        "auto, gpu or software (default auto: the GPU unless its driver draws\non the CPU)")
      ->check(Needs<std::string>("auto, gpu or software", [](const std::string& kind) {
        return kind == "auto" || kind == "gpu" || kind == "software";
      }));
  value("--bot", t.bot, "P", "play by itself, tapping the right answer with probability P")
      ->check(Needs<double>("the probability of a right answer, from 0 to 1",
                            [](double p) { return p >= 0 && p <= 1; }));
  value("--games", o.games, "N", "with --bot: end the run after N finished games")
      ->check(Needs<std::uint64_t>("a whole number of games above 0",
                                   [](std::uint64_t n) { return n > 0; }));
  cli->add_flag("--stats", o.stats,
                "at the end, print the time to the first frame, what is still live\n(objects, "
                "widgets, voices, mixer channels), the peak memory, the frame\nintervals and, in "
                "a window drawn on the CPU, the pixels a frame repainted\nand changed; --bot "
                "runs always print them");
  value("--ads-config", o.adsConfigPath, "FILE",
        "ad identifiers (default: the shipped config/ads.ini)");
  value("--lang", o.language, "CODE",
        "show the game in this language (de, fr, pt_BR, ...); default:\nthe system's "
        "(LANGUAGE, LC_ALL, LC_MESSAGES, LANG), else English")
      ->check(Needs<std::string>("a language code such as de, pt_BR or fr-CA", IsLanguageCode));
  value("--mode", t.mode, "KIND",
        "the kind of game the play buttons start: classic (the default), practice\nor daily")
      ->check(Needs<std::string>("classic, practice or daily", IsModeName));
  value("--ops", t.operations, "LIST",
        "with --mode practice: the operations dealt, of add,sub,mul,div,root\n(default: all)")
      ->check(CLI::Validator(
          [](std::string& text) -> std::string {
            std::string fault;
            return core::ParseOperations(text, fault) ? std::string()
                                                      : fault + " (of add, sub, mul, div, root)";
          },
          ""));
  value("--level", t.level, "N", "with --mode practice: the level the game starts at, 1 to 4")
      ->check(
          Needs<int>("a level from 1 to 4", [](int level) { return level >= 1 && level <= 4; }));
  cli->add_flag("--no-clock", t.noClock,
                "with --mode practice: no clock; the game ends with its finish button");
  value("--date", t.date, "YYYY-MM-DD",
        "with --mode daily: the day whose challenge is played (default: today)")
      ->check(Needs<std::string>(
          "a date of the calendar as YYYY-MM-DD",
          [](const std::string& text) { return host::ParseDate(text).has_value(); }));
  value("--scene", o.scene, "NAME",
        "start on this screen: MainMenu (the default), Game, GameOver2, Review,\nProgress, "
        "Practice, BestScore, OptionsMenu, Instructions, Loading");
  value("--export-history", o.exportHistoryPath, "FILE",
        "write every finished game as CSV to FILE (- for standard output) and end");
  cli->add_flag("--reset-history", o.resetHistory,
                "clear the history of finished games, and nothing else, and end");
  return cli;
}

// The one line the player reads: the flag's name, then what is wrong with it.
std::string Explain(const CLI::ParseError& e) {
  const std::string what = e.what();
  // These read "--frames: 1 required N missing" and "--frames: <the check's fault>".
  const std::size_t colon = what.find(": ");
  if (colon != std::string::npos) {
    const std::string name = what.substr(0, colon);
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&e) != nullptr) {
      return name + " " + NEEDS_A_VALUE;
    }
    if (dynamic_cast<const CLI::ValidationError*>(&e) != nullptr) {
      return name + " " + what.substr(colon + 2);
    }
  }
  if (dynamic_cast<const CLI::ExtrasError*>(&e) != nullptr) return what + " (see --help)";
  return what;
}

}  // namespace

std::optional<RunOptions> ParseCommandLine(const std::vector<std::string>& args,
                                           std::string& error) {
  RunOptions options;
  Texts texts;
  const std::unique_ptr<CLI::App> cli = Define(options, texts);
  try {
    // CLI11 takes the arguments last first.
    cli->parse(std::vector<std::string>(args.rbegin(), args.rend()));
  } catch (const CLI::ParseError& e) {
    error = Explain(e);
    return std::nullopt;
  }
  if (cli->count("--seed") > 0) options.seed = texts.seed;
  if (cli->count("--bot") > 0) options.botAccuracy = texts.bot;
  const bool practice = texts.mode == "practice";
  for (const char* flag : {"--ops", "--level", "--no-clock"}) {
    if (cli->count(flag) > 0 && !practice) {
      error = std::string(flag) + " sets up a practice game: give --mode practice as well";
      return std::nullopt;
    }
  }
  if (cli->count("--date") > 0 && texts.mode != "daily") {
    error = "--date picks the daily challenge: give --mode daily as well";
    return std::nullopt;
  }
  if (practice) {
    std::string fault;
    const host::OperationSet operations =
        texts.operations.empty() ? host::OperationSet::All()
                                 : core::ParseOperations(texts.operations, fault).value();
    options.mode = host::GameMode::Practice(operations, texts.level, !texts.noClock);
  }
  if (cli->count("--date") > 0) options.date = host::ParseDate(texts.date);
  if (texts.mode == "daily") {
    // Today's challenge waits for the calendar, which the run reads once it has begun.
    options.mode = host::GameMode::Daily(options.date.value_or(host::CalendarDate{}));
  }
  if (cli->count("--safe-area") > 0) {
    std::array<float, 4> insets{};
    ReadInsets(texts.safeArea, insets);
    std::copy(insets.begin(), insets.end(), options.safeArea);
  }
  if (cli->count("--size") > 0) {
    std::array<int, 2> size{};
    ReadSize(texts.size, size);
    options.width = size[0];
    options.height = size[1];
    options.sizeGiven = true;
  }

  if (options.eventsLog && options.eventsPath.empty()) {
    error = "--events-log adds the debug log to the events file: give --events FILE as well";
    return std::nullopt;
  }
  if (options.games != 0 && !options.botAccuracy) {
    error = "--games counts the bot's games: give --bot P as well";
    return std::nullopt;
  }
  if (!options.inputPath.empty() && !options.headless) {
    error = "--input replays pointer events in a headless run: add --headless";
    return std::nullopt;
  }
  const float* s = options.safeArea;
  if (s[0] + s[2] >= static_cast<float>(options.width) ||
      s[1] + s[3] >= static_cast<float>(options.height)) {
    error = "--safe-area insets leave no screen to play on";
    return std::nullopt;
  }
  return options;
}

std::string UsageText() {
  RunOptions options;
  Texts texts;
  return Define(options, texts)->help();
}

}  // namespace app
