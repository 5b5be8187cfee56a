#include "engine/Engine.h"

#include <algorithm>
#include <cmath>
#include <iostream>

#include "engine/AdConfig.h"
#include "engine/Angles.h"
#include "engine/SqlitePreferences.h"

namespace engine {

class Engine::Handle final : public host::LoadHandle {
 public:
  bool IsDone() const override { return done; }
  bool done = false;
};

Engine::Engine(Backend& backend, EngineConfig config)
    : backend_(backend),
      config_(std::move(config)),
      random_(config_.seed),
      camera_(backend.ScreenSize().x, backend.ScreenSize().y,
              FittedOrthographicSize(config_, backend.ScreenSize())),
      gui_(backend.GetTextMeasure()),
      sounds_(backend.GetAudio()) {
  std::ostream& warnings = config_.warnings != nullptr ? *config_.warnings : std::cerr;

  log_.SetEcho(config_.logToStderr);
  if (config_.logEvents) {
    log_.SetObserver([this](std::string_view line) {
      if (events_.IsListening()) events_.Emit("log", host::EventFields().Add("text", line));
    });
  }

  physics_ = std::make_unique<PhysicsWorld>([this](host::ObjectId id) -> host::GameObject* {
    SceneObject* object = Live(id);
    return object != nullptr && !object->dying ? object : nullptr;
  });
  sprites_.SetRenderer(backend_.GetRenderer());

  std::string warning;
  auto prefs = SqlitePreferences::Open(
      config_.prefsPath.empty() ? std::string(SqlitePreferences::MEMORY_PATH) : config_.prefsPath,
      &warning);
  if (!warning.empty()) warnings << warning << '\n';
  prefs->SetWriteObserver([this](std::string_view key, const std::string& valueJson) {
    events_.Emit("pref", host::EventFields().Add("key", key).AddJson("value", valueJson));
    if (config_.afterPrefsWrite) config_.afterPrefsWrite();
  });
  prefs->SetDebugLogHandler([this](std::string_view line) { log_.Write(line); });
  prefs_ = std::move(prefs);

  std::optional<host::AdIdentifiers> ids;
  if (!config_.adConfigPath.empty()) {
    std::string error;
    ids = LoadAdConfig(config_.adConfigPath, error);
    if (!ids) warnings << "mathdrift: ads are off: " << error << '\n';
  }
  HouseAdsOptions adOptions;
  adOptions.loadDelaySeconds = config_.adLoadDelaySeconds;
  ads_ = std::make_unique<HouseAds>(ids, adOptions);
  std::vector<std::string> textWarnings;
  texts_ = Translations(config_.languages, config_.localeDir, "mathdrift", textWarnings);
  for (const std::string& line : textWarnings) warnings << "mathdrift: " << line << '\n';
  ads_->SetTexts(&texts_);
  // The backend outlives the engine, and with it its font metrics.
  ads_->SetTextMeasure(&backend_.GetTextMeasure());
  ads_->SetCallObserver([this](std::string_view op) {
    events_.Emit("ad", host::EventFields().Add("op", op).Add("screen", activeScene_));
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
  objects_.clear();
  byId_.clear();
  events_.Flush();
}

// ---------------------------------------------------------------------------------------------
// The frame

void Engine::RunFrame() {
  // One frame, on one thread, in this order:
  //  1. read input and freeze it for the frame (the ad overlay, then widgets, then onPress and
  //     the game's pointer, which see only the presses neither of the others took, then the
  //     platform's and the keys' onAppEvent);
  //  2. run the pending onBegins (objects made since the last phase);
  //  3. the fixed physics steps due by the accumulator at 50 a second, each: every
  //     onPhysicsStep, the world's step, then onContact for contacts that began;
  //  4. every onFrame over a snapshot of the live scripts, then resume the step tasks;
  //  5. pending onBegins again, the label pass (onDrawGui), then drawing;
  //  6. end of frame: destroy requests, then the scene replacement that is due;
  // and after the frame the ad service delivers its events.
  events_.SetFrame(frame_);
  const double now = backend_.NowSeconds();
  if (firstFrame_) {
    deltaTime_ = 1.0f / static_cast<float>(targetFrameRate_);
    firstFrame_ = false;
  } else {
    deltaTime_ =
        static_cast<float>(std::clamp(now - lastFrameStart_, 0.0, double{MAX_FRAME_SECONDS}));
  }
  lastFrameStart_ = now;
  recentFrames_[recentNext_] = deltaTime_;
  recentNext_ = (recentNext_ + 1) % 8;
  recentCount_ = std::min(recentCount_ + 1, 8);
  float sum = 0;
  for (int i = 0; i < recentCount_; ++i) sum += recentFrames_[i];
  smoothDeltaTime_ = sum / static_cast<float>(recentCount_);
  const host::Vec2 screen = backend_.ScreenSize();
  camera_.SetScreenSize(screen.x, screen.y);

  ReadInput();
  RunPendingBegins();
  RunPhysicsSteps();
  RunFrameHooks();
  ResumeStepTasks();
  RunPendingBegins();
  RunLabelPass();
  if (drawing_) Draw(true);
  ApplyDestroyRequests();
  ApplySceneLoads();

  ads_->Update(backend_.NowSeconds());
  // Whoever follows the events file live sees each frame as soon as it is done.
  events_.Flush();
  ++frame_;
}

void Engine::Run(std::uint64_t maxFrames) {
  while (!quit_ && (maxFrames == 0 || frame_ < maxFrames)) {
    RunFrame();
    backend_.WaitForNextFrame(targetFrameRate_);
  }
  events_.Flush();
}

void Engine::ReadInput() {
  InputBatch batch = backend_.PollInput(frame_);
  if (batch.quitRequested) quit_ = true;
  pointerDown_ = false;
  pointerUp_ = false;
  const host::Vec2 screen = backend_.ScreenSize();
  for (const PointerEvent& event : batch.pointer) {
    pointerPosition_ = event.position;
    if (event.kind == PointerEvent::Kind::Down) {
      // The full-screen ad, a banner and the widgets lie above the game: a press one of them
      // takes is theirs down to its release, and neither onPress nor a script reading the
      // pointer sees it. A pause button over a drifting shape must not also answer the shape.
      if (ads_->HandlePointerDown(event.position, screen) || widgets_.HandlePointer(event)) {
        pointerDown_ = false;
        continue;
      }
      pointerDown_ = true;
      pointerHeld_ = true;
    } else {
      widgets_.HandlePointer(event);
      if (event.kind == PointerEvent::Kind::Up) {
        if (pointerHeld_) pointerUp_ = true;
        pointerHeld_ = false;
      }
    }
  }
  if (pointerDown_) PressObjectUnderPointer();
  for (host::AppEvent event : batch.app) DeliverAppEvent(event);
}

void Engine::PressObjectUnderPointer() {
  const host::Vec3 world = camera_.ScreenToWorld({pointerPosition_.x, pointerPosition_.y, 0});
  host::GameObject* hit = physics_->Raycast({world.x, world.y}, {0, 0}, 0);
  if (hit == nullptr) return;
  const host::ObjectId id = hit->Id();
  for (host::SceneBehaviour* script : hit->Scripts()) {
    if (MayRun({id, script})) script->onPress();
  }
}

void Engine::DeliverAppEvent(host::AppEvent event) {
  // Nobody hears a hidden game: every scene's sound holds, whatever the scripts do about it.
  if (event == host::AppEvent::Hidden) backend_.GetAudio().SetSuspended(true);
  if (event == host::AppEvent::Shown) backend_.GetAudio().SetSuspended(false);
  for (const ScriptRef& ref : LiveScripts()) {
    if (MayRun(ref)) ref.second->onAppEvent(event);
  }
}

void Engine::RunPendingBegins() {
  // onBegin may make further objects; those begin in the same pass.
  while (!pendingBegins_.empty()) {
    std::vector<PendingBegin> batch;
    batch.swap(pendingBegins_);
    for (const PendingBegin& pending : batch) {
      SceneObject* object = Live(pending.object);
      if (object == nullptr || object->dying) continue;
      object->MarkBegun(pending.script);
      pending.script->onBegin();
    }
  }
}

void Engine::RunPhysicsSteps() {
  physicsAccumulator_ += deltaTime_;
  int steps = 0;
  while (physicsAccumulator_ >= FIXED_STEP && steps < MAX_STEPS_PER_FRAME) {
    physicsAccumulator_ -= FIXED_STEP;
    ++steps;
    for (const ScriptRef& ref : LiveScripts()) {
      if (MayRun(ref)) ref.second->onPhysicsStep();
    }
    physics_->Step(FIXED_STEP);
    for (const auto& [a, b] : physics_->TakeBegunContacts()) {
      SceneObject* first = Live(a);
      SceneObject* second = Live(b);
      if (first == nullptr || second == nullptr || first->dying || second->dying) continue;
      const std::vector<host::SceneBehaviour*> firstScripts = first->Scripts();
      for (host::SceneBehaviour* script : firstScripts) {
        if (MayRun({a, script}) && Live(b) != nullptr) script->onContact(*second);
      }
      const std::vector<host::SceneBehaviour*> secondScripts = second->Scripts();
      for (host::SceneBehaviour* script : secondScripts) {
        if (MayRun({b, script}) && Live(a) != nullptr) script->onContact(*first);
      }
    }
  }
  // A stall must not snowball into ever more steps: drop what could not be caught up.
  if (steps == MAX_STEPS_PER_FRAME && physicsAccumulator_ > FIXED_STEP) {
    physicsAccumulator_ = FIXED_STEP;
  }
}

void Engine::RunFrameHooks() {
  for (const ScriptRef& ref : LiveScripts()) {
    if (MayRun(ref)) ref.second->onFrame();
  }
}

void Engine::ResumeStepTasks() {
  // Tasks started while others resume have run their first stretch already; they are resumed
  // from the next frame on, after the ones started before them.
  std::vector<RunningTask> running;
  running.swap(tasks_);
  std::vector<RunningTask> kept;
  for (RunningTask& task : running) {
    if (Exists(task.owner) && task.task->Resume()) kept.push_back(std::move(task));
  }
  for (RunningTask& task : tasks_) kept.push_back(std::move(task));
  tasks_ = std::move(kept);
}

void Engine::RunLabelPass() {
  gui_.BeginPass();
  for (const ScriptRef& ref : LiveScripts()) {
    if (MayRun(ref)) ref.second->onDrawGui();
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
  renderer->BeginFrame(clearColor_);

  std::vector<const SceneObject*> drawn;
  for (const auto& object : objects_) {
    const ObjectSpriteDrawer* drawer = object->Drawer();
    if (object->dying || drawer == nullptr || drawer->GetSprite() == nullptr) continue;
    drawn.push_back(object.get());
  }
  std::stable_sort(drawn.begin(), drawn.end(), [](const SceneObject* a, const SceneObject* b) {
    return a->Drawer()->Order() < b->Drawer()->Order();
  });
  const float ppu = camera_.PixelsPerUnit();
  std::vector<Vertex> quad(6);
  for (const SceneObject* object : drawn) {
    const ObjectSpriteDrawer* drawer = object->Drawer();
    const host::Vec2 size = drawer->GetSprite()->WorldSize();
    const host::Vec3 scale = object->Transform().GetLocalScale();
    const float hx = size.x * 0.5f * scale.x, hy = size.y * 0.5f * scale.y;
    const Rotation rotation = object->Transform().CurrentRotation();
    const host::Vec3 centre = object->Transform().GetPosition();
    const host::Color tint = drawer->GetColor();
    if (std::fabs(rotation.x) < 1e-6f && std::fabs(rotation.y) < 1e-6f) {
      // Turned in the screen's plane only: a stretched, turned blit.
      const host::Vec3 s = camera_.WorldToScreen(centre);
      const float w = 2.0f * hx * ppu, h = 2.0f * hy * ppu;
      const float counterClockwise =
          2.0f * std::atan2(rotation.z, rotation.w) * DEGREES_PER_RADIAN<float>;
      renderer->DrawSprite(drawer->GetSprite(), {s.x - w * 0.5f, screen.y - s.y - h * 0.5f, w, h},
                           -counterClockwise, tint);
      continue;
    }
    auto corner = [&](float lx, float ly, float u, float v) {
      const host::Vec3 r = rotation.Apply({lx, ly, 0});
      const host::Vec3 s = camera_.WorldToScreen({centre.x + r.x, centre.y + r.y, centre.z + r.z});
      return Vertex{s.x, screen.y - s.y, u, v, tint};
    };
    const Vertex tl = corner(-hx, hy, 0, 0), tr = corner(hx, hy, 1, 0);
    const Vertex br = corner(hx, -hy, 1, 1), bl = corner(-hx, -hy, 0, 1);
    quad = {tl, tr, br, tl, br, bl};
    renderer->DrawTriangles(drawer->GetSprite(), quad);
  }

  widgets_.Draw(*renderer, backend_.GetTextMeasure(), screen.y);
  gui_.Draw(*renderer);
  ads_->Draw(*renderer, screen);
  if (present) renderer->EndFrame();
}

void Engine::ApplyDestroyRequests() {
  std::vector<host::ObjectId> now;
  now.swap(destroyNow_);
  for (DelayedDestroy& later : destroyLater_) {
    later.secondsLeft -= deltaTime_;
    if (later.secondsLeft <= 0.0f) now.push_back(later.object);
  }
  std::erase_if(destroyLater_, [](const DelayedDestroy& d) { return d.secondsLeft <= 0.0f; });
  for (host::ObjectId id : now) RemoveObject(id);
}

void Engine::ApplySceneLoads() {
  if (!immediateLoads_.empty()) {
    // Only the last request of a frame matters: every load replaces the whole scene.
    const std::string name = immediateLoads_.back();
    immediateLoads_.clear();
    ReplaceScene(name);
    return;
  }
  if (asyncLoads_.empty()) return;
  AsyncLoad& head = asyncLoads_.front();
  if (head.requestedFrame == frame_) return;  // A load takes at least the next frame.
  head.secondsLeft -= deltaTime_;
  if (head.secondsLeft > 1e-9) return;
  const std::string name = head.name;
  const std::shared_ptr<Handle> handle = head.handle;
  asyncLoads_.pop_front();
  // The next load begins its own count once this one is done.
  if (!asyncLoads_.empty()) asyncLoads_.front().requestedFrame = frame_;
  ReplaceScene(name);
  handle->done = true;
}

void Engine::StartScene(const std::string& name) {
  ReplaceScene(name);
}

void Engine::ReplaceScene(const std::string& name) {
  auto it = scenes_.find(name);
  if (it == scenes_.end()) {
    log_.Write("No scene is registered as " + name);
    return;
  }
  // The ads go with the scene that asked for them, however it was left.
  ads_->ReleaseSceneAds();
  std::vector<host::ObjectId> leaving;
  for (const auto& object : objects_) {
    if (!object->persistent) leaving.push_back(object->Id());
  }
  for (host::ObjectId id : leaving) RemoveObject(id);
  widgets_.Clear();
  gui_.BeginPass();
  gui_.EndPass();

  activeScene_ = name;
  events_.Emit("scene", host::EventFields().Add("name", name));
  BeginMaking();
  it->second(*this);
  EndMaking();
}

void Engine::RemoveObject(host::ObjectId id) {
  auto found = byId_.find(id);
  if (found == byId_.end()) return;
  byId_.erase(found);
  auto it =
      std::find_if(objects_.begin(), objects_.end(), [id](const auto& o) { return o->Id() == id; });
  if (it == objects_.end()) return;
  std::unique_ptr<SceneObject> doomed = std::move(*it);
  objects_.erase(it);
  std::erase_if(pendingBegins_, [id](const PendingBegin& p) { return p.object == id; });
  std::erase_if(destroyLater_, [id](const DelayedDestroy& d) { return d.object == id; });
  doomed.reset();
}

// ---------------------------------------------------------------------------------------------
// Objects

void Engine::BeginMaking() {
  making_.emplace_back();
}

void Engine::EndMaking() {
  std::vector<ScriptRef> made = std::move(making_.back());
  making_.pop_back();
  for (const ScriptRef& ref : made) {
    SceneObject* object = Live(ref.first);
    if (object == nullptr || object->dying) continue;
    ref.second->onCreate();
    pendingBegins_.push_back({ref.first, ref.second});
  }
}

void Engine::OnScriptAdded(SceneObject& object, host::SceneBehaviour& script) {
  if (!making_.empty()) {
    making_.back().push_back({object.Id(), &script});
    return;
  }
  script.onCreate();
  pendingBegins_.push_back({object.Id(), &script});
}

PhysicsBody& Engine::MakeBody(SceneObject& object, const host::BodyDef& def) {
  const host::Vec3 p = object.transform_.position_;
  const host::Vec3 scale = object.transform_.GetLocalScale();
  const float rotation = object.transform_.rotation_.ToEuler().z;
  return physics_->CreateBody(object.Id(), def, {p.x, p.y}, rotation, {scale.x, scale.y});
}

void Engine::OnScaleChanged(SceneObject& object) {
  if (object.Body() == nullptr) return;
  const host::Vec3 scale = object.transform_.GetLocalScale();
  physics_->SetBodyScale(*object.Body(), {scale.x, scale.y});
}

void Engine::ReportSound(const std::string& source, const char* op) {
  events_.Emit("sound", host::EventFields().Add("source", source).Add("op", op));
}

std::vector<SceneObject*> Engine::Objects() const {
  std::vector<SceneObject*> out;
  out.reserve(objects_.size());
  for (const auto& object : objects_) out.push_back(object.get());
  return out;
}

SceneObject* Engine::Live(host::ObjectId id) const {
  auto it = byId_.find(id);
  return it == byId_.end() ? nullptr : it->second;
}

std::vector<Engine::ScriptRef> Engine::LiveScripts() const {
  std::vector<ScriptRef> out;
  for (const auto& object : objects_) {
    if (object->dying) continue;
    for (host::SceneBehaviour* script : object->Scripts()) {
      if (object->HasBegun(script)) out.push_back({object->Id(), script});
    }
  }
  return out;
}

bool Engine::MayRun(const ScriptRef& ref) const {
  const SceneObject* object = Live(ref.first);
  return object != nullptr && !object->dying && object->HasBegun(ref.second);
}

void Engine::RegisterTemplate(const std::string& name, host::TemplateBuilder builder) {
  templates_[name] = std::move(builder);
}

bool Engine::HasTemplate(const std::string& name) const {
  return templates_.count(name) != 0;
}

host::GameObject* Engine::Instantiate(const std::string& templateName, host::Vec3 position) {
  auto it = templates_.find(templateName);
  if (it == templates_.end()) return nullptr;
  SceneObject& object = static_cast<SceneObject&>(CreateObject(templateName, ""));
  object.transform_.position_ = position;
  BeginMaking();
  it->second(object, *this);
  EndMaking();
  return &object;
}

host::GameObject& Engine::CreateObject(const std::string& name, const std::string& tag) {
  auto object = std::make_unique<SceneObject>(*this, nextId_++, name, tag);
  SceneObject& ref = *object;
  byId_[ref.Id()] = &ref;
  objects_.push_back(std::move(object));
  return ref;
}

void Engine::Destroy(host::GameObject& object, float delaySeconds) {
  SceneObject* live = Live(object.Id());
  if (live == nullptr) return;
  if (delaySeconds <= 0.0f) {
    live->dying = true;
    destroyNow_.push_back(live->Id());
  } else {
    destroyLater_.push_back({live->Id(), delaySeconds});
  }
}

void Engine::DontDestroyOnLoad(host::GameObject& object) {
  if (SceneObject* live = Live(object.Id())) live->persistent = true;
}

bool Engine::Exists(host::ObjectId id) const {
  return Live(id) != nullptr;
}

host::GameObject* Engine::Get(host::ObjectId id) const {
  return Live(id);
}

host::GameObject* Engine::Find(const std::string& name) const {
  for (const auto& object : objects_) {
    if (!object->dying && object->Name() == name) return object.get();
  }
  return nullptr;
}

std::vector<host::GameObject*> Engine::FindAllWithTag(const std::string& tag) const {
  std::vector<host::GameObject*> out;
  for (const auto& object : objects_) {
    if (!object->dying && object->Tag() == tag) out.push_back(object.get());
  }
  return out;
}

void Engine::StartStepTask(const host::SceneBehaviour& owner,
                           std::unique_ptr<host::StepTask> task) {
  const host::ObjectId id = owner.GetGameObject().Id();
  if (task->Resume()) tasks_.push_back({id, std::move(task)});
}

// ---------------------------------------------------------------------------------------------
// Scenes and the application

void Engine::RegisterScene(const std::string& name, host::SceneBuilder builder) {
  scenes_[name] = std::move(builder);
}

void Engine::LoadScene(const std::string& name) {
  immediateLoads_.push_back(name);
}

std::shared_ptr<const host::LoadHandle> Engine::LoadSceneAsync(const std::string& name) {
  auto handle = std::make_shared<Handle>();
  // Only the head of the queue counts down; later loads wait their turn.
  asyncLoads_.push_back({name, handle, config_.asyncLoadSeconds, frame_});
  return handle;
}

host::Rect Engine::SafeArea() const {
  const host::Vec2 screen = backend_.ScreenSize();
  return {config_.safeLeft, config_.safeBottom,
          std::max(0.0f, screen.x - config_.safeLeft - config_.safeRight),
          std::max(0.0f, screen.y - config_.safeTop - config_.safeBottom)};
}

}  // namespace engine
