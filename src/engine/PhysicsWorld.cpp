#include "engine/PhysicsWorld.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/Angles.h"

namespace engine {
namespace {

constexpr int VELOCITY_ITERATIONS = 8;
constexpr int POSITION_ITERATIONS = 3;
constexpr float MIN_SCALE = 1e-6f;
// Well above Box2D's own area limit (float epsilon), below which it aborts the process.
constexpr double MIN_POLYGON_AREA = 1e-5;
constexpr float MIN_DIRECTION_LENGTH = 1e-6f;
constexpr float MAX_RAY_DISTANCE = 1e4f;
// Any box around the point will do: the broad phase only narrows the fixtures down, and
// TestPoint decides.
constexpr float POINT_QUERY_HALF_SIZE = 1e-4f;

b2Vec2 ToBox2D(host::Vec2 v) {
  return b2Vec2(v.x, v.y);
}

host::Vec2 ToHost(const b2Vec2& v) {
  return host::Vec2{v.x, v.y};
}

bool IsFinite(host::Vec2 v) {
  return std::isfinite(v.x) && std::isfinite(v.y);
}

// Box2D asserts on negative or NaN damping and mixes friction with a square root, so scene
// data that would upset it is read as 0.
float NonNegative(float value) {
  return std::isfinite(value) && value > 0.0f ? value : 0.0f;
}

float ToRadians(float degrees) {
  return static_cast<float>(static_cast<double>(degrees) * RADIANS_PER_DEGREE<double>);
}

float ToDegrees(float radians) {
  return static_cast<float>(static_cast<double>(radians) * DEGREES_PER_RADIAN<double>);
}

b2BodyType ToBox2D(host::BodyType type) {
  switch (type) {
    case host::BodyType::Static:
      return b2_staticBody;
    case host::BodyType::Kinematic:
      return b2_kinematicBody;
    case host::BodyType::Dynamic:
      return b2_dynamicBody;
  }
  return b2_dynamicBody;
}

PhysicsBody* BodyOf(b2Fixture* fixture) {
  return reinterpret_cast<PhysicsBody*>(fixture->GetBody()->GetUserData().pointer);
}

double Cross(const b2Vec2& origin, const b2Vec2& a, const b2Vec2& b) {
  return (static_cast<double>(a.x) - origin.x) * (static_cast<double>(b.y) - origin.y) -
         (static_cast<double>(a.y) - origin.y) * (static_cast<double>(b.x) - origin.x);
}

double ConvexHullArea(std::vector<b2Vec2> points) {
  std::sort(points.begin(), points.end(), [](const b2Vec2& a, const b2Vec2& b) {
    return a.x < b.x || (a.x == b.x && a.y < b.y);
  });
  std::vector<b2Vec2> hull(2 * points.size());
  std::size_t count = 0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    while (count >= 2 && Cross(hull[count - 2], hull[count - 1], points[i]) <= 0.0) --count;
    hull[count++] = points[i];
  }
  const std::size_t lowerCount = count + 1;
  for (std::size_t i = points.size() - 1; i-- > 0;) {
    while (count >= lowerCount && Cross(hull[count - 2], hull[count - 1], points[i]) <= 0.0) {
      --count;
    }
    hull[count++] = points[i];
  }
  // The chain ends where it started; that repeated point adds nothing to the area.
  double twiceArea = 0.0;
  for (std::size_t i = 0; i + 1 < count; ++i) {
    twiceArea += static_cast<double>(hull[i].x) * hull[i + 1].y -
                 static_cast<double>(hull[i + 1].x) * hull[i].y;
  }
  return 0.5 * twiceArea;
}

// b2PolygonShape::Set aborts on what it cannot hull, so the same welding it does is repeated
// here and the hull that remains must have a real area.
bool IsUsablePolygon(const std::vector<b2Vec2>& points) {
  if (points.size() < 3 || points.size() > static_cast<std::size_t>(b2_maxPolygonVertices)) {
    return false;
  }
  constexpr float WELD_DISTANCE = 0.5f * b2_linearSlop;
  std::vector<b2Vec2> distinct;
  for (const b2Vec2& point : points) {
    if (!point.IsValid()) return false;
    const bool unique = std::none_of(distinct.begin(), distinct.end(), [&](const b2Vec2& kept) {
      return b2DistanceSquared(point, kept) < WELD_DISTANCE * WELD_DISTANCE;
    });
    if (unique) distinct.push_back(point);
  }
  return distinct.size() >= 3 && ConvexHullArea(distinct) > MIN_POLYGON_AREA;
}

class PointQuery final : public b2QueryCallback {
 public:
  explicit PointQuery(b2Vec2 point) : point_(point) {}

