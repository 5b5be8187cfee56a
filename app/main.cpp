// The one place that wires engine, backend, content and game together from the command line.
#include <SDL.h>

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "Bot.h"
#include "CommandLine.h"
#include "DataPaths.h"
#include "FontLookup.h"
#include "Language.h"
#include "backends/headless/HeadlessBackend.h"
#include "backends/sdl/SdlBackend.h"
#include "content/AppIcon.h"
#include "content/Content.h"
#include "engine/AdConfig.h"
#include "engine/Engine.h"

namespace {

constexpr int EXIT_CANNOT_START = 1;
constexpr int EXIT_WRITE_FAILED = 1;
constexpr int EXIT_BAD_USAGE = 2;
// Large enough for a dock on a high-density screen; the desktop scales it down.
constexpr int WINDOW_ICON_PIXELS = 128;

// The per-user data directory, as the platform names it; empty when SDL cannot tell.
std::string DefaultPrefsPath() {
  char* dir = SDL_GetPrefPath("Mathdrift", "mathdrift");
  if (dir == nullptr) return "";
  std::string path = std::string(dir) + "prefs.sqlite3";
  SDL_free(dir);
  return path;
}

// Writes the last frame as a PNG at `path`. The image library reports success even when the
// target takes none of it (a full disk, /dev/full), so the picture is made in a file of our own
// first and then copied to the target, with every write and the close checked.
bool SaveScreenshot(engine::Engine& engine, engine::Renderer* renderer, const std::string& path,
                    std::string& error) {
  if (renderer == nullptr || !engine.RedrawForCapture()) {
    error = "nothing was drawn";
    return false;
  }
  std::error_code ec;
  std::string scratch =
      (std::filesystem::temp_directory_path(ec) / "mathdrift-shot-XXXXXX").string();
  const int fd = ec ? -1 : mkstemp(scratch.data());
  if (fd < 0) {
    error =
        "cannot make a scratch file: " + std::error_code(errno, std::generic_category()).message();
    return false;
  }
  close(fd);
  std::string png;
  const bool drawn = renderer->SaveScreenshot(scratch, error);
  if (drawn) {
    std::ifstream in(scratch, std::ios::binary);
    png.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::filesystem::remove(scratch, ec);
  if (!drawn) return false;
  if (png.empty()) {
    error = "the picture came out empty";
    return false;
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (out) {
    errno = 0;
    out.write(png.data(), static_cast<std::streamsize>(png.size()));
    out.flush();
    if (out) out.close();
  }
  if (!out) {
    error = errno != 0 ? std::error_code(errno, std::generic_category()).message()
                       : std::string("the write failed");
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  const std::optional<app::RunOptions> parsed = app::ParseCommandLine(args, error);
  if (!parsed) {
    std::cerr << "mathdrift: " << error << '\n';
    return EXIT_BAD_USAGE;
  }
  const app::RunOptions& options = *parsed;
  if (options.help) {
    std::cout << app::UsageText();
    return 0;
  }

  const std::optional<std::filesystem::path> dataDir = app::FindDataDir(error);
  std::optional<app::LabelFont> font;
  if (dataDir) font = app::FindLabelFont(error);
  if (!font) {
    std::cerr << "mathdrift: " << error << '\n';
    return EXIT_CANNOT_START;
  }

  std::unique_ptr<engine::Backend> backend;
  backends::HeadlessBackend* headless = nullptr;
  const std::uint32_t seed = options.seed.value_or(0);
  if (options.headless) {
    backends::HeadlessBackend::Options o;
    o.width = options.width;
    o.height = options.height;
    // Different seeds start the virtual clock apart, so the tick-seeded generators differ too.
    o.startTickMs = 1000 + (seed % 1000000u) * 1000u;
    o.renderForScreenshots = !options.screenshotPath.empty();
    o.fontPath = font->path;
    auto created = backends::HeadlessBackend::Create(o, error);
    if (!created) {
      std::cerr << "mathdrift: " << error << '\n';
      return EXIT_CANNOT_START;
    }
    headless = created.get();
    backend = std::move(created);
    if (!options.inputPath.empty()) {
      // A directory opens as a stream that reads nothing: it would pass for an empty script.
      std::error_code ec;
      if (std::filesystem::is_directory(options.inputPath, ec)) {
        std::cerr << "mathdrift: the input file " << options.inputPath << " is a directory\n";
        return EXIT_CANNOT_START;
      }
      std::ifstream in(options.inputPath);
      if (!in) {
        std::cerr << "mathdrift: cannot read the input file " << options.inputPath << '\n';
        return EXIT_CANNOT_START;
      }
      if (!backends::ScriptedInput::ParseJsonLines(in, headless->Input(), error)) {
        std::cerr << "mathdrift: " << options.inputPath << ": " << error << '\n';
        return EXIT_CANNOT_START;
      }
      if (in.bad()) {
        std::cerr << "mathdrift: cannot read the input file " << options.inputPath << '\n';
        return EXIT_CANNOT_START;
      }
    }
  } else {
    backends::SdlBackend::Options o;
    o.width = options.width;
    o.height = options.height;
    o.fitToDisplay = !options.sizeGiven;
    o.fullscreen = options.fullscreen;
    o.renderer = options.renderer == "gpu"        ? backends::SdlBackend::RendererChoice::Gpu
                 : options.renderer == "software" ? backends::SdlBackend::RendererChoice::Software
                                                  : backends::SdlBackend::RendererChoice::Auto;
    o.fontPath = font->path;
    o.icon = content::DrawAppIcon(WINDOW_ICON_PIXELS);
    auto created = backends::SdlBackend::Create(o, error);
    if (!created) {
      std::cerr << "mathdrift: " << error << '\n';
      return EXIT_CANNOT_START;
    }
    if (const std::string& notice = created->Audio().Notice(); !notice.empty()) {
      std::cerr << "mathdrift: " << notice << '\n';
    }
    backend = std::move(created);
  }

  engine::EngineConfig config;
  config.prefsPath = options.prefsPath.empty() ? DefaultPrefsPath() : options.prefsPath;
  config.seed = seed;
  config.logToStderr = options.log;
  config.logEvents = options.eventsLog;
  config.safeLeft = options.safeArea[0];
  config.safeTop = options.safeArea[1];
  config.safeRight = options.safeArea[2];
  config.safeBottom = options.safeArea[3];
  config.adConfigPath = options.adsConfigPath.empty() ? (*dataDir / engine::AD_CONFIG_FILE).string()
                                                      : options.adsConfigPath;
  config.warnings = &std::cerr;
  config.languages = app::PlayerLanguages(options.language);
  config.localeDir = (*dataDir / "locale").string();

  engine::Engine engine(*backend, config);
  if (!options.language.empty() && engine.GetTexts().Language() == "en" &&
      !engine::Translations::IsEnglish(options.language)) {
    std::cerr << "mathdrift: no texts in '" << options.language << "' here; showing English\n";
  }
  if (!options.eventsPath.empty() && !engine.Events().OpenFile(options.eventsPath)) {
    std::cerr << "mathdrift: cannot write the events file " << options.eventsPath << '\n';
    return EXIT_CANNOT_START;
  }
  content::InstallContent(engine);

  std::unique_ptr<app::Bot> bot;
  if (options.botAccuracy) {
    bot = std::make_unique<app::Bot>(
        engine, [&](const engine::PointerEvent& e) { backend->QueuePointer(e); },
        *options.botAccuracy, options.games, seed);
  }

  // Headless, nobody watches: only the picture asked for is drawn, once, at the end.
  if (headless) engine.SetDrawing(false);
  engine.StartScene("MainMenu");
  while (!engine.QuitRequested() && (options.frames == 0 || engine.FramesRun() < options.frames)) {
    if (bot) {
      if (bot->Done()) break;
      bot->BeforeFrame();
    }
    engine.RunFrame();
    // The file is flushed after every frame; a write it refused ends the run, as its events
    // are what the run is for.
    if (!engine.Events().FileError().empty()) break;
    backend->WaitForNextFrame(engine.GetApp().GetTargetFrameRate());
  }
  if (!engine.Events().Close()) {
    std::cerr << "mathdrift: cannot write the events file " << options.eventsPath << ": "
              << engine.Events().FileError() << '\n';
    return EXIT_WRITE_FAILED;
  }

  if (!options.screenshotPath.empty() &&
      !SaveScreenshot(engine, backend->GetRenderer(), options.screenshotPath, error)) {
    std::cerr << "mathdrift: cannot write the screenshot " << options.screenshotPath << ": "
              << error << '\n';
    return EXIT_WRITE_FAILED;
  }
  if (bot) std::cerr << "mathdrift: the bot finished " << bot->FinishedGames() << " game(s)\n";
  return 0;
}
