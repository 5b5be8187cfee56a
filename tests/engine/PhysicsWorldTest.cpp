/*
 * Drives engine::PhysicsWorld directly, without scenes or scripts, through moves, sleep, contacts,
 * rotation, scaling and ray casts. A test creates bodies under ids 1 to 4, asks for moves with
 * MovePosition, and sees them carried out by the next Step; contacts gather in the world until
 * TakeBegunContacts empties the queue. Ray casts return a host::GameObject, which the fixture's
 * resolver looks up by id among its fake objects, and HitId turns that back into a number. Many
 * tests walk a table of cases and build a new world for each, so that no case inherits bodies or
 * contacts.
 */
#include "engine/PhysicsWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/SceneBehaviour.h"

namespace engine {
namespace {

using host::BodyType;
using host::Vec2;

// 50 steps a second, 0.02 s each, so PACE below comes to 0.01 units a step.
constexpr float STEP = 1.0f / 50.0f;
// Half a unit a second, the pace of the game's drifting shapes. Much faster pushes make the
// restitution bounce separate two bodies within a step, and each new touch then really is a
// new contact.
constexpr float PACE = 0.5f * STEP;

const std::vector<Vec2> SQUARE{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
// The slanted sides run in to the apex: at height y the triangle reaches (0.5 - y) / 2 to either
// side, 0.15 at y 0.2 and 0.1 at y 0.3.
const std::vector<Vec2> TRIANGLE{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.0f, 0.5f}};
// Points along +x, so that a turn shows which way it went.
const std::vector<Vec2> ARROW{{0.0f, -0.2f}, {1.0f, 0.0f}, {0.0f, 0.2f}};

// Only the identity of an object matters to the physics world; everything else is unused.
class FakeObject final : public host::GameObject {
 public:
  explicit FakeObject(host::ObjectId id) : id_(id), name_("object " + std::to_string(id)) {}

  host::ObjectId Id() const override { return id_; }
  const std::string& Name() const override { return name_; }
  void SetName(std::string) override { Unused(); }
  const std::string& Tag() const override { Unused(); }
  void SetTag(std::string) override { Unused(); }
  host::Transform& GetTransform() override { Unused(); }
  host::SpriteDrawer* GetSpriteDrawer() override { Unused(); }
  host::Body2D* GetBody() override { Unused(); }
  host::SoundSource* GetSound(std::size_t) override { Unused(); }
  host::SpriteDrawer& AddSpriteDrawer(const host::Sprite*, host::Color) override { Unused(); }
  host::Body2D& AddBody(const host::BodyDef&) override { Unused(); }
  host::SoundSource& AddSound(const host::SoundDef&) override { Unused(); }
  host::SceneBehaviour& AddScript(std::unique_ptr<host::SceneBehaviour>) override { Unused(); }
  const std::vector<host::SceneBehaviour*>& Scripts() const override { Unused(); }

 private:
  // Being noreturn, it lets the overrides that return references do without a return statement.
  // The exception fails any test in which the world reaches for more than the id or name.
  [[noreturn]] static void Unused() { throw std::logic_error("not part of the physics world"); }

  host::ObjectId id_;
  std::string name_;
};

host::BodyDef CircleDef(float radius, BodyType type = BodyType::Dynamic) {
  host::BodyDef def;
  def.type = type;
  def.collider.kind = host::ColliderDef::Kind::Circle;
  def.collider.radius = radius;
  return def;
}

host::BodyDef PolygonDef(std::vector<Vec2> points, BodyType type = BodyType::Dynamic) {
  host::BodyDef def;
  def.type = type;
  def.collider.kind = host::ColliderDef::Kind::Polygon;
  def.collider.points = std::move(points);
  return def;
}

// Corners lie at distance 1 from the origin, counter-clockwise from +x.
std::vector<Vec2> RegularPolygon(int corners) {
  std::vector<Vec2> points;
  for (int i = 0; i < corners; ++i) {
    const double angle = 2.0 * std::numbers::pi * i / corners;
    points.push_back({static_cast<float>(std::cos(angle)), static_cast<float>(std::sin(angle))});
  }
  return points;
}

Vec2 Plus(Vec2 a, Vec2 b) {
  return Vec2{a.x + b.x, a.y + b.y};
}

// A tolerance of 0 demands exactly the same floats; tests use it where a body must not have moved
// at all.
void ExpectAt(Vec2 actual, Vec2 expected, float tolerance) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
}

// Which of the two bodies comes first in a pair is left open.
bool SamePair(const PhysicsWorld::ContactPair& pair, host::ObjectId a, host::ObjectId b) {
  return (pair.first == a && pair.second == b) || (pair.first == b && pair.second == a);
}

class PhysicsWorldTest : public ::testing::Test {
 protected:
  // Ids start at 1, so object n sits at index n - 1, and 0 or an id past the end gives null. The
  // resolver holds the fixture's address, so a world using it has to go before the fixture does;
  // the tests keep theirs as locals.
  PhysicsWorld::ObjectResolver Resolver() {
    return [this](host::ObjectId id) -> host::GameObject* {
      return id >= 1 && id <= objects_.size() ? &objects_[id - 1] : nullptr;
    };
  }

