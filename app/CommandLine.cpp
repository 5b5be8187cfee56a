#include "CommandLine.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <locale>
#include <sstream>
#include <string_view>
#include <utility>

#include "core/Operations.h"
#include "host/Dates.h"

namespace app {

namespace {

// How a flag's value goes into the options; false when the text does not read as one.
using ReadValue = bool (*)(std::string_view text, RunOptions& options);
// What is wrong with a value that did not read, for a flag whose values can be wrong in more
// than one way: the player reads "--ops <fault>".
using ExplainFault = std::string (*)(std::string_view text);

// One flag, as the reader takes it and as --help shows it. A switch names the option it turns
// on; a flag with a value names how to read it and what a bad value lacks, which the player
// reads as "--frames needs <needs>, got '0'".
struct Flag {
  std::string_view names = {};  // "--frames", or "-h,--help": messages use the last
  std::string_view value = {};  // how --help calls the value ("N", "FILE"); empty for a switch
  std::string_view help = {};   // a '\n' starts a new line of it
  bool RunOptions::*on = nullptr;
  ReadValue read = nullptr;
  std::string_view needs = {};
  ExplainFault explain = nullptr;  // replaces "needs ..., got ..." when set
};

// A whole number in decimal digits from `least` up, which fits a T.
template <class T>
bool ReadWhole(std::string_view text, T least, T& out) {
  T value{};
  const char* end = text.data() + text.size();
  const auto [stop, fault] = std::from_chars(text.data(), end, value);
  if (fault != std::errc() || stop != end || value < least) return false;
  out = value;
  return true;
}

// A finite number written the C locale's way, whatever the system's locale is.
bool ReadNumber(std::string_view text, double& out) {
  std::istringstream in{std::string(text)};
  in.imbue(std::locale::classic());
  double value = 0;
  in >> std::noskipws >> value;
  if (in.fail() || in.peek() != std::char_traits<char>::eof() || !std::isfinite(value)) {
    return false;
  }
  out = value;
  return true;
}

// Splits `text` at `separator` into exactly N parts.
template <std::size_t N>
bool SplitInto(std::string_view text, char separator, std::array<std::string_view, N>& parts) {
  for (std::size_t i = 0; i + 1 < N; ++i) {
    const std::size_t at = text.find(separator);
    if (at == std::string_view::npos) return false;
    parts[i] = text.substr(0, at);
    text.remove_prefix(at + 1);
  }
  parts[N - 1] = text;
  return text.find(separator) == std::string_view::npos;
}

// A file name or path: any text that is not a flag.
template <std::string RunOptions::*field>
bool ReadText(std::string_view text, RunOptions& o) {
  o.*field = text;
  return true;
}

// A count above 0.
template <std::uint64_t RunOptions::*field>
bool ReadCount(std::string_view text, RunOptions& o) {
  return ReadWhole<std::uint64_t>(text, 1, o.*field);
}

bool ReadSeed(std::string_view text, RunOptions& o) {
  std::uint32_t seed = 0;
  if (!ReadWhole<std::uint32_t>(text, 0, seed)) return false;
  o.seed = seed;
  return true;
}

bool ReadProbability(std::string_view text, RunOptions& o) {
  double p = 0;
  if (!ReadNumber(text, p) || p < 0 || p > 1) return false;
  o.botAccuracy = p;
  return true;
}

// Four insets in pixels, none below 0: "0,88,0,34".
bool ReadInsets(std::string_view text, RunOptions& o) {
  std::array<std::string_view, 4> parts;
  std::array<double, 4> insets{};
  if (!SplitInto(text, ',', parts)) return false;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (!ReadNumber(parts[i], insets[i]) || insets[i] < 0) return false;
  }
  std::transform(insets.begin(), insets.end(), o.safeArea,
                 [](double inset) { return static_cast<float>(inset); });
  return true;
}

// "WIDTHxHEIGHT", each from 64 to 8192 pixels.
bool ReadSize(std::string_view text, RunOptions& o) {
  std::array<std::string_view, 2> parts;
  int width = 0;
  int height = 0;
  if (!SplitInto(text, 'x', parts) || !ReadWhole(parts[0], 64, width) || width > 8192 ||
      !ReadWhole(parts[1], 64, height) || height > 8192) {
    return false;
  }
  o.width = width;
  o.height = height;
  o.sizeGiven = true;
  return true;
}

// A language code as locales and browsers write them: letters, then perhaps a territory,
// codeset or modifier ("de", "pt_BR", "fr-CA", "sr@latin", "de_DE.UTF-8").
bool ReadLanguage(std::string_view text, RunOptions& o) {
  if (text.empty() || !std::isalpha(static_cast<unsigned char>(text[0]))) return false;
  const bool allowed = std::all_of(text.begin(), text.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.' ||
           c == '@';
  });
  if (allowed) o.language = text;
  return allowed;
}

