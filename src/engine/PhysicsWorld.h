#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "host/GameObject.h"
#include "host/Physics.h"
#include "host/Types.h"

class b2Body;
class b2Fixture;
class b2World;

namespace engine {

class PhysicsWorld;

/// One object's body in a PhysicsWorld: a Box2D body with at most one fixture. Owned by its
/// world; a reference stays valid until PhysicsWorld::DestroyBody. Its calls never reach the
/// world while it steps, because the world calls out to nobody during a step.
class PhysicsBody final : public host::Body2D {
 public:
  PhysicsBody(const PhysicsBody&) = delete;
  PhysicsBody& operator=(const PhysicsBody&) = delete;

  /// World units; the body's origin, which is the object's position.
  host::Vec2 GetPosition() const override;
  /// Teleports, keeping the rotation; wakes nothing. Non-finite positions are ignored.
  void SetPosition(host::Vec2 position) override;
  /// Applied by the next PhysicsWorld::Step as a velocity for that step alone, so contacts
  /// still push the body and it stops where the step leaves it. Box2D lets a body travel at
  /// most 2 world units per step, so a farther target is only approached. A request that
  /// would not move the body leaves a sleeping body asleep. Non-finite targets are ignored.
  void MovePosition(host::Vec2 target) override;

  /// Degrees counter-clockwise, not wrapped: a body set to 370 reads 370.
  float GetRotation() const override;
  /// Turns at once about the body's origin, keeping its position. Non-finite angles are ignored.
  void SetRotation(float degrees) override;

  /// Stops any spin and keeps contacts from turning the body; SetRotation still turns it.
  void SetFreezeRotation(bool frozen) override;
  bool IsRotationFrozen() const override;

  /// Clears the velocity; the body stays put until WakeUp, a moving request or a push from an
  /// awake body. No effect on static bodies, which never count as awake.
  void Sleep() override;
  void WakeUp() override;
  bool IsAwake() const override;

  /// The object this body belongs to.
  host::ObjectId Owner() const { return owner_; }
  /// False while the object's scale flattens the collider (an axis near 0) or the collider is
  /// unusable (a polygon without area, a radius that is not positive): then nothing touches
  /// the body and ray casts pass through it.
  bool HasCollider() const { return fixture_ != nullptr; }

 private:
  friend class PhysicsWorld;

  PhysicsBody(host::ObjectId owner, const host::BodyDef& def, std::uint64_t creationOrder);

  void RememberRotation(float degrees, float radians);

  host::ObjectId owner_;
  host::BodyDef def_;
  std::uint64_t creationOrder_;
  host::Vec2 scale_;
  b2Body* body_ = nullptr;
  b2Fixture* fixture_ = nullptr;
  std::optional<host::Vec2> moveTarget_;
  // The angle last set, in both units, so that reading it back returns exactly the degrees
  // given: scripts that add a little to the rotation every frame then accumulate no error.
  float setDegrees_ = 0.0f;
  float setRadians_ = 0.0f;
};

/// The 2D physics of one scene, on Box2D: no gravity, bodies moved only by contacts and by
/// PhysicsBody::MovePosition. One thread; nothing here may be called while Step runs, and
/// Step itself calls out to nobody (begun contacts are queued for TakeBegunContacts).
class PhysicsWorld final : public host::Physics2D {
 public:
  /// Maps a body's owner to its object for ray casts; may return nullptr for a gone object.
  using ObjectResolver = std::function<host::GameObject*(host::ObjectId)>;
  using ContactPair = std::pair<host::ObjectId, host::ObjectId>;

  /// An empty world without gravity.
  explicit PhysicsWorld(ObjectResolver resolver);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  /// Makes `owner`'s body at `position` (world units), turned by `rotationDegrees`
  /// counter-clockwise, with the collider of `def` scaled by `scale`. The world owns it.
  PhysicsBody& CreateBody(host::ObjectId owner, const host::BodyDef& def, host::Vec2 position,
                          float rotationDegrees, host::Vec2 scale);
  /// Removes the body and its contacts; `body` dangles afterwards. Never during Step; the
  /// engine calls it at the end of a frame. A body of another world is ignored.
  void DestroyBody(PhysicsBody& body);
  /// Rebuilds the collider for the object's new local scale: x and y scale the polygon points,
  /// the larger of the two the circle's radius (signs ignored). An axis below 1e-6 leaves the
  /// body without a collider until a usable scale comes back. A body touching another reports
  /// the contact as begun again after a real change; the same scale changes nothing.
  void SetBodyScale(PhysicsBody& body, host::Vec2 scale);

  /// Advances by `seconds` (the fixed step, 1/50 s in the game) with 8 velocity and 3 position
  /// iterations, applying the pending moves first. A step that is not positive and finite
  /// does nothing and keeps the moves for the next step.
  void Step(float seconds);
  /// The pairs of owners whose contact began during the steps since the last call, in the
  /// order Box2D reported them; each touching spell is reported once. Clears the queue.
  std::vector<ContactPair> TakeBegunContacts();

  /// A collider containing `origin` comes first (Box2D's own ray cast cannot see a polygon
  /// from inside); among several, the most recently created body wins. Otherwise, with a
  /// direction of length 1e-6 or more, the closest collider along the ray within `distance`
  /// world units, at most 1e4; ties again go to the most recent body. Non-finite origins or
  /// directions hit nothing.
  host::GameObject* Raycast(host::Vec2 origin, host::Vec2 direction,
                            float distance = std::numeric_limits<float>::infinity()) override;

  /// Bodies alive in this world.
  std::size_t BodyCount() const { return bodies_.size(); }

 private:
  class ContactRecorder;

  void BuildFixture(PhysicsBody& body);
  PhysicsBody* BodyContaining(host::Vec2 point) const;
  PhysicsBody* FirstAlongRay(host::Vec2 origin, host::Vec2 unitDirection, float distance) const;

  ObjectResolver resolver_;
  // Declared before the world: Box2D keeps a pointer to the recorder until the world is gone.
  std::unique_ptr<ContactRecorder> contactRecorder_;
  std::unique_ptr<b2World> world_;
  // In creation order, which is also the order moves are applied in: results depend only on
  // what was asked, never on addresses.
  std::vector<std::unique_ptr<PhysicsBody>> bodies_;
  std::uint64_t nextCreationOrder_ = 1;
};

}  // namespace engine