  // 0 for a miss, so that failures print the object that was hit.
  static host::ObjectId HitId(host::GameObject* hit) { return hit != nullptr ? hit->Id() : 0; }

  // Each id must equal its place in the list plus one, and the list must not grow during a test,
  // because the resolver hands out pointers into it.
  std::vector<FakeObject> objects_{FakeObject(1), FakeObject(2), FakeObject(3), FakeObject(4)};
};

// Where a body is to be after a single step. It differs from the target only when the way is
// longer than 2: towards (-3, 4), which is 5 away, 2/5 of the way ends at (-1.2, 1.6).
struct MoveCase {
  const char* name;
  BodyType type;
  float linearDamping;
  Vec2 start;
  Vec2 target;
  Vec2 expected;
};

// Box2D lets a body travel at most 2 world units in one step (b2_maxTranslation): a farther
// target is approached by exactly that much along the way to it.
const MoveCase MOVE_CASES[] = {
    {"short dynamic move", BodyType::Dynamic, 0.0f, {1, 1}, {1.3f, 0.8f}, {1.3f, 0.8f}},
    {"damped dynamic move", BodyType::Dynamic, 5.0f, {1, 1}, {1.3f, 0.8f}, {1.3f, 0.8f}},
    {"short kinematic move", BodyType::Kinematic, 0.0f, {1, 1}, {1.3f, 0.8f}, {1.3f, 0.8f}},
    {"static body is put there", BodyType::Static, 0.0f, {1, 1}, {6, 1}, {6, 1}},
    {"far dynamic move is capped", BodyType::Dynamic, 0.0f, {0, 0}, {5, 0}, {2, 0}},
    {"far diagonal move is capped", BodyType::Dynamic, 0.0f, {0, 0}, {-3, 4}, {-1.2f, 1.6f}},
    {"far kinematic move is capped", BodyType::Kinematic, 0.0f, {0, 0}, {0, -7}, {0, -2}},
};

TEST_F(PhysicsWorldTest, MoveArrivesInOneStepAndDoesNotCoast) {
  for (const MoveCase& c : MOVE_CASES) {
    SCOPED_TRACE(c.name);
    PhysicsWorld world(Resolver());
    host::BodyDef def = CircleDef(0.5f, c.type);
    // Damping slows a body while it travels, yet the move still has to end on its target, so the
    // damped case expects the same place as the undamped one.
    def.linearDamping = c.linearDamping;
    PhysicsBody& body = world.CreateBody(1, def, c.start, 0.0f, {1, 1});

    body.MovePosition(c.target);
    world.Step(STEP);
    ExpectAt(body.GetPosition(), c.expected, 1e-4f);

    const Vec2 arrived = body.GetPosition();
    // Nothing was asked for since the arrival, so any speed left over from the move would show as
    // drift in these two steps.
    world.Step(STEP);
    world.Step(STEP);
    ExpectAt(body.GetPosition(), arrived, 0.0f);
  }
}

TEST_F(PhysicsWorldTest, LaterMoveRequestReplacesEarlierOne) {
  PhysicsWorld world(Resolver());
  PhysicsBody& body = world.CreateBody(1, CircleDef(0.5f), {0, 0}, 0.0f, {1, 1});

  body.MovePosition({1.5f, 1.5f});
  // Only the latest target counts: the body ends at (0.5, 0), not at the first target nor at the
  // sum of both.
  body.MovePosition({0.5f, 0.0f});
  world.Step(STEP);

  ExpectAt(body.GetPosition(), {0.5f, 0.0f}, 1e-4f);
}

TEST_F(PhysicsWorldTest, StepOfNoLengthKeepsTheMoveForTheNextStep) {
  PhysicsWorld world(Resolver());
  PhysicsBody& body = world.CreateBody(1, CircleDef(0.5f), {0, 0}, 0.0f, {1, 1});

  body.MovePosition({0.5f, 0.0f});
  // No time passes, so the body cannot travel, but the request has to stay pending instead of
  // being used up.
  world.Step(0.0f);
  ExpectAt(body.GetPosition(), {0, 0}, 0.0f);

  world.Step(STEP);
  ExpectAt(body.GetPosition(), {0.5f, 0.0f}, 1e-4f);
}

// Drives `pusher` into whatever lies ahead of it along +x, then lets the pushed body coast
// clear of the pusher, which stops with its last move.
void PushAndLetCoast(PhysicsWorld& world, PhysicsBody& pusher) {
  // From -1.5 the pusher covers 0.1 a step and meets a body of radius 0.5 at the origin once its
  // own centre is at -0.5, after about ten moves. The remaining ones push. At 0.1 in 0.02 s that
  // is 5 units a second.
  for (int i = 0; i < 15; ++i) {
    pusher.MovePosition(Plus(pusher.GetPosition(), {0.1f, 0.0f}));
    world.Step(STEP);
  }
  // No more moves are asked for, so the pusher stands still while the pushed body keeps the speed
  // it got from the collision.
  for (int i = 0; i < 10; ++i) world.Step(STEP);
}

TEST_F(PhysicsWorldTest, SleepingBodyStaysUntilAMoveWakesIt) {
  PhysicsWorld world(Resolver());
  PhysicsBody& pusher = world.CreateBody(1, CircleDef(0.5f), {-1.5f, 0}, 0.0f, {1, 1});
  PhysicsBody& pushed = world.CreateBody(2, CircleDef(0.5f), {0, 0}, 0.0f, {1, 1});
  PushAndLetCoast(world, pusher);
  const Vec2 coasting = pushed.GetPosition();
  world.Step(STEP);
  // The body must really be coasting here; otherwise standing still after Sleep would prove
  // nothing.
  ASSERT_GT(pushed.GetPosition().x, coasting.x);

  pushed.Sleep();
  EXPECT_FALSE(pushed.IsAwake());
  const Vec2 asleepAt = pushed.GetPosition();
  for (int i = 0; i < 5; ++i) world.Step(STEP);
  ExpectAt(pushed.GetPosition(), asleepAt, 0.0f);

  // A move to where the body already is asks for no travel, so it must not wake it.
  pushed.MovePosition(pushed.GetPosition());
  world.Step(STEP);
  EXPECT_FALSE(pushed.IsAwake());
  ExpectAt(pushed.GetPosition(), asleepAt, 0.0f);

  const Vec2 placed = Plus(asleepAt, {0.0f, 3.0f});
  // SetPosition places the body at once, without a step, and leaves it asleep.
  pushed.SetPosition(placed);
  EXPECT_FALSE(pushed.IsAwake());
  ExpectAt(pushed.GetPosition(), placed, 0.0f);

  // A target some way off does wake the body, and it arrives in the same step in spite of having
  // slept.
  const Vec2 target = Plus(placed, {0.2f, 0.0f});
  pushed.MovePosition(target);
  world.Step(STEP);
  EXPECT_TRUE(pushed.IsAwake());
  ExpectAt(pushed.GetPosition(), target, 1e-4f);
}

TEST_F(PhysicsWorldTest, WakingUpDoesNotBringBackTheVelocitySleepCleared) {
  PhysicsWorld world(Resolver());
  PhysicsBody& pusher = world.CreateBody(1, CircleDef(0.5f), {-1.5f, 0}, 0.0f, {1, 1});
  PhysicsBody& pushed = world.CreateBody(2, CircleDef(0.5f), {0, 0}, 0.0f, {1, 1});
  PushAndLetCoast(world, pusher);

  pushed.Sleep();
  // Sleep threw the coasting speed away. Were it only put aside, the next step would carry the
  // body on from here.
  pushed.WakeUp();
  EXPECT_TRUE(pushed.IsAwake());
  const Vec2 wokenAt = pushed.GetPosition();
  world.Step(STEP);
  ExpectAt(pushed.GetPosition(), wokenAt, 0.0f);
}

TEST_F(PhysicsWorldTest, IdleBodyFallsAsleepAndAMoveStillWakesIt) {
  PhysicsWorld world(Resolver());
  PhysicsBody& body = world.CreateBody(1, CircleDef(0.5f), {0, 0}, 0.0f, {1, 1});

  // Box2D sends a body that has stood still for half a second to sleep.
  for (int i = 0; i < 40; ++i) world.Step(STEP);
  // 40 steps are 0.8 s, well over that half second. The test needs the body asleep, or the move
  // below would wake nothing.
  ASSERT_FALSE(body.IsAwake());

  body.MovePosition({0.0f, 0.01f});
  world.Step(STEP);
  EXPECT_TRUE(body.IsAwake());
  ExpectAt(body.GetPosition(), {0.0f, 0.01f}, 1e-5f);
}

// How two bodies approach each other and how many contacts that should begin. With otherMovesToo
// unset, the second body stays where it was created.
struct ContactCase {
  const char* name;
  BodyType mover;
  BodyType other;
  bool otherMovesToo;
  std::size_t begun;
};

// Box2D only lets a contact begin when at least one of the two bodies is dynamic.
const ContactCase CONTACT_CASES[] = {
    {"two dynamic bodies moved together", BodyType::Dynamic, BodyType::Dynamic, true, 1},
    {"dynamic into static", BodyType::Dynamic, BodyType::Static, false, 1},
    {"dynamic into kinematic", BodyType::Dynamic, BodyType::Kinematic, false, 1},
    {"kinematic through static", BodyType::Kinematic, BodyType::Static, false, 0},
    {"kinematic through kinematic", BodyType::Kinematic, BodyType::Kinematic, true, 0},
};

TEST_F(PhysicsWorldTest, ContactIsReportedOnceWhenItBegins) {
  for (const ContactCase& c : CONTACT_CASES) {
    SCOPED_TRACE(c.name);
    PhysicsWorld world(Resolver());
    // The centres are 1.4 apart and touch at 1.0. Moving together the bodies close the gap of 0.4
    // in about 20 steps, one alone in about 40, which leaves most of the 100 steps for touching or
    // passing through.
    PhysicsBody& mover = world.CreateBody(1, CircleDef(0.5f, c.mover), {-0.7f, 0}, 0.0f, {1, 1});
    PhysicsBody& other = world.CreateBody(2, CircleDef(0.5f, c.other), {0.7f, 0}, 0.0f, {1, 1});

    // Well past first touch, so that a contact reported on every touching step would show.
    std::vector<PhysicsWorld::ContactPair> begun;
    for (int i = 0; i < 100; ++i) {
      mover.MovePosition(Plus(mover.GetPosition(), {PACE, 0.0f}));
      if (c.otherMovesToo) other.MovePosition(Plus(other.GetPosition(), {-PACE, 0.0f}));
      world.Step(STEP);
      // Taken after every step, so a contact reported again while the bodies stay in touch would
      // add to the count.
      for (const auto& pair : world.TakeBegunContacts()) begun.push_back(pair);
    }

    ASSERT_EQ(begun.size(), c.begun);
    if (!begun.empty()) {
      EXPECT_TRUE(SamePair(begun.front(), 1, 2));
    }
    // Taking empties the queue.
    EXPECT_TRUE(world.TakeBegunContacts().empty());
  }
}

TEST_F(PhysicsWorldTest, ContactsQueueUpUntilTaken) {
  PhysicsWorld world(Resolver());
  // The gaps to the middle body are 0.2 on the left and 0.5 on the right, so at 0.01 a step the
  // contacts begin about 30 steps apart.
  PhysicsBody& left = world.CreateBody(1, CircleDef(0.5f), {-1.2f, 0}, 0.0f, {1, 1});
  world.CreateBody(2, CircleDef(0.5f, BodyType::Static), {0, 0}, 0.0f, {1, 1});
  PhysicsBody& right = world.CreateBody(3, CircleDef(0.5f), {1.5f, 0}, 0.0f, {1, 1});

  // The left body arrives first, the right one some steps later.
  for (int i = 0; i < 100; ++i) {
    left.MovePosition(Plus(left.GetPosition(), {PACE, 0.0f}));
    right.MovePosition(Plus(right.GetPosition(), {-PACE, 0.0f}));
    world.Step(STEP);
  }

  // Taken once, after all steps: the queue has to hold both contacts, in the order in which they
  // began.
  const std::vector<PhysicsWorld::ContactPair> begun = world.TakeBegunContacts();
  ASSERT_EQ(begun.size(), 2u);
  EXPECT_TRUE(SamePair(begun[0], 1, 2));
  EXPECT_TRUE(SamePair(begun[1], 2, 3));
}

// A frozenBeforeHit without a value leaves the setting from the definition alone, which is
// different from a value of false, which unfreezes the body.
struct TurnCase {
  const char* name;
  bool frozenByDefinition;
  std::optional<bool> frozenBeforeHit;
  bool turns;
};

const TurnCase TURN_CASES[] = {
    {"frozen by its definition", true, std::nullopt, false},
    {"free by its definition", false, std::nullopt, true},
    {"unfrozen before the hit", true, false, true},
    {"frozen before the hit", false, true, false},
};

TEST_F(PhysicsWorldTest, OffCentreHitTurnsOnlyAnUnfrozenBody) {
  for (const TurnCase& c : TURN_CASES) {
    SCOPED_TRACE(c.name);
    PhysicsWorld world(Resolver());
    host::BodyDef squareDef = PolygonDef(SQUARE);
    squareDef.freezeRotation = c.frozenByDefinition;
    PhysicsBody& square = world.CreateBody(1, squareDef, {0, 0}, 0.0f, {1, 1});
    // The ball meets the square's left side once its centre is at x -0.75, after about 15 steps.
    // It strikes 0.4 above the square's centre, and this lever arm is what would turn the square.
    PhysicsBody& ball = world.CreateBody(2, CircleDef(0.25f), {-0.9f, 0.4f}, 0.0f, {1, 1});
    if (c.frozenBeforeHit) square.SetFreezeRotation(*c.frozenBeforeHit);

    for (int i = 0; i < 100; ++i) {
      ball.MovePosition(Plus(ball.GetPosition(), {PACE, 0.0f}));
      world.Step(STEP);
    }

    // Shows that the ball did hit, without which the frozen cases would pass for no reason.
    ASSERT_EQ(world.TakeBegunContacts().size(), 1u);
    EXPECT_EQ(square.IsRotationFrozen(), !c.turns);
    if (c.turns) {
      // A push to the right above the centre turns the square clockwise, a negative angle, hence
      // fabs. The limit is in degrees.
      EXPECT_GT(std::fabs(square.GetRotation()), 1.0f);
    } else {
      // Exactly zero: a frozen body may not turn by even a rounding error.
      EXPECT_EQ(square.GetRotation(), 0.0f);
    }
  }
}

struct RotationCase {
  float degrees;
  Vec2 tip;
  Vec2 tail;
};

// The arrow's tip half a unit out from its origin, and the opposite point.
const RotationCase ROTATION_CASES[] = {
    {90.0f, {0.0f, 0.5f}, {0.0f, -0.5f}},
    {-90.0f, {0.0f, -0.5f}, {0.0f, 0.5f}},
    {180.0f, {-0.5f, 0.0f}, {0.5f, 0.0f}},
    {450.0f, {0.0f, 0.5f}, {0.0f, -0.5f}},
    {37.5f, {0.3967f, 0.3044f}, {-0.3967f, -0.3044f}},
};

TEST_F(PhysicsWorldTest, RotationIsInDegreesCounterClockwiseAboutTheOrigin) {
  for (const RotationCase& c : ROTATION_CASES) {
    SCOPED_TRACE(c.degrees);
    PhysicsWorld world(Resolver());
    host::BodyDef def = PolygonDef(ARROW);
    // Freezing keeps collisions from turning the body, but SetRotation must still work.
    def.freezeRotation = true;
    const Vec2 origin{2.0f, -1.0f};
    PhysicsBody& arrow = world.CreateBody(1, def, origin, 0.0f, {1, 1});

    arrow.SetRotation(c.degrees);

    // The angle comes back just as it was set: 450 stays 450 and is not wrapped to 90, although
    // the collider lies the same way for both.
    EXPECT_EQ(arrow.GetRotation(), c.degrees);
    ExpectAt(arrow.GetPosition(), origin, 0.0f);
    EXPECT_EQ(HitId(world.Raycast(Plus(origin, c.tip), {0, 0})), 1u);
    EXPECT_EQ(HitId(world.Raycast(Plus(origin, c.tail), {0, 0})), 0u);

    const Vec2 moved{-4.0f, 3.0f};
    // Placing the body elsewhere must carry the turned collider along and leave the angle as it
    // is.
    arrow.SetPosition(moved);
    EXPECT_EQ(arrow.GetRotation(), c.degrees);
    EXPECT_EQ(HitId(world.Raycast(Plus(moved, c.tip), {0, 0})), 1u);
  }
}

TEST_F(PhysicsWorldTest, BodyStartsWithTheRotationItWasCreatedWith) {
  PhysicsWorld world(Resolver());
  PhysicsBody& arrow = world.CreateBody(1, PolygonDef(ARROW), {0, 0}, 90.0f, {1, 1});

  EXPECT_EQ(arrow.GetRotation(), 90.0f);
  // Turned by 90 degrees the arrow points up, so its middle is above the origin and the place to
  // the right, where it would lie unturned, is empty.
  EXPECT_EQ(HitId(world.Raycast({0.0f, 0.5f}, {0, 0})), 1u);
  EXPECT_EQ(HitId(world.Raycast({0.5f, 0.0f}, {0, 0})), 0u);
}

TEST_F(PhysicsWorldTest, TurningByReadAndSetAccumulatesNoConversionError) {
  PhysicsWorld world(Resolver());
  PhysicsBody& body = world.CreateBody(1, CircleDef(0.5f), {0, 0}, 0.0f, {1, 1});

  // A menu shape spins by adding to the rotation it reads back, once a frame.
  float expected = 0.0f;
  for (int frame = 0; frame < 500; ++frame) {
    // The sum passes 360 degrees on the way, about 525 in all, and the body is stepped after each
    // turn. The exact comparison below holds only if neither a conversion to radians and back nor
    // a step alters the stored degrees.
    body.SetRotation(body.GetRotation() + 1.05f);
    expected += 1.05f;
    world.Step(STEP);
  }

  EXPECT_EQ(body.GetRotation(), expected);
}

// One collider, its scale and a probe given relative to the body's position.
struct PointCase {
  const char* name;
  host::BodyDef def;
  Vec2 scale;
  Vec2 probe;
  bool hit;
};

// On the diagonal, (0.35, 0.35) is 0.495 from the centre and inside radius 0.5, while (0.4, 0.4)
// is 0.566 away. A circle under uneven scale stays a circle: the factors 2 and 0.5 give radius 1,
// which holds 0.9. Mirrored in y, the triangle is widest at the top and reaches 0.4 to the side at
// y 0.3.
const PointCase POINT_CASES[] = {
    {"circle centre", CircleDef(0.5f), {1, 1}, {0.0f, 0.0f}, true},
    {"circle just inside the rim", CircleDef(0.5f), {1, 1}, {0.35f, 0.35f}, true},
    {"circle's bounding-box corner", CircleDef(0.5f), {1, 1}, {0.4f, 0.4f}, false},
    {"circle takes the larger scale", CircleDef(0.5f), {2.0f, 0.5f}, {0.0f, 0.9f}, true},
    {"square near its corner", PolygonDef(SQUARE), {1, 1}, {0.49f, 0.49f}, true},
    {"square just outside its side", PolygonDef(SQUARE), {1, 1}, {0.51f, 0.49f}, false},
    {"stretched square along x", PolygonDef(SQUARE), {2.0f, 1.0f}, {0.9f, 0.4f}, true},
    {"stretched square across", PolygonDef(SQUARE), {2.0f, 1.0f}, {0.4f, 0.9f}, false},
    {"triangle centre", PolygonDef(TRIANGLE), {1, 1}, {0.0f, 0.0f}, true},
    {"triangle inside its slanted edge", PolygonDef(TRIANGLE), {1, 1}, {0.1f, 0.2f}, true},
    {"triangle beside its slanted edge", PolygonDef(TRIANGLE), {1, 1}, {0.4f, 0.3f}, false},
    {"mirrored triangle inside", PolygonDef(TRIANGLE), {1, -1}, {0.3f, 0.3f}, true},
    {"mirrored triangle beside", PolygonDef(TRIANGLE), {1, -1}, {0.4f, -0.3f}, false},
    {"empty space", CircleDef(0.5f), {1, 1}, {3.0f, 0.0f}, false},
};

TEST_F(PhysicsWorldTest, PointCastFindsTheColliderUnderThePoint) {
  for (const PointCase& c : POINT_CASES) {
    SCOPED_TRACE(c.name);
    PhysicsWorld world(Resolver());
    // Away from the origin, so that mixing up local and world coordinates would miss.
    const Vec2 position{3.0f, -2.0f};
    world.CreateBody(1, c.def, position, 0.0f, c.scale);

    // A direction of zero length turns the ray cast into a test of the single point.
    EXPECT_EQ(HitId(world.Raycast(Plus(position, c.probe), {0, 0})), c.hit ? 1u : 0u);
  }
}

TEST_F(PhysicsWorldTest, RescalingMovesTheColliderBoundary) {
  PhysicsWorld world(Resolver());
  PhysicsBody& body = world.CreateBody(1, CircleDef(0.5f), {0, 0}, 0.0f, {1, 1});
  // Outside radius 0.5 and inside radius 1. Scaling back must shrink the circle again, so each
  // scale applies to the defined shape and not to the last scaled one.
  const Vec2 probe{0.8f, 0.0f};

  EXPECT_EQ(HitId(world.Raycast(probe, {0, 0})), 0u);
  world.SetBodyScale(body, {2, 2});
  EXPECT_EQ(HitId(world.Raycast(probe, {0, 0})), 1u);
  world.SetBodyScale(body, {1, 1});
  EXPECT_EQ(HitId(world.Raycast(probe, {0, 0})), 0u);
}

// A zero in either axis leaves the shape without area, so no collider can be built from it.
struct FlatCase {
  const char* name;
  host::BodyDef def;
  Vec2 flat;
};

const FlatCase FLAT_CASES[] = {
    {"circle flat in x", CircleDef(0.5f), {0.0f, 1.0f}},
    {"square flat in y", PolygonDef(SQUARE), {1.0f, 0.0f}},
    {"triangle flat in both", PolygonDef(TRIANGLE), {0.0f, 0.0f}},
};

TEST_F(PhysicsWorldTest, FlattenedColliderIsLeftOutUntilItsScaleReturns) {
  for (const FlatCase& c : FLAT_CASES) {
    SCOPED_TRACE(c.name);
    PhysicsWorld world(Resolver());
    PhysicsBody& flat = world.CreateBody(1, c.def, {0, 0}, 0.0f, {1, 1});
    PhysicsBody& mover = world.CreateBody(2, CircleDef(0.25f), {-1.0f, 0}, 0.0f, {1, 1});

    world.SetBodyScale(flat, c.flat);
    EXPECT_FALSE(flat.HasCollider());
    EXPECT_EQ(HitId(world.Raycast({0, 0}, {0, 0})), 0u);
    // The mover travels 2 units, from x -1 to 1, straight across the flattened body, and no
    // contact may begin. It ends far enough away not to cover the origin, which the last ray cast
    // probes.
    for (int i = 0; i < 20; ++i) {
      mover.MovePosition(Plus(mover.GetPosition(), {0.1f, 0.0f}));
      world.Step(STEP);
    }
    EXPECT_TRUE(world.TakeBegunContacts().empty());

    world.SetBodyScale(flat, {1, 1});
    EXPECT_TRUE(flat.HasCollider());
    EXPECT_EQ(HitId(world.Raycast({0, 0}, {0, 0})), 1u);
  }
}

TEST_F(PhysicsWorldTest, BodyCreatedFlatHasNoCollider) {
  PhysicsWorld world(Resolver());
  PhysicsBody& body = world.CreateBody(1, PolygonDef(SQUARE), {0, 0}, 0.0f, {1, 0});

  EXPECT_FALSE(body.HasCollider());
  EXPECT_EQ(HitId(world.Raycast({0, 0}, {0, 0})), 0u);
  // A step has to cope with a body that has no collider.
  world.Step(STEP);
}

// Points that make no polygon Box2D accepts; nine corners are one more than its limit of eight.
struct BadPolygonCase {
  const char* name;
  std::vector<Vec2> points;
};

// Each of these would abort inside Box2D if handed over.
const BadPolygonCase BAD_POLYGON_CASES[] = {
    {"two points", {{0, 0}, {1, 0}}},
    {"points on one line", {{0, 0}, {1, 0}, {2, 0}}},
    {"points closer than Box2D welds", {{0, 0}, {0.001f, 0}, {0, 0.001f}}},
    {"nine points", RegularPolygon(9)},
};

TEST_F(PhysicsWorldTest, UnusablePolygonGetsNoCollider) {
  for (const BadPolygonCase& c : BAD_POLYGON_CASES) {
    SCOPED_TRACE(c.name);
    PhysicsWorld world(Resolver());
    PhysicsBody& body = world.CreateBody(1, PolygonDef(c.points), {0, 0}, 0.0f, {1, 1});

    // The body itself is still created and only goes without a collider, so CreateBody can return
    // a reference even for these points.
    EXPECT_FALSE(body.HasCollider());
    EXPECT_EQ(HitId(world.Raycast({0.0f, 0.0f}, {0, 0})), 0u);
  }
}

TEST_F(PhysicsWorldTest, OverlappingCollidersGiveTheNewestBodyFirst) {
  PhysicsWorld world(Resolver());
  PhysicsBody& older = world.CreateBody(1, CircleDef(1.0f), {0, 0}, 0.0f, {1, 1});
  PhysicsBody& newer = world.CreateBody(2, CircleDef(1.0f), {0.5f, 0}, 0.0f, {1, 1});
  // The older circle covers x -1..1 and the newer one -0.5..1.5, so 0.2 lies in both and 1.3 in
  // the newer alone.
  const Vec2 shared{0.2f, 0.0f};
  const Vec2 newerOnly{1.3f, 0.0f};

  EXPECT_EQ(HitId(world.Raycast(shared, {0, 0})), 2u);
  EXPECT_EQ(HitId(world.Raycast(newerOnly, {0, 0})), 2u);

  world.DestroyBody(newer);
  EXPECT_EQ(world.BodyCount(), 1u);
  // With the newer body gone, the older one that it covered is found at the shared point.
  EXPECT_EQ(HitId(world.Raycast(shared, {0, 0})), 1u);
  EXPECT_EQ(HitId(world.Raycast(newerOnly, {0, 0})), 0u);

  world.DestroyBody(older);
  EXPECT_EQ(world.BodyCount(), 0u);
  EXPECT_EQ(HitId(world.Raycast(shared, {0, 0})), 0u);
}

// A ray and the id it should find, 0 for a miss. The circle's rim is 4.5 away from x -5, so a
// limit of 4.4 falls short and 4.6 reaches it. The limit is in world units whatever the
// direction's length: (10, 0) counts like (1, 0).
struct RayCase {
  const char* name;
  Vec2 origin;
  Vec2 direction;
  float distance;
  host::ObjectId hit;
};

// Also serves as the non-finite origin in the table below.
constexpr float NO_LIMIT = std::numeric_limits<float>::infinity();

// A unit circle of object 1 at the origin and a square of object 2 centred at (3, 0).
const RayCase RAY_CASES[] = {
    {"closest along the ray", {-5, 0}, {1, 0}, NO_LIMIT, 1},
    {"stops short of the circle", {-5, 0}, {1, 0}, 4.4f, 0},
    {"reaches the circle", {-5, 0}, {1, 0}, 4.6f, 1},
    {"direction length does not stretch the ray", {-5, 0}, {10, 0}, 4.6f, 1},
    {"between the two, looking right", {1.5f, 0}, {1, 0}, NO_LIMIT, 2},
    {"between the two, looking left", {1.5f, 0}, {-1, 0}, NO_LIMIT, 1},
    {"from inside the square", {3.0f, 0.2f}, {1, 0}, NO_LIMIT, 2},
    {"from inside, with no distance", {3.0f, 0.2f}, {1, 0}, 0.0f, 2},
    {"passing above both", {-5, 2}, {1, 0}, NO_LIMIT, 0},
    {"pointing away", {-5, 0}, {-1, 0}, NO_LIMIT, 0},
    {"point in the square", {2.8f, 0.2f}, {0, 0}, NO_LIMIT, 2},
    {"point between the two", {1.5f, 0}, {0, 0}, NO_LIMIT, 0},
    {"too short a direction counts as none", {-5, 0}, {1e-7f, 0}, NO_LIMIT, 0},
    {"non-finite origin", {NO_LIMIT, 0}, {-1, 0}, NO_LIMIT, 0},
};

TEST_F(PhysicsWorldTest, RayFindsTheFirstColliderAlongIt) {
  // One world serves all the rays, as no case moves a body or takes a step.
  PhysicsWorld world(Resolver());
  world.CreateBody(1, CircleDef(0.5f), {0, 0}, 0.0f, {1, 1});
  world.CreateBody(2, PolygonDef(SQUARE), {3, 0}, 0.0f, {1, 1});

  for (const RayCase& c : RAY_CASES) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(HitId(world.Raycast(c.origin, c.direction, c.distance)), c.hit);
  }
}

