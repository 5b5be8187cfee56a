#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/Physics.h"
#include "host/Types.h"

namespace host {

class SceneBehaviour;
class SoundSource;
class Sprite;
class SpriteDrawer;

/// Identifies an object for the whole run; never reused, 0 is no object.
using ObjectId = std::uint64_t;

/// An axis-aligned box in world units: its centre and full size.
struct Bounds {
  Vec3 center;
  Vec3 size;
};

/// Where an object stands, how it is turned and how large it is drawn. With a 2D body the
/// body owns x, y and the rotation about z.
class Transform {
 public:
  virtual ~Transform() = default;

  virtual Vec3 GetPosition() const = 0;
  virtual void SetPosition(Vec3 position) = 0;

  /// Rotation as Euler angles in degrees (about x, then y, then z).
  virtual Vec3 GetEulerAngles() const = 0;
  virtual void SetEulerAngles(Vec3 degrees) = 0;
  /// Turns by Euler angles in degrees, applied as one rotation in the object's own space.
  virtual void Rotate(Vec3 degrees) = 0;

  virtual Vec3 GetLocalScale() const = 0;
  /// Scales the drawing and the collider alike.
  virtual void SetLocalScale(Vec3 scale) = 0;

  /// The box that the object's sprite covers, in world units; empty without a sprite.
  virtual Bounds GetDrawnBounds() const = 0;
};

/// What a scene author gives an object's sound source.
struct SoundDef {
  std::string clip;
  float volume = 1.0f;
  bool loop = false;
  /// When set, the host reports this source's play, stop, pause and resume under this name.
  std::string reportAs;
};

/// An object of the scene, owned by the host. Pointers to it stay valid until it is destroyed
/// at the end of a frame; keep its ObjectId to ask later whether it still exists.
class GameObject {
 public:
  virtual ~GameObject() = default;

  virtual ObjectId Id() const = 0;
  virtual const std::string& Name() const = 0;
  virtual void SetName(std::string name) = 0;
  virtual const std::string& Tag() const = 0;
  virtual void SetTag(std::string tag) = 0;

  virtual Transform& GetTransform() = 0;

  /// The components the object carries, or nullptr.
  virtual SpriteDrawer* GetSpriteDrawer() = 0;
  virtual Body2D* GetBody() = 0;
  /// The index-th sound source, in the order added, or nullptr.
  virtual SoundSource* GetSound(std::size_t index = 0) = 0;

  /// Scene authoring: give the object a component. Each returns the new component.
  virtual SpriteDrawer& AddSpriteDrawer(const Sprite* sprite, Color color = Color{1, 1, 1, 1}) = 0;
  virtual Body2D& AddBody(const BodyDef& def) = 0;
  virtual SoundSource& AddSound(const SoundDef& def) = 0;

  /// Attaches a scene script; the host owns it from here. Its onCreate runs when the object
  /// is made (for an object being made now, once the template or scene builder returns).
  virtual SceneBehaviour& AddScript(std::unique_ptr<SceneBehaviour> script) = 0;

  /// The scripts in the order attached.
  virtual const std::vector<SceneBehaviour*>& Scripts() const = 0;

  /// The first script of type T, or nullptr.
  template <class T>
  T* GetScript() const {
    for (SceneBehaviour* script : Scripts()) {
      if (T* found = dynamic_cast<T*>(script)) return found;
    }
    return nullptr;
  }
};

}  // namespace host
