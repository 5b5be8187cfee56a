// The one place that wires engine, backend, content and game together from the command line.
#include <SDL.h>

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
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
#include "HistoryCsv.h"
#include "Language.h"
#include "RunReport.h"
#include "backends/headless/HeadlessBackend.h"
#include "backends/sdl/SdlBackend.h"
#include "content/AppIcon.h"
#include "content/Art.h"
#include "content/Content.h"
#include "engine/AdConfig.h"
#include "engine/Engine.h"
#include "engine/SqliteHistory.h"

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

// Writes `text` to `path`, or to standard output for "-", every write checked.
bool WriteText(const std::string& path, const std::string& text, std::string& error) {
  errno = 0;
  if (path == "-") {
    std::cout << text;
    std::cout.flush();
    if (std::cout) return true;
  } else {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out) {
      out.write(text.data(), static_cast<std::streamsize>(text.size()));
      out.flush();
      if (out) out.close();
    }
    if (out) return true;
  }
  error = errno != 0 ? std::error_code(errno, std::generic_category()).message()
                     : std::string("the write failed");
  return false;
}

// --export-history and --reset-history: the store is read, or its history cleared, and the run
// ends without a window. Returns the exit code.
int ManageHistory(const app::RunOptions& options) {
  const std::string store = options.prefsPath.empty() ? DefaultPrefsPath() : options.prefsPath;
  if (store.empty()) {
    std::cerr << "mathdrift: there is no per-user data folder to keep a history in; give "
                 "--prefs PATH\n";
    return EXIT_CANNOT_START;
  }
  std::string error;
  if (!options.exportHistoryPath.empty()) {
    std::vector<host::GameRecord> games;
    if (!engine::SqliteHistory::ReadAll(store, games, error)) {
      std::cerr << "mathdrift: " << error << '\n';
      return EXIT_CANNOT_START;
    }
    const std::string& path = options.exportHistoryPath;
    if (!WriteText(path, app::HistoryCsv(games), error)) {
      std::cerr << "mathdrift: cannot write the history to "
                << (path == "-" ? std::string("standard output") : path) << ": " << error << '\n';
      return EXIT_WRITE_FAILED;
    }
  }
  if (options.resetHistory && !engine::SqliteHistory::Clear(store, error)) {
    std::cerr << "mathdrift: " << error << '\n';
    return EXIT_WRITE_FAILED;
  }
  return 0;
}

// Everything a run holds from its start to its end. In a browser the frames run after main()
// has returned, so the run lives on the heap rather than in main's locals.
struct Run {
  std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
  /// A window's pictures, drawn on a thread of their own while the window opens.
  std::unique_ptr<content::ArtAhead> artAhead;
  double firstFrameSeconds = 0;  ///< From `started` to the end of the first frame.
  app::RunOptions options;
  std::unique_ptr<engine::Backend> backend;
  backends::HeadlessBackend* headless = nullptr;
  backends::SdlBackend* window = nullptr;
  std::unique_ptr<engine::Engine> engine;
  std::unique_ptr<app::Bot> bot;
  engine::FrameLoopDef loop;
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
    // The frame is on the screen; the slack before the next one draws a picture of the screens
    // to come, so that their first frames do not wait for them.
    if (run.window != nullptr) engine.DrawAhead();
    // The file is flushed after every frame.
    return engine.GetEvents().FileError().empty();
  };
  return loop;
}

