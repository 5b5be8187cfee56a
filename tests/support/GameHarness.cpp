/*
 * Builds the engine on the headless backend and drives it frame by frame for tests. The
 * constructor puts together services, backend and engine, in that dependency order, and throws
 * when the backend or the ad settings cannot be had. Each input helper queues one event for the
 * coming frame and then runs that frame, so a call returns with the event's frame already played.
 * Results are read back from the event lines captured since the last ClearEvents(), each a JSON
 * record that JsonValue() takes apart.
 */
#include "support/GameHarness.h"

#include <iostream>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "content/Content.h"
#include "core/Constants.h"
#include "core/SceneNames.h"
#include "engine/AdConfig.h"

namespace harness {
namespace {

// The services as the app makes them, from this build's files; any fault there is the test's.
engine::EngineServices ServicesFor(const HarnessOptions& options) {
  engine::EngineServices services;
  // An empty path leaves both preferences and history unset in the services.
  if (!options.prefsPath.empty()) {
    std::string warning;
    services.prefs = engine::SqlitePreferences::Open(options.prefsPath, &warning);
    if (!warning.empty()) std::cerr << warning << '\n';
    // History shares the preferences' file only while that one is persistent. When the preferences
    // fell back to memory, history goes to memory too, so a run never keeps one without the other.
    services.history = engine::SqliteHistory::Open(
        services.prefs->IsPersistent() ? options.prefsPath
                                       : std::string(engine::SqlitePreferences::MEMORY_PATH),
        &warning);
    if (!warning.empty()) std::cerr << warning << '\n';
    // The handler keeps this bare pointer, so a stream given in the options must outlive the
    // history.
    std::ostream* warnings = options.warnings != nullptr ? options.warnings : &std::cerr;
    services.history->SetWarningHandler(
        [warnings](const std::string& line) { *warnings << line << '\n'; });
  }
  if (options.adsOn) {
    std::string error;
    services.adIdentifiers =
        engine::LoadAdConfig(MATHDRIFT_SOURCE_DIR "/" + std::string(engine::AD_CONFIG_FILE),
                             content::BANNER_SCREENS, error);
    if (!services.adIdentifiers) throw std::runtime_error("ads: " + error);
  }
  // Unlike an ad fault, a translation warning is only printed and the harness still starts.
  std::vector<std::string> warnings;
  services.texts = engine::Translations(options.languages, MATHDRIFT_LOCALE_DIR,
                                        std::string(content::TEXT_DOMAIN), warnings);
  for (const std::string& line : warnings) std::cerr << line << '\n';
  return services;
}

}  // namespace

GameHarness::GameHarness(HarnessOptions options) {
  backends::HeadlessBackend::Options backendOptions;
  backendOptions.width = static_cast<int>(options.width);
  backendOptions.height = static_cast<int>(options.height);
  backendOptions.renderForScreenshots = options.render;
  backendOptions.fontPath = MATHDRIFT_FONT;
  backendOptions.startTickMs = options.startTickMs;
  std::string error;
  backend_ = backends::HeadlessBackend::Create(backendOptions, error);
  if (!backend_) throw std::runtime_error("headless backend: " + error);

  engine::EngineConfig config;
  config.seed = options.seed;
  config.asyncLoadSeconds = options.asyncLoadSeconds;
  config.adLoadDelaySeconds = options.adLoadDelaySeconds;
  engine_ = std::make_unique<engine::Engine>(*backend_, config, ServicesFor(options));
  // Capture goes on before any scene starts, so that Events() can report from the first one.
  engine_->GetEvents().SetCapture(true);
  if (options.installContent) content::InstallContent(*engine_, nullptr, options.content);
}

GameHarness::~GameHarness() {
  // The layout constants are process-wide; leave them as a fresh run finds them.
  core::Constants::screenWidth = 0.0f;
  core::Constants::screenHeight = 0.0f;
}

// Prepares what a scene other than the main menu relies on: the layout constants come first, so
// that both the players' scene and the wanted one find them set, then the persistent players, then
// the scene itself.
void GameHarness::StartLikeMainMenu(const std::string& scene) {
  const host::Rect safe = Host().GetApp().SafeArea();
  core::Constants::screenWidth = safe.width;
  core::Constants::screenHeight = safe.height;
  Host().GetScenes().RegisterScene("Harness.Players",
                                   [](host::Host& h) { content::AddPersistentPlayers(h); });
  engine_->StartScene("Harness.Players");
  // One frame for the players to begin in, with no wait after it: the scene starts at once.
  engine_->StepFrame({});
  engine_->StartScene(scene);
}

void GameHarness::StartScene(const std::string& scene) {
  engine_->StartScene(scene);
}

void GameHarness::Open(const std::string& scene, int frames) {
  if (scene == core::SceneNames::MAIN_MENU) {
    StartScene(scene);
  } else {
    StartLikeMainMenu(scene);
  }
  // Cleared after the start but before the frames, so Events() holds only what these frames emit;
  // with `frames` 0 it is empty.
  ClearEvents();
  RunFrames(frames);
}

void GameHarness::RunFrames(int frames) {
  // A negative count must not reach the cast: -1 would become 18446744073709551615 frames.
  if (frames > 0) engine_->RunFrames(static_cast<std::uint64_t>(frames));
}

bool GameHarness::RunUntilScene(const std::string& scene, int maxFrames) {
  if (maxFrames > 0) {
    engine::FrameLoopDef loop;
    loop.beforeFrame = [&] { return SceneName() != scene; };
    // The end is an absolute frame number: with 120 frames run and `maxFrames` 60 the loop ends at
    // 180.
    loop.endFrame = engine_->FramesRun() + static_cast<std::uint64_t>(maxFrames);
    engine_->RunLoop(loop);
  }
  // Asked again after the loop, so a scene reached in the very last frame counts; with `maxFrames`
  // 0 or less this only tells whether the scene is already on.
  return SceneName() == scene;
}

void GameHarness::Press(host::Vec2 p) {
  // FramesRun() is also the number of the coming frame: after 120 frames, 0 to 119 are done and
  // the event waits for 120. The pointer stays down until a Release().
  backend_->Input().Add(engine_->FramesRun(), {engine::PointerEvent::Kind::Down, p});
  RunFrames(1);
}

void GameHarness::Release(host::Vec2 p) {
  backend_->Input().Add(engine_->FramesRun(), {engine::PointerEvent::Kind::Up, p});
  RunFrames(1);
}

void GameHarness::Drag(host::Vec2 p) {
  backend_->Input().Add(engine_->FramesRun(), {engine::PointerEvent::Kind::Move, p});
  RunFrames(1);
}

// Takes two frames, since press and release each run their own.
void GameHarness::Tap(host::Vec2 p) {
  Press(p);
  Release(p);
}

void GameHarness::Send(host::AppEvent event) {
  backend_->Input().Add(engine_->FramesRun(), event);
  RunFrames(1);
}

void GameHarness::TapWorld(host::Vec3 world) {
  // Projected once, before the press: the release lands on the same screen point even if the
  // object or camera moves in between.
  const host::Vec3 s = engine_->GetCamera().WorldToScreen(world);
  Tap({s.x, s.y});
}

std::vector<std::string> GameHarness::Events(const std::string& type) const {
  std::vector<std::string> out;
  for (const std::string& line : engine_->GetEvents().Lines()) {
    // An empty type takes every line without parsing it; otherwise a line that is not valid JSON
    // throws.
    if (type.empty() || JsonValue(line, "type") == type) out.push_back(line);
  }
  return out;
}

std::vector<std::string> GameHarness::ScenesShown() const {
  std::vector<std::string> names;
  for (const std::string& line : Events("scene")) names.push_back(JsonValue(line, "name"));
  return names;
}

int GameHarness::SoundPlays(const std::string& source) const {
  int count = 0;
  for (const std::string& line : Events("sound")) {
    // Adds 1 only when both match, so other operations on the same source do not count.
    count += JsonValue(line, "source") == source && JsonValue(line, "op") == "play";
  }
  return count;
}

std::string GameHarness::LabelText(const std::string& widgetName) const {
  auto* label = dynamic_cast<host::Label*>(engine_->GetUi().Find(widgetName));
  // A missing widget and one that is not a label both end here, as the cast gives null for either.
  // The text "<no Score>" then shows in a failed comparison which name was sought.
  return label != nullptr ? label->GetText() : "<no " + widgetName + ">";
}

void GameHarness::ClearEvents() {
  engine_->GetEvents().ClearCaptured();
}

std::vector<std::string> GameHarness::LogLines() const {
  return engine_->GetLog().Lines();
}

bool GameHarness::SaveScreenshot(const std::string& path, std::string& error) {
  engine::Renderer* renderer = backend_->GetRenderer();
  // The null test must come first; the redraw then has to succeed before there is a picture to
  // save.
  if (renderer == nullptr || !engine_->RedrawForCapture()) {
    error = "the harness draws nothing without HarnessOptions::render";
    return false;
  }
  return renderer->SaveScreenshot(path, error);
}

// Throws instead of returning null, so callers can chain on the result.
host::GameObject& FindObject(host::Host& host, const std::string& name) {
  host::GameObject* object = host.GetWorld().Find(name);
  if (object == nullptr) throw std::runtime_error("no object named " + name);
  return *object;
}

host::Vec2 ScreenPointOf(host::Host& host, const std::string& objectName) {
  const host::Vec3 s =
      host.GetCamera().WorldToScreen(FindObject(host, objectName).GetTransform().GetPosition());
  return {s.x, s.y};
}

// Strings come back without quotes and other values as JSON text: 3 gives "3", true gives "true".
// A missing key gives "", just as an empty string does.
std::string JsonValue(const std::string& line, const std::string& key) {
  // Ordered, so that a list of records reads in the order it was written.
  const nlohmann::ordered_json event = nlohmann::ordered_json::parse(line);
  const auto member = event.find(key);
  if (member == event.end()) return "";
  return member->is_string() ? member->get<std::string>() : member->dump();
}

backends::SurfaceRenderer& GameHarness::Drawing() {
  auto* renderer = dynamic_cast<backends::SurfaceRenderer*>(backend_->GetRenderer());
  // Without a renderer the cast gives null as well, so this also throws when nothing is drawn.
  if (renderer == nullptr) throw std::runtime_error("the harness draws with another renderer");
  return *renderer;
}

}  // namespace harness
