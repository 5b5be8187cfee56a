#pragma once
#include "host/GameObject.h"

namespace engine {

class SceneObject;

/// A unit quaternion; the transform keeps its rotation this way so that turns about several
/// axes compose without gimbal trouble.
struct Rotation {
  float w = 1, x = 0, y = 0, z = 0;

  static Rotation FromEuler(host::Vec3 degrees);
  host::Vec3 ToEuler() const;
  Rotation operator*(const Rotation& o) const;
  host::Vec3 Apply(host::Vec3 v) const;
};

/// An object's transform. With a body, x, y and the turn about z live in the body.
class ObjectTransform final : public host::Transform {
 public:
  explicit ObjectTransform(SceneObject& owner) : owner_(owner) {}

  host::Vec3 GetPosition() const override;
  void SetPosition(host::Vec3 position) override;
  host::Vec3 GetEulerAngles() const override;
  void SetEulerAngles(host::Vec3 degrees) override;
  void Rotate(host::Vec3 degrees) override;
  host::Vec3 GetLocalScale() const override { return scale_; }
  void SetLocalScale(host::Vec3 scale) override;
  host::Bounds GetDrawnBounds() const override;

  /// The rotation as drawn (with a body, its angle about z).
  Rotation CurrentRotation() const;

  /// What the transform itself keeps, which a body takes over once the object has one: the
  /// body starts from them.
  host::Vec3 OwnPosition() const { return position_; }
  const Rotation& OwnRotation() const { return rotation_; }

 private:
  SceneObject& owner_;
  host::Vec3 position_;
  Rotation rotation_;
  host::Vec3 scale_{1, 1, 1};
};

}  // namespace engine