// Reads the command line and sets the run up. Returns READY, or the exit code of a run that
// ends before its first frame.
int Start(Run& run, int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  const std::optional<app::RunOptions> parsed = app::ParseCommandLine(args, error);
  if (!parsed) {
    std::cerr << "mathdrift: " << error << '\n';
    return EXIT_BAD_USAGE;
  }
  run.options = *parsed;
  const app::RunOptions& options = run.options;
  if (options.help) {
    std::cout << app::UsageText();
    return 0;
  }
  if (!options.exportHistoryPath.empty() || options.resetHistory) return ManageHistory(options);
  const std::vector<std::string> scenes = content::SceneNames();
  if (!options.scene.empty() &&
      std::find(scenes.begin(), scenes.end(), options.scene) == scenes.end()) {
    std::string names;
    for (const std::string& name : scenes) names += (names.empty() ? "" : ", ") + name;
    std::cerr << "mathdrift: --scene needs one of " << names << ", got '" << options.scene << "'\n";
    return EXIT_BAD_USAGE;
  }

#ifndef __EMSCRIPTEN__
  // Opening the window takes a while, and the first frame waits for the menu's pictures.
  if (!options.headless) run.artAhead = std::make_unique<content::ArtAhead>();
#endif
  const std::optional<std::filesystem::path> dataDir = app::FindDataDir(error);
  std::optional<app::LabelFont> font;
  if (dataDir) font = app::FindLabelFont(error);
  if (!font) {
    std::cerr << "mathdrift: " << error << '\n';
    return EXIT_CANNOT_START;
  }

  const std::uint32_t seed = options.seed.value_or(0);
  if (options.headless) {
    backends::HeadlessBackend::Options o;
    o.width = options.width;
    o.height = options.height;
    // Different seeds start the virtual clock apart, so the tick-seeded generators differ too.
    o.startTickMs = 1000 + (seed % 1000000u) * 1000u;
    o.renderForScreenshots = !options.screenshotPath.empty();
    o.fontPath = font->path;
    // The one thing a headless run takes from the real world: the day it is played on, for
    // the dates of its games and today's daily challenge.
    o.localStart = engine::SystemLocalTime();
    auto created = backends::HeadlessBackend::Create(o, error);
    if (!created) {
      std::cerr << "mathdrift: " << error << '\n';
      return EXIT_CANNOT_START;
    }
    run.headless = created.get();
    run.backend = std::move(created);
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
      if (!backends::ScriptedInput::ParseJsonLines(in, run.headless->Input(), error)) {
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
    run.window = created.get();
    run.backend = std::move(created);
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
#ifdef __EMSCRIPTEN__
  config.afterPrefsWrite = app::SaveBrowserStorage;
#endif

  run.engine = std::make_unique<engine::Engine>(*run.backend, config);
  engine::Engine& engine = *run.engine;
  if (!options.language.empty() && engine.GetTexts().Language() == "en" &&
      !engine::Translations::IsEnglish(options.language)) {
    std::cerr << "mathdrift: no texts in '" << options.language << "' here; showing English\n";
  }
  if (!options.eventsPath.empty() && !engine.GetEvents().OpenFile(options.eventsPath)) {
    std::cerr << "mathdrift: cannot write the events file " << options.eventsPath << '\n';
    return EXIT_CANNOT_START;
  }
  content::ContentOptions contentOptions;
  contentOptions.playMode = options.mode;
  contentOptions.dailyDate = options.date;
  if (options.mode.kind == host::ModeKind::Daily && !options.date) {
    contentOptions.playMode.date = engine.GetCalendar().Now().date;
  }
  content::InstallContent(engine, contentOptions);

  if (options.botAccuracy) {
    engine::Backend* backend = run.backend.get();
    run.bot = std::make_unique<app::Bot>(
        engine, [backend](const engine::PointerEvent& e) { backend->QueuePointer(e); },
        *options.botAccuracy, options.games, seed);
  }

  // Headless, nobody watches: only the picture asked for is drawn, once, at the end.
  if (run.headless) engine.SetDrawing(false);
  run.loop = FrameLoopOf(run);
  if (options.scene.empty() || options.scene == "MainMenu") {
    engine.StartScene("MainMenu");
  } else {
    content::RegisterStartScene(engine, options.scene);
    engine.StartScene("Start");
  }
  return READY;
}

// What is left to do after the last frame. Returns the exit code.
int Finish(Run& run) {
  engine::Engine& engine = *run.engine;
  const app::RunOptions& options = run.options;
  if (!engine.GetEvents().Close()) {
    std::cerr << "mathdrift: cannot write the events file " << options.eventsPath << ": "
              << engine.GetEvents().FileError() << '\n';
    return EXIT_WRITE_FAILED;
  }

  std::string error;
  if (!options.screenshotPath.empty() &&
      !SaveScreenshot(engine, run.backend->GetRenderer(), options.screenshotPath, error)) {
    std::cerr << "mathdrift: cannot write the screenshot " << options.screenshotPath << ": "
              << error << '\n';
    return EXIT_WRITE_FAILED;
  }
  if (run.bot) {
    std::cerr << "mathdrift: the bot finished " << run.bot->FinishedGames() << " game(s)\n";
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