bool ReadRenderer(std::string_view text, RunOptions& o) {
  using backends::RendererChoice;
  constexpr std::pair<std::string_view, RendererChoice> KINDS[] = {
      {"auto", RendererChoice::Auto},
      {"gpu", RendererChoice::Gpu},
      {"software", RendererChoice::Software}};
  for (const auto& [name, kind] : KINDS) {
    if (text == name) {
      o.renderer = kind;
      return true;
    }
  }
  return false;
}

bool ReadModeKind(std::string_view text, RunOptions& o) {
  if (std::find(host::MODE_NAMES.begin(), host::MODE_NAMES.end(), text) == host::MODE_NAMES.end()) {
    return false;
  }
  o.modeFlags.kind = text;
  return true;
}

bool ReadOperations(std::string_view text, RunOptions& o) {
  std::string fault;
  o.modeFlags.operations = core::ParseOperations(text, fault);
  return o.modeFlags.operations.has_value();
}

std::string ExplainOperations(std::string_view text) {
  std::string fault;
  core::ParseOperations(text, fault);
  return fault + " (of add, sub, mul, div, root)";
}

bool ReadLevel(std::string_view text, RunOptions& o) {
  int level = 0;
  if (!ReadWhole(text, 1, level) || level > 4) return false;
  o.modeFlags.level = level;
  return true;
}

bool ReadDate(std::string_view text, RunOptions& o) {
  o.date = host::ParseDate(text);
  return o.date.has_value();
}

// The game's kind from --mode and the flags that set up a practice or pick a day; false and
// `error` when one of them is given for a kind it does not fit.
bool SetMode(RunOptions& o, std::string& error) {
  const RunOptions::ModeFlags& m = o.modeFlags;
  const bool practice = m.kind == "practice";
  const std::pair<const char*, bool> practiceFlags[] = {{"--ops", m.operations.has_value()},
                                                        {"--level", m.level.has_value()},
                                                        {"--no-clock", o.noClock}};
  for (const auto& [flag, given] : practiceFlags) {
    if (given && !practice) {
      error = std::string(flag) + " sets up a practice game: give --mode practice as well";
      return false;
    }
  }
  if (o.date && m.kind != "daily") {
    error = "--date picks the daily challenge: give --mode daily as well";
    return false;
  }
  if (practice) {
    o.mode = host::GameMode::Practice(m.operations.value_or(host::OperationSet::All()),
                                      m.level.value_or(1), !o.noClock);
  } else if (m.kind == "daily") {
    // Today's challenge waits for the calendar, which the run reads once it has begun.
    o.mode = host::GameMode::Daily(o.date.value_or(host::CalendarDate{}));
  }
  return true;
}