  bool ReportFixture(b2Fixture* fixture) override {
    if (fixture->TestPoint(point_)) found.push_back(BodyOf(fixture));
    return true;
  }

  std::vector<PhysicsBody*> found;

 private:
  b2Vec2 point_;
};

class RayQuery final : public b2RayCastCallback {
 public:
  struct Hit {
    PhysicsBody* body;
    float fraction;
  };

  float ReportFixture(b2Fixture* fixture, const b2Vec2& /*point*/, const b2Vec2& /*normal*/,
                      float fraction) override {
    hits.push_back(Hit{BodyOf(fixture), fraction});
    // Clipping the ray here leaves only hits as close as this one to be reported.
    return fraction;
  }

  std::vector<Hit> hits;
};

}  // namespace

class PhysicsWorld::ContactRecorder final : public b2ContactListener {
 public:
  void BeginContact(b2Contact* contact) override {
    // Box2D is in the middle of its step here and aborts on any change to the world, so the
    // pair is only noted; the engine hands it to the scripts after the step.
    begun.emplace_back(BodyOf(contact->GetFixtureA())->Owner(),
                       BodyOf(contact->GetFixtureB())->Owner());
  }

  std::vector<ContactPair> begun;
};

PhysicsBody::PhysicsBody(host::ObjectId owner, const host::BodyDef& def,
                         std::uint64_t creationOrder)
    : owner_(owner), def_(def), creationOrder_(creationOrder) {}

host::Vec2 PhysicsBody::GetPosition() const {
  return ToHost(body_->GetPosition());
}

void PhysicsBody::SetPosition(host::Vec2 position) {
  if (!IsFinite(position)) return;
  body_->SetTransform(ToBox2D(position), body_->GetAngle());
}

void PhysicsBody::MovePosition(host::Vec2 target) {
  if (!IsFinite(target)) return;
  moveTarget_ = target;
}

float PhysicsBody::GetRotation() const {
  const float radians = body_->GetAngle();
  if (radians == setRadians_) return setDegrees_;
  return ToDegrees(radians);
}

void PhysicsBody::SetRotation(float degrees) {
  if (!std::isfinite(degrees)) return;
  const float radians = ToRadians(degrees);
  body_->SetTransform(body_->GetPosition(), radians);
  RememberRotation(degrees, radians);
}

void PhysicsBody::SetFreezeRotation(bool frozen) {
  body_->SetFixedRotation(frozen);
  if (frozen) body_->SetAngularVelocity(0.0f);
}

bool PhysicsBody::IsRotationFrozen() const {
  return body_->IsFixedRotation();
}

void PhysicsBody::Sleep() {
  body_->SetAwake(false);
}

void PhysicsBody::WakeUp() {
  body_->SetAwake(true);
}

bool PhysicsBody::IsAwake() const {
  return body_->IsAwake();
}

void PhysicsBody::RememberRotation(float degrees, float radians) {
  setDegrees_ = degrees;
  setRadians_ = radians;
}