TEST_F(PhysicsWorldTest, DestroyedBodyNoLongerStopsRays) {
  PhysicsWorld world(Resolver());
  PhysicsBody& near = world.CreateBody(1, CircleDef(0.5f), {0, 0}, 0.0f, {1, 1});
  world.CreateBody(2, PolygonDef(SQUARE), {3, 0}, 0.0f, {1, 1});

  world.DestroyBody(near);

  EXPECT_EQ(world.BodyCount(), 1u);
  // The ray starts where the first body would have stopped it and now has to go on to the square
  // behind.
  EXPECT_EQ(HitId(world.Raycast({-5, 0}, {1, 0})), 2u);
  EXPECT_EQ(HitId(world.Raycast({0, 0}, {0, 0})), 0u);
}

// The outcome of a run: where the bodies end, how they are turned, and all contacts in the order
// reported.
struct Snapshot {
  std::vector<Vec2> positions;
  std::vector<float> rotations;
  std::vector<PhysicsWorld::ContactPair> contacts;
};

// The speed along one axis, turned back towards the box once the body is outside it.
float IntoBox(float position, float speed) {
  constexpr float BOX_HALF_SIZE = 2.0f;
  if (std::fabs(position) <= BOX_HALF_SIZE) return speed;
  // The sign comes from the side the body is on, not from flipping the speed. A body at 2.1 with
  // speed 3 gets -3, and if it is still outside one step later it keeps -3, where a flip would
  // send it out again.
  return position > 0.0f ? -std::fabs(speed) : std::fabs(speed);
}

