#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/GameObject.h"

namespace host {

class Host;
class SceneBehaviour;

/// A routine the host resumes once per frame, after every onFrame, until it ends.
class StepTask {
 public:
  virtual ~StepTask() = default;
  /// Runs the next stretch; returns true to be resumed on the next frame, false when done.
  virtual bool Resume() = 0;
};

/// Builds a template's object: gives it components and scripts. Runs inside Instantiate.
using TemplateBuilder = std::function<void(GameObject& object, Host& host)>;

/// The objects of the current scene.
class World {
 public:
  virtual ~World() = default;

  /// Registers a named template; any time, usually before the first scene loads.
  virtual void RegisterTemplate(std::string_view name, TemplateBuilder builder) = 0;
  /// Whether a template of that name is registered ("loading" the named resource).
  virtual bool HasTemplate(const std::string& name) const = 0;

  /// Makes an object from a template at a world position with no rotation. The builder and
  /// then every script's onCreate run before this returns; onBegin runs later. nullptr when no
  /// template bears the name. Legal from any hook.
  virtual GameObject* Instantiate(std::string_view templateName, Vec3 position) = 0;

  /// Makes an empty object in the current scene (scene building and tests).
  virtual GameObject& CreateObject(const std::string& name, const std::string& tag = "") = 0;

  /// Removes the object, its components and scripts at the end of the frame, or once
  /// `delaySeconds` of frame time have passed from now.
  virtual void Destroy(GameObject& object, float delaySeconds = 0.0f) = 0;

  /// Keeps the object when later scenes load.
  virtual void DontDestroyOnLoad(GameObject& object) = 0;

  /// Whether the object is still in the world (not yet removed by a destroy request).
  virtual bool Exists(ObjectId id) const = 0;
  /// The live object with this id, or nullptr.
  virtual GameObject* Get(ObjectId id) const = 0;

  /// The first live object with this name, or nullptr.
  virtual GameObject* Find(const std::string& name) const = 0;
  /// The live objects with this tag, in the order they were made.
  virtual std::vector<GameObject*> FindAllWithTag(const std::string& tag) const = 0;

  /// Starts a step task on behalf of `owner`: its first stretch runs now, and it is resumed
  /// once per frame until it ends or the owner's object is destroyed.
  virtual void StartStepTask(const SceneBehaviour& owner, std::unique_ptr<StepTask> task) = 0;

  /// Says that a scene still to come will show an object drawing `sprite` at local scale
  /// `scale` (x and y), tinted `tint`, and turned in the screen's plane if `turned`, so that the
  /// host may make its picture at the size shown, with the tint, in the slack between frames
  /// rather than in that scene's first frames. Makes no object and changes nothing drawn. What
  /// the scene on show has foreseen is forgotten, done or not, when it is replaced. This
  /// default does nothing.
  virtual void ForeseeSprite(const Sprite* /*sprite*/, Vec2 /*scale*/, Color /*tint*/,
                             bool /*turned*/) {}
};

}  // namespace host