PhysicsWorld::PhysicsWorld(ObjectResolver resolver)
    : resolver_(std::move(resolver)),
      contactRecorder_(std::make_unique<ContactRecorder>()),
      world_(std::make_unique<b2World>(b2Vec2(0.0f, 0.0f))) {
  world_->SetContactListener(contactRecorder_.get());
  world_->SetAllowSleeping(true);
}

PhysicsWorld::~PhysicsWorld() = default;

PhysicsBody& PhysicsWorld::CreateBody(host::ObjectId owner, const host::BodyDef& def,
                                      host::Vec2 position, float rotationDegrees,
                                      host::Vec2 scale) {
  std::unique_ptr<PhysicsBody> body(new PhysicsBody(owner, def, nextCreationOrder_++));
  const float degrees = std::isfinite(rotationDegrees) ? rotationDegrees : 0.0f;

  b2BodyDef bodyDef;
  bodyDef.type = ToBox2D(def.type);
  bodyDef.position = IsFinite(position) ? ToBox2D(position) : b2Vec2(0.0f, 0.0f);
  bodyDef.angle = ToRadians(degrees);
  bodyDef.linearDamping = NonNegative(def.linearDamping);
  bodyDef.angularDamping = NonNegative(def.angularDamping);
  bodyDef.fixedRotation = def.freezeRotation;
  bodyDef.allowSleep = true;
  bodyDef.awake = true;
  bodyDef.userData.pointer = reinterpret_cast<std::uintptr_t>(body.get());

  body->body_ = world_->CreateBody(&bodyDef);
  body->RememberRotation(degrees, bodyDef.angle);
  body->scale_ = scale;
  BuildFixture(*body);
  bodies_.push_back(std::move(body));
  return *bodies_.back();
}

void PhysicsWorld::DestroyBody(PhysicsBody& body) {
  const auto found = std::find_if(bodies_.begin(), bodies_.end(),
                                  [&](const auto& owned) { return owned.get() == &body; });
  if (found == bodies_.end()) return;
  world_->DestroyBody(body.body_);
  bodies_.erase(found);
}

void PhysicsWorld::SetBodyScale(PhysicsBody& body, host::Vec2 scale) {
  if (scale == body.scale_) return;
  body.scale_ = scale;
  BuildFixture(body);
}

void PhysicsWorld::BuildFixture(PhysicsBody& body) {
  if (body.fixture_ != nullptr) {
    body.body_->DestroyFixture(body.fixture_);
    body.fixture_ = nullptr;
  }
  const float scaleX = std::fabs(body.scale_.x);
  const float scaleY = std::fabs(body.scale_.y);
  // Written so that NaN scales also count as flat.
  if (!(scaleX >= MIN_SCALE && scaleY >= MIN_SCALE)) return;

  const host::BodyDef& def = body.def_;
  b2FixtureDef fixtureDef;
  fixtureDef.density = NonNegative(def.density);
  fixtureDef.friction = NonNegative(def.friction);
  fixtureDef.restitution = NonNegative(def.restitution);

  b2CircleShape circle;
  b2PolygonShape polygon;
  if (def.collider.kind == host::ColliderDef::Kind::Circle) {
    const float radius = def.collider.radius * std::max(scaleX, scaleY);
    if (!(std::isfinite(radius) && radius > 0.0f)) return;
    circle.m_radius = radius;
    fixtureDef.shape = &circle;
  } else {
    std::vector<b2Vec2> points;
    points.reserve(def.collider.points.size());
    for (const host::Vec2& point : def.collider.points) {
      points.emplace_back(point.x * body.scale_.x, point.y * body.scale_.y);
    }
    if (!IsUsablePolygon(points)) return;
    polygon.Set(points.data(), static_cast<int32>(points.size()));
    fixtureDef.shape = &polygon;
  }
  body.fixture_ = body.body_->CreateFixture(&fixtureDef);
}