// Four free-turning bodies bouncing inside a box and off each other.
Snapshot RunBumpingBodies(PhysicsWorld& world) {
  std::vector<PhysicsBody*> bodies;
  std::vector<Vec2> velocities{{3.0f, 2.0f}, {-2.5f, 3.5f}, {2.0f, -3.0f}, {-3.5f, -2.5f}};
  const Vec2 starts[] = {{-1.5f, -1.5f}, {1.5f, -1.5f}, {-1.5f, 1.5f}, {1.5f, 1.5f}};
  for (host::ObjectId id = 1; id <= 4; ++id) {
    // Squares for even ids and circles for odd ones, so the run includes contacts between
    // different shapes.
    const host::BodyDef def = id % 2 == 0 ? PolygonDef(SQUARE) : CircleDef(0.5f);
    bodies.push_back(&world.CreateBody(id, def, starts[id - 1], 0.0f, {1, 1}));
  }
  Snapshot snapshot;
  for (int step = 0; step < 300; ++step) {
    for (std::size_t i = 0; i < bodies.size(); ++i) {
      const Vec2 at = bodies[i]->GetPosition();
      velocities[i] = {IntoBox(at.x, velocities[i].x), IntoBox(at.y, velocities[i].y)};
      // The next target is worked out from where the body really is, so a bounce in one step feeds
      // into the next. The fastest speed here, 3.5, makes 0.07 a step, far below Box2D's limit of
      // 2.
      bodies[i]->MovePosition(Plus(at, {velocities[i].x * STEP, velocities[i].y * STEP}));
    }
    world.Step(STEP);
    for (const auto& pair : world.TakeBegunContacts()) snapshot.contacts.push_back(pair);
  }
  for (PhysicsBody* body : bodies) {
    snapshot.positions.push_back(body->GetPosition());
    snapshot.rotations.push_back(body->GetRotation());
  }
  return snapshot;
}

TEST_F(PhysicsWorldTest, SameInputsGiveTheSameRun) {
  PhysicsWorld first(Resolver());
  // Both worlds exist at the same time, so state shared between them could make the runs differ.
  PhysicsWorld second(Resolver());

  const Snapshot a = RunBumpingBodies(first);
  const Snapshot b = RunBumpingBodies(second);

  // Without any contact, the comparison of contacts would hold trivially and the run would not
  // have tested collisions.
  ASSERT_FALSE(a.contacts.empty());
  EXPECT_EQ(a.contacts, b.contacts);
  EXPECT_EQ(a.rotations, b.rotations);
  ASSERT_EQ(a.positions.size(), b.positions.size());
  for (std::size_t i = 0; i < a.positions.size(); ++i)
    ExpectAt(a.positions[i], b.positions[i], 0.0f);
}

}  // namespace
}  // namespace engine
