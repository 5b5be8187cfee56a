/*
 * Owns the run's objects in the order made, with an index by id; queued work names its object by
 * id and looks it up again before use. A script goes from being added, through onCreate, to the
 * pending list, and its onBegin runs when RunPendingBegins reaches it; only then do LiveScripts
 * and MayRun let it through. Destroy marks or queues, while ApplyDestroyRequests and
 * RemoveSceneObjects take objects out through RemoveObject, which keeps the object list and the
 * index in step.
 */
#include "engine/SceneWorld.h"

#include <algorithm>

#include "engine/PhysicsWorld.h"

namespace engine {

SceneWorld::SceneWorld(host::Host& host, PhysicsWorld& physics, SoundVoices& voices)
    : host_(host), physics_(physics), voices_(voices) {}

SceneWorld::~SceneWorld() {
  Clear();
}

// Pending begins, tasks and destroy requests may stay behind: ids are not used twice, so those
// left over find no object and come to nothing.
void SceneWorld::Clear() {
  foreseen_.clear();
  objects_.clear();
  byId_.clear();
}

void SceneWorld::Build(const std::function<void()>& build) {
  // A stack, since a builder or an onCreate may call Build again through Instantiate; each level
  // gathers its own scripts.
  making_.emplace_back();
  build();
  // The level is popped before any onCreate runs, so a script added from inside one goes to the
  // level outside or, if there is none, gets its onCreate at once.
  std::vector<ScriptRef> made = std::move(making_.back());
  making_.pop_back();
  for (const ScriptRef& ref : made) {
    // An onCreate earlier in the list may have destroyed this object, so it is looked up afresh
    // instead of trusting the pointer.
    SceneObject* object = Live(ref.first);
    if (object == nullptr || object->dying) continue;
    ref.second->onCreate();
    pendingBegins_.push_back({ref.first, ref.second});
  }
}

void SceneWorld::OnScriptAdded(SceneObject& object, host::SceneBehaviour& script) {
  if (!making_.empty()) {
    making_.back().push_back({object.Id(), &script});
    return;
  }
  script.onCreate();
  pendingBegins_.push_back({object.Id(), &script});
}

void SceneWorld::RunPendingBegins() {
  // onBegin may make further objects; those begin in the same pass.
  while (!pendingBegins_.empty()) {
    std::vector<PendingBegin> batch;
    // The batch is detached first because onBegin may add to pendingBegins_, which would upset a
    // loop running over it.
    batch.swap(pendingBegins_);
    for (const PendingBegin& pending : batch) {
      SceneObject* object = Live(pending.object);
      if (object == nullptr || object->dying) continue;
      // Marked before the call, so that the script already passes MayRun during its own onBegin.
      object->MarkBegun(pending.script);
      pending.script->onBegin();
    }
  }
}

void SceneWorld::ResumeStepTasks() {
  // Tasks started while others resume have run their first stretch already; they are resumed
  // from the next frame on, after the ones started before them.
  std::vector<RunningTask> running;
  running.swap(tasks_);
  std::vector<RunningTask> kept;
  for (RunningTask& task : running) {
    // A task that has finished or lost its owner is not kept and is freed along with `running`. A
    // dying owner still exists here, so its tasks go on until it is removed.
    if (Exists(task.owner) && task.task->Resume()) kept.push_back(std::move(task));
  }
  for (RunningTask& task : tasks_) kept.push_back(std::move(task));
  tasks_ = std::move(kept);
}

void SceneWorld::ApplyDestroyRequests(float deltaTime) {
  std::vector<host::ObjectId> now;
  // Both kinds of request end up in one list, the immediate ones first. An id listed twice does no
  // harm, as RemoveObject ignores an id it no longer knows.
  now.swap(destroyNow_);
  for (DelayedDestroy& later : destroyLater_) {
    // A delay of 0.5 s at 0.2 s a frame leaves 0.3, then 0.1, then less than zero, so the object
    // goes on the third call. Until then it is not marked dying and its hooks keep running.
    later.secondsLeft -= deltaTime;
    if (later.secondsLeft <= 0.0f) now.push_back(later.object);
  }
  // erase(remove_if) and not std::erase_if, whose predicate libstdc++ holds in a
  // std::reference_wrapper: clang 14 names that wrapper's conversion operator in the debug
  // information by the lambda's full source path, which -ffile-prefix-map does not reach.
  destroyLater_.erase(std::remove_if(destroyLater_.begin(), destroyLater_.end(),
                                     [](const DelayedDestroy& d) { return d.secondsLeft <= 0.0f; }),
                      destroyLater_.end());
  for (host::ObjectId id : now) RemoveObject(id);
}

void SceneWorld::ForeseeSprite(const host::Sprite* sprite, host::Vec2 scale, host::Color tint,
                               bool turned) {
  if (sprite != nullptr) foreseen_.push_back({sprite, scale, tint, turned});
}

void SceneWorld::RemoveSceneObjects() {
  foreseen_.clear();
  // Ids are gathered first because RemoveObject erases from objects_, which must not happen while
  // looping over it.
  std::vector<host::ObjectId> leaving;
  for (const auto& object : objects_) {
    if (!object->persistent) leaving.push_back(object->Id());
  }
  for (host::ObjectId id : leaving) RemoveObject(id);
}

// The id is unlisted first and the object destroyed last, so whatever its destructor asks of the
// world finds it already gone. Its tasks are left for ResumeStepTasks to drop.
void SceneWorld::RemoveObject(host::ObjectId id) {
  auto found = byId_.find(id);
  if (found == byId_.end()) return;
  byId_.erase(found);
  auto it =
      std::find_if(objects_.begin(), objects_.end(), [id](const auto& o) { return o->Id() == id; });
  if (it == objects_.end()) return;
  std::unique_ptr<SceneObject> doomed = std::move(*it);
  objects_.erase(it);
  pendingBegins_.erase(std::remove_if(pendingBegins_.begin(), pendingBegins_.end(),
                                      [id](const PendingBegin& p) { return p.object == id; }),
                       pendingBegins_.end());
  destroyLater_.erase(std::remove_if(destroyLater_.begin(), destroyLater_.end(),
                                     [id](const DelayedDestroy& d) { return d.object == id; }),
                      destroyLater_.end());
  doomed.reset();
}

std::vector<SceneObject*> SceneWorld::Objects() const {
  std::vector<SceneObject*> out;
  out.reserve(objects_.size());
  for (const auto& object : objects_) out.push_back(object.get());
  return out;
}

std::vector<const SceneObject*> SceneWorld::DrawList() const {
  std::vector<const SceneObject*> drawn;
  for (const auto& object : objects_) {
    const ObjectSpriteDrawer* drawer = object->Drawer();
    // Those that draw the list rely on this check: DrawObjectSprites uses the drawer and its
    // sprite without testing for null.
    if (object->dying || drawer == nullptr || drawer->GetSprite() == nullptr) continue;
    drawn.push_back(object.get());
  }
  // The sort must be stable to keep the order made among equals: A, B and C with orders 2, 0 and 2
  // come out as B, A, C.
  std::stable_sort(drawn.begin(), drawn.end(), [](const SceneObject* a, const SceneObject* b) {
    return a->Drawer()->Order() < b->Drawer()->Order();
  });
  return drawn;
}

SceneObject* SceneWorld::Live(host::ObjectId id) const {
  auto it = byId_.find(id);
  return it == byId_.end() ? nullptr : it->second;
}

// A hook may destroy an object listed further on, so a pair is to be checked with MayRun just
// before its script is called.
std::vector<SceneWorld::ScriptRef> SceneWorld::LiveScripts() const {
  std::vector<ScriptRef> out;
  for (const auto& object : objects_) {
    if (object->dying) continue;
    for (host::SceneBehaviour* script : object->Scripts()) {
      if (object->HasBegun(script)) out.push_back({object->Id(), script});
    }
  }
  return out;
}

bool SceneWorld::MayRun(const ScriptRef& ref) const {
  const SceneObject* object = Live(ref.first);
  return object != nullptr && !object->dying && object->HasBegun(ref.second);
}

void SceneWorld::RegisterTemplate(std::string_view name, host::TemplateBuilder builder) {
  templates_.insert_or_assign(std::string(name), std::move(builder));
}

bool SceneWorld::HasTemplate(const std::string& name) const {
  return templates_.count(name) != 0;
}

host::GameObject* SceneWorld::Instantiate(std::string_view templateName, host::Vec3 position) {
  auto it = templates_.find(templateName);
  if (it == templates_.end()) return nullptr;
  host::GameObject& object = CreateObject(it->first, "");
  // A fresh object has no body yet: the transform keeps the position itself.
  object.GetTransform().SetPosition(position);
  // The template's onCreates have run by the time this returns, even inside an outer Build; its
  // onBegins wait for RunPendingBegins.
  Build([&] { it->second(object, host_); });
  return &object;
}

host::GameObject& SceneWorld::CreateObject(const std::string& name, const std::string& tag) {
  auto object = std::make_unique<SceneObject>(*this, nextId_++, name, tag);
  SceneObject& ref = *object;
  // Objects are held by unique_ptr, so this pointer stays good when objects_ grows and moves its
  // elements.
  byId_[ref.Id()] = &ref;
  objects_.push_back(std::move(object));
  return ref;
}

void SceneWorld::Destroy(host::GameObject& object, float delaySeconds) {
  SceneObject* live = Live(object.Id());
  if (live == nullptr) return;
  if (delaySeconds <= 0.0f) {
    // From here on Find, FindAllWithTag, LiveScripts and DrawList pass the object over, though
    // Live and Exists still report it until removal.
    live->dying = true;
    destroyNow_.push_back(live->Id());
  } else {
    destroyLater_.push_back({live->Id(), delaySeconds});
  }
}

void SceneWorld::DontDestroyOnLoad(host::GameObject& object) {
  if (SceneObject* live = Live(object.Id())) live->persistent = true;
}

bool SceneWorld::Exists(host::ObjectId id) const {
  return Live(id) != nullptr;
}

host::GameObject* SceneWorld::Get(host::ObjectId id) const {
  return Live(id);
}

host::GameObject* SceneWorld::Find(const std::string& name) const {
  for (const auto& object : objects_) {
    if (!object->dying && object->Name() == name) return object.get();
  }
  return nullptr;
}

std::vector<host::GameObject*> SceneWorld::FindAllWithTag(const std::string& tag) const {
  std::vector<host::GameObject*> out;
  for (const auto& object : objects_) {
    if (!object->dying && object->Tag() == tag) out.push_back(object.get());
  }
  return out;
}

void SceneWorld::StartStepTask(const host::SceneBehaviour& owner,
                               std::unique_ptr<host::StepTask> task) {
  const host::ObjectId id = owner.GetGameObject().Id();
  // The first stretch runs inside this call; a task that finishes in it is never stored.
  if (task->Resume()) tasks_.push_back({id, std::move(task)});
}

}  // namespace engine
