// The one place that wires engine, backend, content and game together from the command line.
#include <SDL.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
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
      std::ifstream in(options.inputPath);
      if (!in) {
        std::cerr << "mathdrift: cannot read the input file " << options.inputPath << '\n';
        return EXIT_CANNOT_START;
      }
      if (!backends::ScriptedInput::ParseJsonLines(in, headless->Input(), error)) {
        std::cerr << "mathdrift: " << options.inputPath << ": " << error << '\n';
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
    backend = std::move(created);
  }

  engine::EngineConfig config;
  config.prefsPath = options.prefsPath.empty() ? DefaultPrefsPath() : options.prefsPath;
  config.seed = seed;
  config.logToStderr = options.log;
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
    backend->WaitForNextFrame(engine.GetApp().GetTargetFrameRate());
  }
  engine.Events().Flush();

  if (!options.screenshotPath.empty()) {
    engine::Renderer* renderer = backend->GetRenderer();
    if (!engine.RedrawForCapture() || !renderer->SaveScreenshot(options.screenshotPath, error)) {
      std::cerr << "mathdrift: cannot write the screenshot " << options.screenshotPath << ": "
                << (renderer == nullptr ? "nothing was drawn" : error) << '\n';
      return EXIT_CANNOT_START;
    }
  }
  if (bot) std::cerr << "mathdrift: the bot finished " << bot->FinishedGames() << " game(s)\n";
  return 0;
}
