#pragma once
#include <limits>
#include <vector>

#include "host/Types.h"

namespace host {

class GameObject;

/// How a body takes part in the simulation.
enum class BodyType { Static, Kinematic, Dynamic };

/// A collider's outline in the object's local units at scale 1; the object's local scale
/// applies on top, also when it changes later.
struct ColliderDef {
  enum class Kind { Circle, Polygon };
  Kind kind = Kind::Circle;
  float radius = 0.5f;       ///< Circle only.
  std::vector<Vec2> points;  ///< Polygon only: convex, counter-clockwise, 3 to 8 points.
};

/// Settings of a 2D body, with the defaults an answer shape wants.
struct BodyDef {
  BodyType type = BodyType::Dynamic;
  ColliderDef collider;
  float density = 1.0f;
  float friction = 0.2f;
  float restitution = 0.1f;
  float linearDamping = 0.0f;
  float angularDamping = 0.05f;
  bool freezeRotation = false;  ///< Rotation held until SetFreezeRotation(false).
};

/// An object's 2D body. Position is in world units, rotation in degrees counter-clockwise.
/// Every call is legal from hooks; changes asked for during a physics callback are applied
/// once the world has finished its step.
class Body2D {
 public:
  virtual ~Body2D() = default;

  virtual Vec2 GetPosition() const = 0;
  /// Puts the body there at once, without sweeping through what lies between.
  virtual void SetPosition(Vec2 position) = 0;
  /// Moves the body towards `target` during the coming step; contacts still push it. Asking
  /// again before the step replaces the target; after the step the body coasts no further.
  virtual void MovePosition(Vec2 target) = 0;

  virtual float GetRotation() const = 0;
  virtual void SetRotation(float degrees) = 0;

  /// While frozen, contacts cannot turn the body.
  virtual void SetFreezeRotation(bool frozen) = 0;
  virtual bool IsRotationFrozen() const = 0;

  /// A sleeping body stands still (its velocity is cleared) until woken or moved.
  virtual void Sleep() = 0;
  virtual void WakeUp() = 0;
  virtual bool IsAwake() const = 0;
};

/// Queries of the 2D physics world.
class Physics2D {
 public:
  virtual ~Physics2D() = default;

  /// The object of the first collider hit by a ray from `origin` along `direction`, within
  /// `distance`. A zero direction (a camera looking along z casts one) finds the collider that
  /// contains the origin. nullptr when nothing is hit.
  virtual GameObject* Raycast(Vec2 origin, Vec2 direction,
                              float distance = std::numeric_limits<float>::infinity()) = 0;
};

}  // namespace host