// Every flag of the game, native and in the browser alike, in the order --help lists them.
// A new flag is one more entry here.
constexpr Flag FLAGS[] = {
    {.names = "-h,--help", .help = "this text", .on = &RunOptions::help},
    {.names = "--headless",
     .help = "run without a window: virtual clock, scripted input, no sound",
     .on = &RunOptions::headless},
    {.names = "--frames",
     .value = "N",
     .help = "stop after N frames",
     .read = ReadCount<&RunOptions::frames>,
     .needs = "a whole number of frames above 0"},
    {.names = "--input",
     .value = "FILE",
     .help = "replay pointer events (JSON lines: {\"frame\":120,\"down\":[270,480]},\n\"up\", "
             "\"move\"; screen pixels from the lower-left corner);\nneeds --headless",
     .read = ReadText<&RunOptions::inputPath>},
    {.names = "--events",
     .value = "FILE",
     .help = "write what happens as JSON lines",
     .read = ReadText<&RunOptions::eventsPath>},
    {.names = "--events-log",
     .help = "with --events: add every debug-log line as a \"log\" event",
     .on = &RunOptions::eventsLog},
    {.names = "--screenshot",
     .value = "FILE",
     .help = "write a PNG of the last frame",
     .read = ReadText<&RunOptions::screenshotPath>},
    {.names = "--prefs",
     .value = "PATH",
     .help = "the preferences database (default: the per-user data directory)",
     .read = ReadText<&RunOptions::prefsPath>},
    {.names = "--seed",
     .value = "N",
     .help = "seed the random numbers; with --headless a run repeats exactly",
     .read = ReadSeed,
     .needs = "a whole number from 0 to 4294967295"},
    {.names = "--log", .help = "write the debug log to stderr", .on = &RunOptions::log},
    {.names = "--safe-area",
     .value = "L,T,R,B",
     .help = "inset the safe area by these pixels, as a phone's notch does",
     .read = ReadInsets,
     .needs = "four insets in pixels, L,T,R,B (e.g. 0,88,0,34)"},
    {.names = "--size",
     .value = "WxH",
     .help = "window size in pixels (default: fit the display; headless 540x960)",
     .read = ReadSize,
     .needs = "WIDTHxHEIGHT in pixels (64 to 8192 each)"},
    {.names = "--fullscreen",
     .help = "start in fullscreen (F11 or Alt+Enter toggles it)",
     .on = &RunOptions::fullscreen},
    {.names = "--renderer",
     .value = "KIND",
     .help = "auto, gpu or software (default auto: the GPU unless its driver draws\non the CPU)",
     .read = ReadRenderer,
     .needs = "auto, gpu or software"},
    {.names = "--bot",
     .value = "P",
     .help = "play by itself, tapping the right answer with probability P",
     .read = ReadProbability,
     .needs = "the probability of a right answer, from 0 to 1"},
    {.names = "--games",
     .value = "N",
     .help = "with --bot: end the run after N finished games",
     .read = ReadCount<&RunOptions::games>,
     .needs = "a whole number of games above 0"},
    {.names = "--stats",
     .help = "at the end, print the time to the first frame, what is still live\n(objects, "
             "widgets, voices, mixer channels), the peak memory, the\nframe intervals and, in "
             "a window drawn on the CPU, the pixels a\nframe repainted and changed; --bot "
             "runs always print them",
     .on = &RunOptions::stats},
    {.names = "--ads-config",
     .value = "FILE",
     .help = "ad identifiers (default: the shipped config/ads.ini)",
     .read = ReadText<&RunOptions::adsConfigPath>},
    {.names = "--lang",
     .value = "CODE",
     .help = "show the game in this language (de, fr, pt_BR, ...); default:\nthe system's "
             "(LANGUAGE, LC_ALL, LC_MESSAGES, LANG), else English",
     .read = ReadLanguage,
     .needs = "a language code such as de, pt_BR or fr-CA"},
    {.names = "--mode",
     .value = "KIND",
     .help = "the kind of game the play buttons start: classic (the default),\npractice or daily",
     .read = ReadModeKind,
     .needs = "classic, practice or daily"},
    {.names = "--ops",
     .value = "LIST",
     .help = "with --mode practice: the operations dealt, of add,sub,mul,div,root\n(default: all)",
     .read = ReadOperations,
     .explain = ExplainOperations},
    {.names = "--level",
     .value = "N",
     .help = "with --mode practice: the level the game starts at, 1 to 4",
     .read = ReadLevel,
     .needs = "a level from 1 to 4"},
    {.names = "--no-clock",
     .help = "with --mode practice: no clock; the game ends with its finish button",
     .on = &RunOptions::noClock},
    {.names = "--date",
     .value = "YYYY-MM-DD",
     .help = "with --mode daily: the day whose challenge is played (default: today)",
     .read = ReadDate,
     .needs = "a date of the calendar as YYYY-MM-DD"},
    {.names = "--scene",
     .value = "NAME",
     .help = "start on this screen: MainMenu (the default), Game, GameOver2,\nReview, Progress, "
             "Practice, BestScore, OptionsMenu, Instructions,\nLoading",
     .read = ReadText<&RunOptions::scene>},
    {.names = "--export-history",
     .value = "FILE",
     .help = "write every finished game as CSV to FILE (- for standard output)\nand end",
     .read = ReadText<&RunOptions::exportHistoryPath>},
    {.names = "--reset-history",
     .help = "clear the history of finished games, and nothing else, and end",
     .on = &RunOptions::resetHistory},
};

