#pragma once
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/ObjectSound.h"
#include "engine/SceneObject.h"
#include "host/Host.h"
#include "host/World.h"

namespace engine {

class PhysicsWorld;

/// The objects of the run and their scripts' life: making (templates, onCreate, onBegin),
/// the hooks' view of who is live, step tasks, and destruction. Changes asked for from inside
/// a hook are queued: a destroyed object is marked dying at once (no more hooks) and removed
/// by ApplyDestroyRequests; objects made are begun by RunPendingBegins.
class SceneWorld final : public host::World {
 public:
  /// A script of a live object, as the frame's passes hold it.
  using ScriptRef = std::pair<host::ObjectId, host::SceneBehaviour*>;

  /// `host` is handed to scripts and templates; every argument outlives this world.
  SceneWorld(host::Host& host, PhysicsWorld& physics, SoundVoices& voices);
  ~SceneWorld() override;
  SceneWorld(const SceneWorld&) = delete;
  SceneWorld& operator=(const SceneWorld&) = delete;

  // host::World
  void RegisterTemplate(std::string_view name, host::TemplateBuilder builder) override;
  bool HasTemplate(const std::string& name) const override;
  host::GameObject* Instantiate(std::string_view templateName, host::Vec3 position) override;
  host::GameObject& CreateObject(const std::string& name, const std::string& tag) override;
  void Destroy(host::GameObject& object, float delaySeconds) override;
  void DontDestroyOnLoad(host::GameObject& object) override;
  bool Exists(host::ObjectId id) const override;
  host::GameObject* Get(host::ObjectId id) const override;
  host::GameObject* Find(const std::string& name) const override;
  std::vector<host::GameObject*> FindAllWithTag(const std::string& tag) const override;
  void StartStepTask(const host::SceneBehaviour& owner,
                     std::unique_ptr<host::StepTask> task) override;
  void ForeseeSprite(const host::Sprite* sprite, host::Vec2 scale, host::Color tint,
                     bool turned) override;

  /// An object's picture that a scene to come will show, as ForeseeSprite heard of it.
  struct ForeseenSprite {
    const host::Sprite* sprite = nullptr;
    host::Vec2 scale;
    host::Color tint;
    bool turned = false;
  };
  /// The first foreseen picture not yet made, or nullptr.
  const ForeseenSprite* NextForeseen() const {
    return foreseen_.empty() ? nullptr : &foreseen_.front();
  }
  /// Done with the first foreseen picture.
  void DropForeseen() {
    if (!foreseen_.empty()) foreseen_.pop_front();
  }

  /// Runs `build`, holding back the onCreates of the scripts it adds until it has returned;
  /// then they run in the order added. A scene's objects may so find each other in onCreate.
  void Build(const std::function<void()>& build);
  /// Runs the onBegins of scripts added since the last call; those that make further objects
  /// have them begun in the same call.
  void RunPendingBegins();
  /// Resumes every step task once, in the order started; a task whose owner is gone ends.
  void ResumeStepTasks();
  /// Counts the delayed destroy requests down by `deltaTime` seconds, then removes every
  /// object whose time has come.
  void ApplyDestroyRequests(float deltaTime);
  /// Removes every object not kept across scene loads, now, and forgets what the scene
  /// foresaw.
  void RemoveSceneObjects();
  /// Removes every object, for the engine's shutdown.
  void Clear();

  /// The scripts of live, not dying objects that have begun, as a snapshot the hooks may
  /// change the world under.
  std::vector<ScriptRef> LiveScripts() const;
  /// Whether the script's object is still live and not dying, and the script has begun.
  bool MayRun(const ScriptRef& ref) const;
  /// The object with this id until it is removed (dying or not), else nullptr.
  SceneObject* Live(host::ObjectId id) const;
  /// The live objects, in the order made.
  std::vector<SceneObject*> Objects() const;
  /// The objects with a sprite to draw that are not dying, in drawing order: by the drawer's
  /// order, then as made.
  std::vector<const SceneObject*> DrawList() const;

  // For SceneObject.
  void OnScriptAdded(SceneObject& object, host::SceneBehaviour& script);
  PhysicsWorld& Physics() { return physics_; }
  SoundVoices& Voices() { return voices_; }
  host::Host& Host() { return host_; }

 private:
  struct PendingBegin {
    host::ObjectId object;
    host::SceneBehaviour* script;
  };
  struct DelayedDestroy {
    host::ObjectId object;
    float secondsLeft;
  };
  struct RunningTask {
    host::ObjectId owner;
    std::unique_ptr<host::StepTask> task;
  };

  void RemoveObject(host::ObjectId id);

  host::Host& host_;
  PhysicsWorld& physics_;
  SoundVoices& voices_;
  std::map<std::string, host::TemplateBuilder, std::less<>> templates_;
  std::vector<std::unique_ptr<SceneObject>> objects_;
  std::map<host::ObjectId, SceneObject*> byId_;
  host::ObjectId nextId_ = 1;
  std::vector<std::vector<ScriptRef>> making_;
  std::vector<PendingBegin> pendingBegins_;
  std::vector<host::ObjectId> destroyNow_;
  std::vector<DelayedDestroy> destroyLater_;
  std::vector<RunningTask> tasks_;
  std::deque<ForeseenSprite> foreseen_;
};

}  // namespace engine