void PhysicsWorld::Step(float seconds) {
  if (!(std::isfinite(seconds) && seconds > 0.0f)) return;

  std::vector<b2Body*> moved;
  for (const auto& body : bodies_) {
    if (!body->moveTarget_) continue;
    b2Body* simulated = body->body_;
    const b2Vec2 target = ToBox2D(*body->moveTarget_);
    body->moveTarget_.reset();
    if (simulated->GetType() == b2_staticBody) {
      // A static body takes no velocity; it can only be put there.
      if (target != simulated->GetPosition()) {
        simulated->SetTransform(target, simulated->GetAngle());
      }
      continue;
    }
    b2Vec2 velocity = (1.0f / seconds) * (target - simulated->GetPosition());
    if (simulated->GetType() == b2_dynamicBody) {
      // Box2D divides a dynamic body's velocity by (1 + step × damping) before moving it;
      // making up for that lets a damped body still arrive.
      velocity *= 1.0f + seconds * simulated->GetLinearDamping();
    }
    // Only a non-zero velocity wakes the body, so paused bodies stay asleep. Waking also
    // restarts Box2D's sleep timer: a body that keeps being moved is never sent to sleep.
    simulated->SetLinearVelocity(velocity);
    moved.push_back(simulated);
  }

  world_->Step(seconds, VELOCITY_ITERATIONS, POSITION_ITERATIONS);

  for (b2Body* simulated : moved) simulated->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
}

std::vector<PhysicsWorld::ContactPair> PhysicsWorld::TakeBegunContacts() {
  return std::exchange(contactRecorder_->begun, {});
}

host::GameObject* PhysicsWorld::Raycast(host::Vec2 origin, host::Vec2 direction, float distance) {
  if (!IsFinite(origin) || !IsFinite(direction)) return nullptr;

  PhysicsBody* hit = BodyContaining(origin);
  if (hit == nullptr) {
    const double length = std::hypot(static_cast<double>(direction.x), direction.y);
    if (length >= MIN_DIRECTION_LENGTH && distance > 0.0f) {
      const host::Vec2 unit{static_cast<float>(direction.x / length),
                            static_cast<float>(direction.y / length)};
      hit = FirstAlongRay(origin, unit, std::min(distance, MAX_RAY_DISTANCE));
    }
  }
  if (hit == nullptr || !resolver_) return nullptr;
  return resolver_(hit->Owner());
}

PhysicsBody* PhysicsWorld::BodyContaining(host::Vec2 point) const {
  PointQuery query(ToBox2D(point));
  b2AABB box;
  box.lowerBound = b2Vec2(point.x - POINT_QUERY_HALF_SIZE, point.y - POINT_QUERY_HALF_SIZE);
  box.upperBound = b2Vec2(point.x + POINT_QUERY_HALF_SIZE, point.y + POINT_QUERY_HALF_SIZE);
  world_->QueryAABB(&query, box);

  PhysicsBody* newest = nullptr;
  for (PhysicsBody* body : query.found) {
    if (newest == nullptr || body->creationOrder_ > newest->creationOrder_) newest = body;
  }
  return newest;
}

PhysicsBody* PhysicsWorld::FirstAlongRay(host::Vec2 origin, host::Vec2 unitDirection,
                                         float distance) const {
  const b2Vec2 start = ToBox2D(origin);
  const b2Vec2 end = start + distance * ToBox2D(unitDirection);
  // Far from the origin of the world a short ray can round to a point, which Box2D rejects.
  if (!end.IsValid() || end == start) return nullptr;

  RayQuery query;
  world_->RayCast(&query, start, end);

  const RayQuery::Hit* closest = nullptr;
  for (const RayQuery::Hit& hit : query.hits) {
    if (closest == nullptr || hit.fraction < closest->fraction ||
        (hit.fraction == closest->fraction &&
         hit.body->creationOrder_ > closest->body->creationOrder_)) {
      closest = &hit;
    }
  }
  return closest != nullptr ? closest->body : nullptr;
}

}  // namespace engine