constexpr std::string_view ABOUT =
    "Mathdrift: a target number is shown; tap the one drifting shape whose expression equals "
    "it\nbefore the minute runs out.\n";
constexpr std::string_view EXIT_CODES =
    "Exit codes: 0 done, 1 could not start or could not write a file (no display, an "
    "unreadable\ninput, a full disk), 2 bad flag or value.\n";
// Where --help starts a flag's description.
constexpr std::size_t HELP_COLUMN = 30;

// The name that messages give the flag: its long one.
std::string_view NameOf(const Flag& flag) {
  const std::size_t comma = flag.names.rfind(',');
  return comma == std::string_view::npos ? flag.names : flag.names.substr(comma + 1);
}

const Flag* Find(std::string_view arg) {
  for (const Flag& flag : FLAGS) {
    std::string_view names = flag.names;
    while (!names.empty()) {
      const std::size_t comma = std::min(names.find(','), names.size());
      if (names.substr(0, comma) == arg) return &flag;
      names.remove_prefix(std::min(comma + 1, names.size()));
    }
  }
  return nullptr;
}

// A flag's value is never a flag: "--events --log" forgot the file.
bool IsFlag(std::string_view arg) {
  return arg.substr(0, 2) == "--" || Find(arg) != nullptr;
}

// Reads the argument at `next`, and its value from the one after when it takes one; `next`
// moves past what was read.
bool ReadFlag(const std::vector<std::string>& args, std::size_t& next, RunOptions& options,
              std::string& error) {
  const std::string& given = args[next++];
  std::string_view arg = given;
  std::optional<std::string_view> text;  // --frames=5
  if (const std::size_t equals = arg.find('='); arg.substr(0, 2) == "--" && equals != arg.npos) {
    text = arg.substr(equals + 1);
    arg = arg.substr(0, equals);
  }
  const Flag* flag = Find(arg);
  if (flag == nullptr) {
    error = "The following argument was not expected: " + given + " (see --help)";
    return false;
  }
  const std::string name(NameOf(*flag));
  if (flag->on != nullptr) {
    if (text) {
      error = name + " takes no value";
      return false;
    }
    options.*(flag->on) = true;
    return true;
  }
  if (!text && next < args.size() && !IsFlag(args[next])) text = args[next++];
  if (!text || text->empty() || IsFlag(*text)) {
    error = name + " needs a value";
    return false;
  }
  if (!flag->read(*text, options)) {
    error = flag->explain != nullptr ? name + " " + flag->explain(*text)
                                     : name + " needs " + std::string(flag->needs) + ", got '" +
                                           std::string(*text) + "'";
    return false;
  }
  return true;
}

}  // namespace

std::optional<RunOptions> ParseCommandLine(const std::vector<std::string>& args,
                                           std::string& error) {
  RunOptions options;
  // A flag given twice takes its last value; every one is checked, so that a run asked for
  // help still has its other flags checked.
  for (std::size_t next = 0; next < args.size();) {
    if (!ReadFlag(args, next, options, error)) return std::nullopt;
  }

  if (!SetMode(options, error)) return std::nullopt;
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
  std::string usage(ABOUT);
  usage += "Usage: mathdrift [OPTIONS]\n\nOptions:\n";
  for (const Flag& flag : FLAGS) {
    std::string left = "  " + std::string(flag.names);
    if (!flag.value.empty()) left += " " + std::string(flag.value);
    left.resize(std::max(HELP_COLUMN, left.size() + 1), ' ');
    usage += left;
    for (const char c : flag.help) {
      usage += c;
      if (c == '\n') usage.append(HELP_COLUMN, ' ');
    }
    usage += '\n';
  }
  usage += '\n';
  usage += EXIT_CODES;
  return usage;
}

}  // namespace app
