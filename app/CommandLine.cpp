#include "CommandLine.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <sstream>

namespace app {

namespace {

template <class T>
bool ParseNumber(const std::string& text, T& out) {
  const char* begin = text.data();
  const char* end = begin + text.size();
  auto [ptr, ec] = std::from_chars(begin, end, out);
  return ec == std::errc() && ptr == end && !text.empty();
}

bool ParseDouble(const std::string& text, double& out) {
  if (text.empty()) return false;
  std::istringstream in(text);
  in >> out;
  return !in.fail() && in.eof() && std::isfinite(out);
}

bool ParseInsets(const std::string& text, float (&out)[4]) {
  std::istringstream in(text);
  std::string part;
  int n = 0;
  while (std::getline(in, part, ',')) {
    double value = 0;
    if (n >= 4 || !ParseDouble(part, value) || value < 0) return false;
    out[n++] = static_cast<float>(value);
  }
  return n == 4;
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

}  // namespace

std::optional<RunOptions> ParseCommandLine(const std::vector<std::string>& args,
                                           std::string& error) {
  RunOptions options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& flag = args[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) {
        error = flag + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string text;
    if (flag == "--headless") {
      options.headless = true;
    } else if (flag == "--help" || flag == "-h") {
      options.help = true;
    } else if (flag == "--log") {
      options.log = true;
    } else if (flag == "--frames") {
      if (!value(text)) return std::nullopt;
      if (!ParseNumber(text, options.frames) || options.frames == 0) {
        error = "--frames needs a whole number of frames above 0, got '" + text + "'";
        return std::nullopt;
      }
    } else if (flag == "--input") {
      if (!value(options.inputPath)) return std::nullopt;
    } else if (flag == "--events") {
      if (!value(options.eventsPath)) return std::nullopt;
    } else if (flag == "--events-log") {
      options.eventsLog = true;
    } else if (flag == "--screenshot") {
      if (!value(options.screenshotPath)) return std::nullopt;
    } else if (flag == "--prefs") {
      if (!value(options.prefsPath)) return std::nullopt;
    } else if (flag == "--ads-config") {
      if (!value(options.adsConfigPath)) return std::nullopt;
    } else if (flag == "--lang") {
      if (!value(options.language)) return std::nullopt;
      if (!IsLanguageCode(options.language)) {
        error = "--lang needs a language code such as de, pt_BR or fr-CA, got '" +
                options.language + "'";
        return std::nullopt;
      }
    } else if (flag == "--seed") {
      if (!value(text)) return std::nullopt;
      std::uint32_t seed = 0;
      if (!ParseNumber(text, seed)) {
        error = "--seed needs a whole number from 0 to 4294967295, got '" + text + "'";
        return std::nullopt;
      }
      options.seed = seed;
    } else if (flag == "--safe-area") {
      if (!value(text)) return std::nullopt;
      if (!ParseInsets(text, options.safeArea)) {
        error =
            "--safe-area needs four insets in pixels, L,T,R,B (e.g. 0,88,0,34), got '" + text + "'";
        return std::nullopt;
      }
    } else if (flag == "--bot") {
      if (!value(text)) return std::nullopt;
      double p = 0;
      if (!ParseDouble(text, p) || p < 0 || p > 1) {
        error = "--bot needs the probability of a right answer, from 0 to 1, got '" + text + "'";
        return std::nullopt;
      }
      options.botAccuracy = p;
    } else if (flag == "--games") {
      if (!value(text)) return std::nullopt;
      if (!ParseNumber(text, options.games) || options.games == 0) {
        error = "--games needs a whole number of games above 0, got '" + text + "'";
        return std::nullopt;
      }
    } else if (flag == "--size") {
      if (!value(text)) return std::nullopt;
      const std::size_t x = text.find('x');
      if (x == std::string::npos || !ParseNumber(text.substr(0, x), options.width) ||
          !ParseNumber(text.substr(x + 1), options.height) || options.width < 64 ||
          options.height < 64 || options.width > 8192 || options.height > 8192) {
        error = "--size needs WIDTHxHEIGHT in pixels (64 to 8192 each), got '" + text + "'";
        return std::nullopt;
      }
      options.sizeGiven = true;
    } else if (flag == "--fullscreen") {
      options.fullscreen = true;
    } else if (flag == "--renderer") {
      if (!value(options.renderer)) return std::nullopt;
      if (options.renderer != "auto" && options.renderer != "gpu" &&
          options.renderer != "software") {
        error = "--renderer needs auto, gpu or software, got '" + options.renderer + "'";
        return std::nullopt;
      }
    } else {
      error = "unknown flag '" + flag + "' (see --help)";
      return std::nullopt;
    }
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
  return "Usage: mathdrift [options]\n"
         "Mathdrift: tap the drifting shape whose sum equals the target before the minute runs "
         "out.\n"
         "\n"
         "  --headless           run without a window: virtual clock, scripted input, no sound\n"
         "  --frames N           stop after N frames\n"
         "  --input FILE         replay pointer events (JSON lines: "
         "{\"frame\":120,\"down\":[270,480]},\n"
         "                       \"up\", \"move\"; screen pixels from the lower-left corner); "
         "needs --headless\n"
         "  --events FILE        write what happens as JSON lines\n"
         "  --events-log         with --events: add every debug-log line as a \"log\" event\n"
         "  --screenshot FILE    write a PNG of the last frame\n"
         "  --prefs PATH         the preferences database (default: the per-user data directory)\n"
         "  --seed N             seed the random numbers; with --headless a run repeats exactly\n"
         "  --log                write the debug log to stderr\n"
         "  --safe-area L,T,R,B  inset the safe area by these pixels, as a phone's notch does\n"
         "  --size WxH           window size in pixels (default: fit the display; headless "
         "540x960)\n"
         "  --fullscreen         start in fullscreen (F11 or Alt+Enter toggles it)\n"
         "  --renderer KIND      auto, gpu or software (default auto: the GPU unless its driver "
         "draws on the CPU)\n"
         "  --bot P              play by itself, tapping the right answer with probability P\n"
         "  --games N            with --bot: end the run after N finished games\n"
         "  --ads-config FILE    ad identifiers (default: the shipped config/ads.ini)\n"
         "  --lang CODE          show the game in this language (de, fr, pt_BR, ...); default:\n"
         "                       the system's (LANGUAGE, LC_ALL, LC_MESSAGES, LANG), else English\n"
         "  --help               this text\n"
         "\n"
         "Exit codes: 0 done, 1 could not start or could not write a file (no display, an "
         "unreadable\n"
         "input, a full disk), 2 bad flag or value.\n";
}

}  // namespace app
