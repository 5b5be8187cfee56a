// The one place that wires engine, backend, content and game together from the command line.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Bot.h"
#include "CheckedFiles.h"
#include "CommandLine.h"
#include "DataPaths.h"
#include "FontLookup.h"
#include "FreeMemory.h"
#include "HistoryCommands.h"
#include "Language.h"
#include "RunReport.h"
#include "backends/headless/HeadlessBackend.h"
#include "backends/sdl/SdlBackend.h"
#include "backends/sdl/SurfaceRenderer.h"
#include "content/AppIcon.h"
#include "content/Art.h"
#include "content/Content.h"
#include "core/SceneNames.h"
#include "engine/AdConfig.h"
#include "engine/Engine.h"
#include "engine/SqliteHistory.h"
#include "engine/SqlitePreferences.h"
#include "engine/Translations.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "web/Browser.h"
#endif

namespace {

constexpr int EXIT_CANNOT_START = 1;
constexpr int EXIT_WRITE_FAILED = 1;
constexpr int EXIT_BAD_USAGE = 2;
// Start returns this when the run is set up and its frames may begin.
constexpr int READY = -1;
// Large enough for a dock on a high-density screen; the desktop scales it down.
constexpr int WINDOW_ICON_PIXELS = 128;

// Everything a run holds from its start to its end. In a browser the frames run after main()
// has returned, so the run lives on the heap rather than in main's locals.
struct Run {
  std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
  /// A window's pictures, drawn on a thread of their own while the window opens, onto an easel
  /// that outlives both the drawing and the engine that shows them.
  std::unique_ptr<content::Easel> easel;
  std::unique_ptr<content::ArtAhead> artAhead;
  double firstFrameSeconds = 0;  ///< From `started` to the end of the first frame.
  app::RunOptions options;
  std::unique_ptr<engine::Backend> backend;
  backends::HeadlessBackend* headless = nullptr;
  backends::SdlBackend* window = nullptr;
  /// Where the player's stored values are kept; empty for memory only.
  std::string prefsPath;
  std::unique_ptr<engine::Engine> engine;
#ifdef __EMSCRIPTEN__
  /// Goes before the engine whose store it merges into.
  std::unique_ptr<app::StoreAcrossTabs> storeAcrossTabs;
#endif
  std::unique_ptr<app::Bot> bot;
  engine::FrameLoopDef loop;
  /// A window drawn on the CPU, with --stats: what its frames repainted and changed.
  backends::SurfaceRenderer* counted = nullptr;
  long long repaintedPixels = 0;
  long long changedPixels = 0;
  std::uint64_t paintedFrames = 0;
  app::ReturnWhenIdle returnMemory;
};

// What the run does around each of its frames, whoever drives them. The loop ends before a
// frame once the frames asked for have run or the bot is done, and after a frame whose events
// could not be written, as its events are what the run is for.
engine::FrameLoopDef FrameLoopOf(Run& run) {
  engine::FrameLoopDef loop;
  loop.endFrame = run.options.frames;
  if (app::Bot* bot = run.bot.get()) {
    loop.beforeFrame = [bot] {
      if (bot->Done()) return false;
      bot->BeforeFrame();
      return true;
    };
  }
  loop.afterFrame = [&run] {
    engine::Engine& engine = *run.engine;
    if (engine.FramesRun() == 1) {
      run.firstFrameSeconds =
          std::chrono::duration<double>(std::chrono::steady_clock::now() - run.started).count();
      if (run.artAhead) run.artAhead->FirstFrameShown();
    }
    if (run.counted != nullptr) {
      const backends::SurfaceRenderer::Repaint& repaint = run.counted->LastRepaint();
      run.repaintedPixels += repaint.pixels;
      run.changedPixels += repaint.changed;
      ++run.paintedFrames;
    }
    // The frame is on the screen; the slack before the next one draws a picture of the screens
    // to come, so that their first frames do not wait for them.
    if (run.window != nullptr) run.returnMemory.AfterSlack(engine.DrawAhead());
    // The file is flushed after every frame.
    return engine.GetEvents().FileError().empty();
  };
  return loop;
}

// Every line the program writes for the player starts with its name.
constexpr std::string_view MESSAGE_PREFIX = "mathdrift: ";

// Writes `message` for the player and gives back `exitCode`, for a run that ends before its
// first frame.
int ExitWith(const std::string& message, int exitCode) {
  std::cerr << MESSAGE_PREFIX << message << '\n';
  return exitCode;
}

// What the run needs from the machine before anything opens.
struct Resources {
  std::filesystem::path dataDir;
  app::LabelFont font;
};

std::optional<Resources> FindResources(std::string& error) {
  std::optional<std::filesystem::path> dataDir = app::FindDataDir(error);
  if (!dataDir) return std::nullopt;
  std::optional<app::LabelFont> font = app::FindLabelFont(error);
  if (!font) return std::nullopt;
  return Resources{std::move(*dataDir), std::move(*font)};
}

// READY, or the exit code of a run that ends with the command line: help or a bad flag.
int ReadCommandLine(Run& run, int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  const std::optional<app::RunOptions> parsed = app::ParseCommandLine(args, error);
  if (!parsed) return ExitWith(error, EXIT_BAD_USAGE);
  run.options = *parsed;
  const app::RunOptions& options = run.options;
  if (options.help) {
    std::cout << app::UsageText();
    return 0;
  }
  const std::vector<std::string> scenes = content::SceneNames();
  if (!options.scene.empty() &&
      std::find(scenes.begin(), scenes.end(), options.scene) == scenes.end()) {
    std::string names;
    for (const std::string& name : scenes) names += (names.empty() ? "" : ", ") + name;
    return ExitWith("--scene needs one of " + names + ", got '" + options.scene + "'",
                    EXIT_BAD_USAGE);
  }
  return READY;
}

// Where the player's stored values go; READY, or the exit code when something other than a
// file is there.
int ChoosePreferencesPath(Run& run) {
  std::string notice;
  std::string error;
  const std::optional<std::string> path =
      app::ChoosePrefsPath(run.options.prefsPath, notice, error);
  if (!notice.empty()) std::cerr << MESSAGE_PREFIX << notice << '\n';
  if (!path) return ExitWith(error, EXIT_CANNOT_START);
  run.prefsPath = *path;
  return READY;
}

int OpenHeadless(Run& run, const std::string& fontPath) {
  const app::RunOptions& options = run.options;
  backends::HeadlessBackend::Options o;
  o.width = options.width;
  o.height = options.height;
  // Different seeds start the virtual clock apart, so the tick-seeded generators differ too.
  o.startTickMs = 1000 + (options.seed.value_or(0) % 1000000u) * 1000u;
  o.renderForScreenshots = !options.screenshotPath.empty();
  o.fontPath = fontPath;
  // The one thing a headless run takes from the real world: the day it is played on, for the
  // dates of its games and today's daily challenge.
  o.localStart = engine::SystemLocalTime();
  std::string error;
  auto created = backends::HeadlessBackend::Create(o, error);
  if (!created) return ExitWith(error, EXIT_CANNOT_START);
  run.headless = created.get();
  run.backend = std::move(created);
  if (!options.inputPath.empty() &&
      !backends::ScriptedInput::ReadFile(options.inputPath, run.headless->Input(), error)) {
    return ExitWith(error, EXIT_CANNOT_START);
  }
  return READY;
}

int OpenWindow(Run& run, const std::string& fontPath) {
  const app::RunOptions& options = run.options;
  backends::SdlBackend::Options o;
  o.width = options.width;
  o.height = options.height;
  o.fitToDisplay = !options.sizeGiven;
  o.fullscreen = options.fullscreen;
  o.renderer = options.renderer;
  o.fontPath = fontPath;
  o.icon = content::DrawAppIcon(WINDOW_ICON_PIXELS);
  std::string error;
  auto created = backends::SdlBackend::Create(o, error);
  if (!created) return ExitWith(error, EXIT_CANNOT_START);
  if (const std::string& notice = created->Audio().Notice(); !notice.empty()) {
    std::cerr << MESSAGE_PREFIX << notice << '\n';
  }
  run.window = created.get();
  if (options.stats) {
    run.counted = dynamic_cast<backends::SurfaceRenderer*>(&created->WindowRenderer());
    if (run.counted != nullptr) run.counted->SetCountChanges(true);
  }
  run.backend = std::move(created);
  return READY;
}

engine::EngineConfig EngineConfigOf(const app::RunOptions& options) {
  engine::EngineConfig config;
  config.seed = options.seed.value_or(0);
  config.logToStderr = options.log;
  config.logEvents = options.eventsLog;
  config.safeLeft = options.safeArea[0];
  config.safeTop = options.safeArea[1];
  config.safeRight = options.safeArea[2];
  config.safeBottom = options.safeArea[3];
#ifdef __EMSCRIPTEN__
  config.afterPrefsWrite = app::SaveBrowserStorage;
#endif
  return config;
}

// The player's stored values, on their SQLite file; a file that cannot serve says so, and the
// run goes on with what it could read, or with defaults, in memory.
std::unique_ptr<engine::SqlitePreferences> OpenPreferences(const std::string& path) {
  std::string warning;
  auto prefs = engine::SqlitePreferences::Open(
      path.empty() ? std::string(engine::SqlitePreferences::MEMORY_PATH) : path, &warning);
  if (!warning.empty()) std::cerr << warning << '\n';
  return prefs;
}

// The finished games, on the preferences' file while they have one; where they had to live in
// memory, so does the history. A failed save is said on stderr.
std::unique_ptr<engine::SqliteHistory> OpenHistory(const std::string& path,
                                                   const engine::SqlitePreferences& prefs) {
  std::string warning;
  auto history = engine::SqliteHistory::Open(
      prefs.IsPersistent() ? path : std::string(engine::SqlitePreferences::MEMORY_PATH), &warning);
  if (!warning.empty()) std::cerr << warning << '\n';
  return history;
}

// A file that cannot serve turns the ads off, and the game plays on without them.
std::optional<host::AdIdentifiers> ReadAdIdentifiers(const app::RunOptions& options,
                                                     const std::filesystem::path& dataDir) {
  const std::string path = options.adsConfigPath.empty()
                               ? (dataDir / engine::AD_CONFIG_FILE).string()
                               : options.adsConfigPath;
  std::string error;
  std::optional<host::AdIdentifiers> identifiers =
      engine::LoadAdConfig(path, content::BANNER_SCREENS, error);
  if (!identifiers) std::cerr << MESSAGE_PREFIX << "ads are off: " << error << '\n';
  return identifiers;
}

engine::Translations LoadTexts(const app::RunOptions& options,
                               const std::filesystem::path& dataDir) {
  std::vector<std::string> warnings;
  engine::Translations texts(app::PlayerLanguages(options.language), (dataDir / "locale").string(),
                             std::string(content::TEXT_DOMAIN), warnings);
  for (const std::string& line : warnings) std::cerr << MESSAGE_PREFIX << line << '\n';
  if (!options.language.empty() && texts.Language() == "en" &&
      !engine::Translations::IsEnglish(app::LocaleName(options.language))) {
    std::cerr << MESSAGE_PREFIX << "no texts in '" << options.language
              << "' here; showing English\n";
  }
  return texts;
}

engine::EngineServices OpenServices(const Run& run, const std::filesystem::path& dataDir) {
  const app::RunOptions& options = run.options;
  engine::EngineServices services;
  services.prefs = OpenPreferences(run.prefsPath);
  services.history = OpenHistory(run.prefsPath, *services.prefs);
  services.adIdentifiers = ReadAdIdentifiers(options, dataDir);
  services.texts = LoadTexts(options, dataDir);
  return services;
}

// The game on the engine, and what plays it and watches it; READY or the exit code.
int StartGame(Run& run) {
  engine::Engine& engine = *run.engine;
  const app::RunOptions& options = run.options;
  if (!options.eventsPath.empty() && !engine.GetEvents().OpenFile(options.eventsPath)) {
    return ExitWith("cannot write the events file " + options.eventsPath, EXIT_CANNOT_START);
  }
  content::ContentOptions contentOptions;
  contentOptions.playMode = options.mode;
  contentOptions.dailyDate = options.date;
  if (options.mode.kind == host::ModeKind::Daily && !options.date) {
    contentOptions.playMode.date = engine.GetCalendar().Now().date;
  }
  content::InstallContent(engine, run.easel.get(), contentOptions);
  if (options.botAccuracy) {
    engine::Backend* backend = run.backend.get();
    run.bot = std::make_unique<app::Bot>(
        engine, [backend](const engine::PointerEvent& e) { backend->QueuePointer(e); },
        *options.botAccuracy, options.games, options.seed.value_or(0));
  }
  // Headless, nobody watches: only the picture asked for is drawn, once, at the end.
  if (run.headless) engine.SetDrawing(false);
  run.loop = FrameLoopOf(run);
  if (options.scene.empty() || options.scene == core::SceneNames::MAIN_MENU) {
    engine.StartScene(core::SceneNames::MAIN_MENU);
  } else {
    content::RegisterStartScene(engine, options.scene);
    engine.StartScene(core::SceneNames::START);
  }
  return READY;
}

// Sets the run up from its command line. Returns READY, or the exit code of a run that ends
// before its first frame.
int Start(Run& run, int argc, char** argv) {
  if (const int exitCode = ReadCommandLine(run, argc, argv); exitCode != READY) return exitCode;
  if (const int exitCode = ChoosePreferencesPath(run); exitCode != READY) return exitCode;
  const app::RunOptions& options = run.options;
  if (!options.exportHistoryPath.empty() || options.resetHistory) {
    std::string error;
    if (!app::ManageHistory(run.prefsPath, options, error)) {
      return ExitWith(error, EXIT_CANNOT_START);
    }
    return 0;
  }
#ifndef __EMSCRIPTEN__
  // Opening the window takes a while, and the first frame waits for the menu's pictures.
  if (!options.headless) {
    run.easel = std::make_unique<content::Easel>();
    run.artAhead = std::make_unique<content::ArtAhead>(*run.easel);
  }
#endif
  std::string error;
  const std::optional<Resources> resources = FindResources(error);
  if (!resources) return ExitWith(error, EXIT_CANNOT_START);
  const int opened = options.headless ? OpenHeadless(run, resources->font.path)
                                      : OpenWindow(run, resources->font.path);
  if (opened != READY) return opened;
  run.engine = std::make_unique<engine::Engine>(*run.backend, EngineConfigOf(options),
                                                OpenServices(run, resources->dataDir));
#ifdef __EMSCRIPTEN__
  if (!run.prefsPath.empty()) {
    run.storeAcrossTabs = std::make_unique<app::StoreAcrossTabs>(
        run.engine->GetPrefs(), run.engine->GetHistory(), run.prefsPath);
  }
#endif
  return StartGame(run);
}

// What is left to do after the last frame. Returns the exit code.
int Finish(Run& run) {
  engine::Engine& engine = *run.engine;
  const app::RunOptions& options = run.options;
  if (!engine.GetEvents().Close()) {
    std::cerr << MESSAGE_PREFIX << "cannot write the events file " << options.eventsPath << ": "
              << engine.GetEvents().FileError() << '\n';
    return EXIT_WRITE_FAILED;
  }

  std::string error;
  if (!options.screenshotPath.empty() &&
      !app::SaveScreenshot(engine, run.backend->GetRenderer(), options.screenshotPath, error)) {
    std::cerr << MESSAGE_PREFIX << "cannot write the screenshot " << options.screenshotPath << ": "
              << error << '\n';
    return EXIT_WRITE_FAILED;
  }
  if (run.bot) {
    std::cerr << MESSAGE_PREFIX << "the bot finished " << run.bot->FinishedGames() << " game(s)\n";
  }
  if (run.bot || options.stats) {
    app::RunReport report;
    report.firstFrameSeconds = run.firstFrameSeconds;
    report.objects = engine.Objects().size();
    report.widgets = engine.GetUi().Count();
    report.voices = engine.LiveVoices();
    report.banners = engine.GetAds().LiveBannerCount();
    if (run.headless) report.silentVoices = run.headless->Audio().KeptVoiceCount();
    if (run.window) {
      report.channelsInUse = run.window->Audio().ChannelsInUse();
      report.channelsAllocated = run.window->Audio().ChannelsAllocated();
    }
    report.peakKiB = app::PeakMemoryKiB();
    const engine::FrameIntervals& intervals = engine.Intervals();
    report.intervals = intervals.Count();
    report.over20Ms = intervals.Over(20.0);
    report.over25Ms = intervals.Over(25.0);
    report.p99Ms = intervals.Percentile(0.99);
    report.maxMs = intervals.Max();
    report.slowFrames = engine.Slow().Longest();
    if (run.counted != nullptr) {
      report.repaintedPixels = run.repaintedPixels;
      report.changedPixels = run.changedPixels;
      report.paintedFrames = run.paintedFrames;
    }
    std::cerr << app::DescribeRun(report);
  }
  return 0;
}

#ifdef __EMSCRIPTEN__
// The browser calls this once per display frame.
void BrowserFrame(void* arg) {
  Run& run = *static_cast<Run*>(arg);
  static bool firstFrame = true;
  if (run.engine->StepFrame(run.loop)) {
    if (firstFrame) app::ShowedFirstFrame();
    firstFrame = false;
    return;
  }
  emscripten_cancel_main_loop();
  app::LeavePage(Finish(run));
}
#endif

}  // namespace

int main(int argc, char** argv) {
  app::FixAllocatorBounds();
  auto run = std::make_unique<Run>();
  if (const int exitCode = Start(*run, argc, argv); exitCode != READY) return exitCode;
#ifdef __EMSCRIPTEN__
  // A page must give control back to the browser between frames, so there the browser runs
  // the loop, paced by the display; the run is never freed, as the page may stay open.
  if (!run->headless) {
    emscripten_set_main_loop_arg(BrowserFrame, run.release(), 0, true);
    return 0;
  }
#endif
  run->engine->RunLoop(run->loop);
  return Finish(*run);
}
