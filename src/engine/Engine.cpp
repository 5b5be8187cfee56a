#include "engine/Engine.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/SpriteDrawing.h"

namespace engine {

Engine::Engine(Backend& backend, EngineConfig config, EngineServices services)
    : backend_(backend),
      config_(std::move(config)),
      random_(config_.seed),
      clock_(backend),
      app_(backend, {config_.safeLeft, config_.safeTop, config_.safeRight, config_.safeBottom}),
      camera_(backend.ScreenSize().x, backend.ScreenSize().y,
              FittedOrthographicSize(config_, backend.ScreenSize())),
      physics_([this](host::ObjectId id) -> host::GameObject* {
        SceneObject* object = world_.Live(id);
        return object != nullptr && !object->dying ? object : nullptr;
      }),
      gui_(backend.GetTextMeasure()),
      sounds_(backend.GetAudio()),
      voices_(backend.GetAudio(),
              [this](const std::string& source, const char* op) {
                events_.Emit("sound", host::EventFields().Add("source", source).Add("op", op));
              }),
      calendar_(backend),
      texts_(std::move(services.texts)),
      scenes_(clock_, config_.asyncLoadSeconds),
      world_(*this, physics_, voices_) {
  log_.SetEcho(config_.logToStderr);
  if (config_.logEvents) {
    log_.SetObserver([this](std::string_view line) {
      if (events_.IsListening()) events_.Emit("log", host::EventFields().Add("text", line));
    });
  }

  sprites_.SetRenderer(backend_.GetRenderer());

  std::unique_ptr<SqlitePreferences> prefs = std::move(services.prefs);
  if (prefs == nullptr) {
    prefs = SqlitePreferences::Open(std::string(SqlitePreferences::MEMORY_PATH), nullptr);
  }
  prefs->SetWriteObserver([this](std::string_view key, const std::string& valueJson) {
    host::EventFields fields;
    AddNumberText(fields.Add("key", key), "value", valueJson);
    events_.Emit("pref", fields);
    if (config_.afterPrefsWrite) config_.afterPrefsWrite();
  });
  prefs->SetDebugLogHandler([this](std::string_view line) { log_.Write(line); });
  prefs_ = std::move(prefs);
  history_ = std::move(services.history);
  if (history_ == nullptr) {
    history_ = SqliteHistory::Open(std::string(SqlitePreferences::MEMORY_PATH), nullptr);
  }
  history_->SetSaveObserver([this] {
    if (config_.afterPrefsWrite) config_.afterPrefsWrite();
  });

  HouseAdsOptions adOptions;
  adOptions.loadDelaySeconds = config_.adLoadDelaySeconds;
  ads_ = std::make_unique<HouseAds>(std::move(services.adIdentifiers), adOptions);
  ads_->SetTexts(&texts_);
  // The backend outlives the engine, and with it its font metrics.
  ads_->SetTextMeasure(&backend_.GetTextMeasure());
  ads_->SetCallObserver([this](std::string_view op) {
    events_.Emit("ad", host::EventFields().Add("op", op).Add("screen", scenes_.ActiveSceneName()));
  });
}

float Engine::FittedOrthographicSize(const EngineConfig& config, host::Vec2 screen) {
  if (screen.x <= 0.0f || screen.y <= 0.0f) return config.orthographicSize;
  const float aspect = screen.x / screen.y;
  return aspect < config.designAspect ? config.orthographicSize * config.designAspect / aspect
                                      : config.orthographicSize;
}

Engine::~Engine() {
  // Scripts may reach services in their destructors; take the objects down first.
  world_.Clear();
  events_.Flush();
}

// ---------------------------------------------------------------------------------------------
// The frame

void Engine::RunFrame() {
  // One frame, on one thread, in this order:
  //  1. start the sounds that waited for their clips, then read input and freeze it for the
  //     frame (the ad overlay, then widgets, then onPress and the game's pointer, which see
  //     only the presses neither of the others took, then the platform's and the keys'
  //     onAppEvent);
  //  2. run the pending onBegins (objects made since the last phase);
  //  3. the fixed physics steps due by the accumulator at 50 a second (at most four a frame),
  //     each: every onPhysicsStep, the world's step, then onContact for contacts that began;
  //  4. every onFrame over a snapshot of the live scripts, then resume the step tasks;
  //  5. pending onBegins again, the label pass (onDrawGui), then drawing;
  //  6. end of frame: destroy requests, then the scene replacement that is due;
  // and after the frame the ad service delivers its events.
  events_.SetFrame(clock_.FrameCount());
  clock_.BeginFrame(app_.GetTargetFrameRate());
  if (clock_.LastIntervalMs() >= 0.0) {
    slow_.Add(clock_.LastIntervalMs(), lastFrameScene_, sceneFrames_, lastFrameEndedScene_);
  }
  if (std::exchange(lastFrameEndedScene_, false)) sceneFrames_ = 0;
  ++sceneFrames_;
  const host::Vec2 screen = backend_.ScreenSize();
  camera_.SetScreenSize(screen.x, screen.y);

  backend_.GetAudio().Update();
  ReadInput();
  world_.RunPendingBegins();
  RunPhysicsSteps();
  RunFrameHooks();
  world_.ResumeStepTasks();
  world_.RunPendingBegins();
  RunLabelPass();
  if (drawing_) Draw(true);
  world_.ApplyDestroyRequests(clock_.DeltaTime());
  if (lastFrameScene_ != scenes_.ActiveSceneName()) lastFrameScene_ = scenes_.ActiveSceneName();
  lastFrameEndedScene_ = ApplySceneLoads();

  ads_->Update(backend_.NowSeconds());
  // Whoever follows the events file live sees each frame as soon as it is done.
  events_.Flush();
  clock_.EndFrame();
}

bool Engine::StepFrame(const FrameLoopDef& loop) {
  if (app_.QuitRequested()) return false;
  if (loop.endFrame != 0 && clock_.FrameCount() >= loop.endFrame) return false;
  if (loop.beforeFrame && !loop.beforeFrame()) return false;
  RunFrame();
  return !loop.afterFrame || loop.afterFrame();
}

void Engine::RunLoop(const FrameLoopDef& loop) {
  while (StepFrame(loop)) backend_.WaitForNextFrame(app_.GetTargetFrameRate());
}

void Engine::RunFrames(std::uint64_t count) {
  if (count == 0) return;
  FrameLoopDef loop;
  loop.endFrame = clock_.FrameCount() + count;
  RunLoop(loop);
}

void Engine::ReadInput() {
  InputBatch batch = backend_.PollInput(clock_.FrameCount());
  if (batch.quitRequested) app_.Quit();
  pointer_.BeginFrame();
  const host::Vec2 screen = backend_.ScreenSize();
  for (const PointerEvent& event : batch.pointer) {
    pointer_.MoveTo(event.position);
    if (event.kind == PointerEvent::Kind::Down) {
      // The full-screen ad, a banner and the widgets lie above the game: a press one of them
      // takes is theirs down to its release, and neither onPress nor a script reading the
      // pointer sees it. A pause button over a drifting shape must not also answer the shape.
      if (ads_->HandlePointerDown(event.position, screen) || widgets_.HandlePointer(event)) {
        pointer_.PressTakenAbove();
        continue;
      }
      pointer_.Press();
    } else {
      widgets_.HandlePointer(event);
      if (event.kind == PointerEvent::Kind::Up) pointer_.Release();
    }
  }
  if (pointer_.WentDown()) PressObjectUnderPointer();
  for (host::AppEvent event : batch.app) DeliverAppEvent(event);
}

void Engine::PressObjectUnderPointer() {
  const host::Vec2 pointer = pointer_.Position();
  const host::Vec3 world = camera_.ScreenToWorld({pointer.x, pointer.y, 0});
  host::GameObject* hit = physics_.Raycast({world.x, world.y}, {0, 0}, 0);
  if (hit == nullptr) return;
  const host::ObjectId id = hit->Id();
  for (host::SceneBehaviour* script : hit->Scripts()) {
    if (world_.MayRun({id, script})) script->onPress();
  }
}

void Engine::DeliverAppEvent(host::AppEvent event) {
  // Nobody hears a hidden game: every scene's sound holds, whatever the scripts do about it.
  if (event == host::AppEvent::Hidden) backend_.GetAudio().SetSuspended(true);
  if (event == host::AppEvent::Shown) backend_.GetAudio().SetSuspended(false);
  for (const SceneWorld::ScriptRef& ref : world_.LiveScripts()) {
    if (world_.MayRun(ref)) ref.second->onAppEvent(event);
  }
}

void Engine::RunPhysicsSteps() {
  const int steps = clock_.TakeFixedSteps();
  for (int step = 0; step < steps; ++step) {
    for (const SceneWorld::ScriptRef& ref : world_.LiveScripts()) {
      if (world_.MayRun(ref)) ref.second->onPhysicsStep();
    }
    physics_.Step(FrameClock::FIXED_STEP);
    for (const auto& [a, b] : physics_.TakeBegunContacts()) {
      SceneObject* first = world_.Live(a);
      SceneObject* second = world_.Live(b);
      if (first == nullptr || second == nullptr || first->dying || second->dying) continue;
      const std::vector<host::SceneBehaviour*> firstScripts = first->Scripts();
      for (host::SceneBehaviour* script : firstScripts) {
        if (world_.MayRun({a, script}) && world_.Live(b) != nullptr) script->onContact(*second);
      }
      const std::vector<host::SceneBehaviour*> secondScripts = second->Scripts();
      for (host::SceneBehaviour* script : secondScripts) {
        if (world_.MayRun({b, script}) && world_.Live(a) != nullptr) script->onContact(*first);
      }
    }
  }
}

void Engine::RunFrameHooks() {
  for (const SceneWorld::ScriptRef& ref : world_.LiveScripts()) {
    if (world_.MayRun(ref)) ref.second->onFrame();
  }
}

void Engine::RunLabelPass() {
  gui_.BeginPass();
  for (const SceneWorld::ScriptRef& ref : world_.LiveScripts()) {
    if (world_.MayRun(ref)) ref.second->onDrawGui();
  }
  gui_.EndPass();
}

bool Engine::RedrawForCapture() {
  if (backend_.GetRenderer() == nullptr) return false;
  Draw(false);
  return true;
}

void Engine::Draw(bool present) {
  // Through the store, which makes each picture just before its first draw.
  Renderer* renderer = sprites_.Drawing();
  if (renderer == nullptr) return;
  const host::Vec2 screen = backend_.ScreenSize();
  renderer->SetBandColors(app_.BandTop(), app_.BandBottom());
  renderer->BeginFrame(app_.ClearColor());
  DrawObjectSprites(*renderer, world_.DrawList(), camera_, screen);

  widgets_.Draw(*renderer, backend_.GetTextMeasure(), screen.y);
  gui_.Draw(*renderer);
  ads_->Draw(*renderer, screen);
  if (present) renderer->EndFrame();
}

bool Engine::DrawAhead() {
  if (!drawing_) return false;
  if (sprites_.PrepareNext()) return true;
  Renderer* renderer = sprites_.Drawing();
  if (renderer == nullptr) return false;
  if (const SceneWorld::ForeseenSprite* next = world_.NextForeseen()) {
    if (PrepareObjectSprite(*renderer, next->sprite, next->scale, next->tint, next->turned,
                            camera_)) {
      world_.DropForeseen();
    }
    return true;
  }
  return widgets_.PrepareForeseen(*renderer, backend_.GetTextMeasure(), backend_.ScreenSize().y);
}

bool Engine::ApplySceneLoads() {
  const std::optional<SceneQueue::DueLoad> due = scenes_.TakeDue();
  if (!due) return false;
  ReplaceScene(due->name);
  if (due->done) due->done();
  return true;
}

void Engine::StartScene(std::string_view name) {
  ReplaceScene(name);
  lastFrameEndedScene_ = true;
}

void Engine::ReplaceScene(std::string_view name) {
  const host::SceneBuilder* build = scenes_.Find(name);
  if (build == nullptr) {
    log_.Write("No scene is registered as " + std::string(name));
    return;
  }
  // The ads go with the scene that asked for them, however it was left.
  ads_->ReleaseSceneAds();
  world_.RemoveSceneObjects();
  widgets_.Clear();
  gui_.BeginPass();
  gui_.EndPass();

  scenes_.SetActive(name);
  events_.Emit("scene", host::EventFields().Add("name", name));
  world_.Build([&] { (*build)(*this); });
}

}  // namespace engine
