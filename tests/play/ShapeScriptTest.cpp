// The answer shape: its edge rule, its set-up and label, its body and its sounds.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "content/Art.h"
#include "core/Circle.h"
#include "core/Constants.h"
#include "core/Square.h"
#include "core/Triangle.h"
#include "engine/GuiPass.h"
#include "play/Main.h"
#include "play/ShapeScript.h"
#include "support/GameHarness.h"
#include "support/GameSceneFixture.h"

namespace {

// ---- The edge rule on its own --------------------------------------------------------------

struct EdgeCase {
  // Becomes the test's own name through the generator passed to the suite below, so it must be
  // unique and hold only letters, digits and underscores.
  const char* name;
  // Fed in as x for the horizontal rule and as y for the vertical one; the unused axis is held at
  // 0.5, inside the band.
  float coordinate;
  // The direction flag on entry: true means right or up, false means left or down.
  bool before;
  // The flag expected afterwards. It differs from `before` only where a shape heading out has
  // passed the edge on that side: beyond 0.7 while going right or up, below 0.3 while going left
  // or down.
  bool after;
};

// Runs each row of the table against both axes, so one list of coordinates covers left, right, up
// and down.
class EdgeRule : public ::testing::TestWithParam<EdgeCase> {};

// Uses a fresh script for each axis and no scene at all: the rule depends only on the stored flag
// and the point passed in.
TEST_P(EdgeRule, TurnsOnlyFromTheBandsEdgesOn) {
  const EdgeCase& c = GetParam();
  game::ShapeScript horizontal;
  horizontal.SetRight(c.before);
  // The other flag starts as the opposite of the tested one, so writing the result to the wrong
  // flag, or to both, shows up below.
  horizontal.SetUp(!c.before);
  // The call both returns the new direction and stores it, so the returned value and the getter
  // are checked separately.
  EXPECT_EQ(horizontal.GoToRight({c.coordinate, 0.5f}), c.after);
  EXPECT_EQ(horizontal.IsGoingRight(), c.after);
  EXPECT_EQ(horizontal.IsGoingUp(), !c.before) << "the other direction is left alone";

  game::ShapeScript vertical;
  vertical.SetUp(c.before);
  vertical.SetRight(!c.before);
  // The vertical rule reads y. Here x is the neutral 0.5, so a rule that looked at the wrong
  // coordinate would keep its direction and fail the turning rows.
  EXPECT_EQ(vertical.GoUp({0.5f, c.coordinate}), c.after);
  EXPECT_EQ(vertical.IsGoingUp(), c.after);
  EXPECT_EQ(vertical.IsGoingRight(), !c.before);
}

// 0.7f lies just below 0.7 and 0.3f just above 0.3: neither is an edge yet.
INSTANTIATE_TEST_SUITE_P(
    ShapeScript, EdgeRule,
    ::testing::Values(
        EdgeCase{"NearestFloatToSevenTenthsKeeps", 0.7f, true, true},
        EdgeCase{"NextFloatAboveSevenTenthsTurns", std::nextafter(0.7f, 1.0f), true, false},
        EdgeCase{"FarBeyondTheUpperEdgeTurns", 1.2f, true, false},
        EdgeCase{"UpperEdgeKeepsTheTurnedWay", 0.9f, false, false},
        EdgeCase{"NearestFloatToThreeTenthsKeeps", 0.3f, false, false},
        EdgeCase{"NextFloatBelowThreeTenthsTurns", std::nextafter(0.3f, 0.0f), false, true},
        EdgeCase{"BelowTheLowerEdgeTurns", -0.1f, false, true},
        EdgeCase{"InsideTheBandKeepsEither", 0.5f, true, true},
        EdgeCase{"InsideTheBandKeepsTheOther", 0.5f, false, false}),
    [](const ::testing::TestParamInfo<EdgeCase>& info) { return std::string(info.param.name); });

// ---- Shapes of a running game --------------------------------------------------------------

class AnswerShape : public harness::GameSceneTest {
 protected:
  // Opens a new game scene and runs its first frame. A test may call it again to get another game
  // under other preferences; references to shapes of the earlier game must not be used after that.
  void Start(std::optional<float> soundVolume = std::nullopt) {
    Open({}, [soundVolume](host::Preferences& prefs) {
      // Written only when a value is given, so the case with no stored preference really is tested
      // as absent and not as a stored zero.
      if (soundVolume) prefs.SetFloat("soundVolume", *soundVolume);
    });
    // One frame deals the shapes and draws their labels; the tests that follow rely on the state
    // before any physics step has moved a body.
    run->RunFrames(1);
  }

  // This is the scene's own list, not a copy, so it changes when a round is dealt. The back
  // element is the shape drawn on top, and the front one is the lowest.
  const std::vector<game::ShapeScript*>& Shapes() const { return Main().GetShapes(); }

  void QuarterSecondFrame() {
    // The argument is a frame rate, as with the 40 used further down for frames of 1/40 s. A frame
    // this slow contains several fixed physics steps, which a quick frame may lack altogether.
    run->Backend().WaitForNextFrame(2);
    run->Engine().RunFrame();
  }

  const std::vector<engine::GuiPass::Command>& Labels() const {
    // The cast to a reference throws if the host's GUI is of another type, so a wrong set-up fails
    // here rather than giving an empty list.
    return dynamic_cast<engine::GuiPass&>(run->Host().GetGui()).Commands();
  }

  // Finds a label by its exact text and returns a copy, which stays valid when later frames redraw
  // the list. An empty result means that nothing with this text was drawn; of two equal texts the
  // first is returned.
  std::optional<engine::GuiPass::Command> LabelOf(const std::string& text) const {
    for (const engine::GuiPass::Command& command : Labels()) {
      if (command.text == text) return command;
    }
    return std::nullopt;
  }
};

// What a label's font and offsets are for each kind, with the size still 0 when it is built.
struct KindNumbers {
  // The number from which the text's length is subtracted: a circle with a text of five characters
  // gets 77 - 5 = 72 before scaling to the screen width.
  int fontAtSizeZero;
  // The label's top lies its height divided by this above the shape's centre. For a label 30 high,
  // 2 gives 15 and so centres it, while a triangle's 3 gives 10 and lets the text sit 5 lower.
  float labelTopDivisor;
  // The range, both ends included, in which the randomly drawn scale must fall.
  float smallest, largest;
};

// The circle's numbers are the fallback: anything that is neither a triangle nor a square gets
// them, a null pointer included.
KindNumbers NumbersOf(const core::Shape* shape) {
  if (dynamic_cast<const core::Triangle*>(shape) != nullptr) return {71, 3.0f, 0.35f, 0.45f};
  if (dynamic_cast<const core::Square*>(shape) != nullptr) return {79, 2.0f, 0.2f, 0.4f};
  return {77, 2.0f, 0.2f, 0.3f};
}

// Counts characters, not bytes, by skipping UTF-8 continuation bytes, whose top two bits are 10.
// The root sign takes three bytes, so a root of 16 is five bytes long but counts as three
// characters.
int CharacterCount(const std::string& utf8) {
  int count = 0;
  for (const char c : utf8) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return count;
}

// Checks the label twice: in the frame a round is dealt, when the shape has no reported position,
// and again after physics steps have supplied one.
TEST_F(AnswerShape, TheLabelIsSizedForTheTextAndCentredOnTheShape) {
  Start();
  // A new round, looked at in the frame it was dealt: no physics step has placed it yet.
  for (const game::ShapeScript* shape : Shapes()) {
    if (!shape->IsCorrect()) {
      run->Press(ScreenOf(*shape));
      // Pressing deals a new round and so changes the list being walked; going on with the loop
      // after that would use iterators that may no longer be valid.
      break;
    }
  }
  host::Gui& gui = run->Host().GetGui();
  const float screenHeight = run->Host().GetApp().ScreenPixelHeight();
  for (const game::ShapeScript* shape : Shapes()) {
    const std::string text = shape->GetEquation().ToString();
    SCOPED_TRACE(text);
    const KindNumbers kind = NumbersOf(shape->GetShape());
    const host::GuiStyle& style = shape->GetLabelStyle();
    // The product is cut to a whole number first and then divided as an integer. At a screen width
    // of 720 a circle with five characters gives 720 * 72 = 51840, and 51840 / 1440 = 36.
    EXPECT_EQ(style.fontSize,
              static_cast<int>(core::Constants::screenWidth *
                               static_cast<float>(kind.fontAtSizeZero - CharacterCount(text))) /
                  1440);
    EXPECT_EQ(style.textColor, (host::Color{0, 0, 0, 1}));
    // Measured with the shape's own style, so the expected rectangle follows whatever font size
    // was just checked.
    const host::Vec2 size = gui.CalcSize(style, text);
    const std::optional<engine::GuiPass::Command> label = LabelOf(text);
    ASSERT_TRUE(label.has_value());
    // Placed around the lower-left corner until the first step reports where the body is.
    EXPECT_FLOAT_EQ(label->rect.x, -size.x / 2);
    // Screen positions count up from the bottom and GUI rectangles down from the top, so a shape
    // at height 0 has its label at the full screen height less the offset.
    EXPECT_FLOAT_EQ(label->rect.y, screenHeight - size.y / kind.labelTopDivisor);
    EXPECT_EQ(label->fontSize, style.fontSize);
  }

  // Enough frames for a physics step to report the position to each shape, after which the labels
  // must follow the bodies.
  run->RunFrames(5);
  for (const game::ShapeScript* shape : Shapes()) {
    const std::string text = shape->GetEquation().ToString();
    SCOPED_TRACE(text);
    const KindNumbers kind = NumbersOf(shape->GetShape());
    const host::Vec2 size = gui.CalcSize(shape->GetLabelStyle(), text);
    const host::Vec2 at = shape->GetShapeScreenPosition();
    const std::optional<engine::GuiPass::Command> label = LabelOf(text);
    ASSERT_TRUE(label.has_value());
    EXPECT_FLOAT_EQ(label->rect.x, at.x - size.x / 2);
    // The same flip with a real position: on a screen 900 high, a square at 600 with a label 40
    // high has its top at 900 - 600 - 20 = 280.
    EXPECT_FLOAT_EQ(label->rect.y, screenHeight - at.y - size.y / kind.labelTopDivisor);
    // One step behind the body at most.
    EXPECT_NEAR(at.x, ScreenOf(*shape).x, 3.0f);
  }
}

TEST_F(AnswerShape, BeginningDrawsTheSizeAndSetsColourAndSoundVolumes) {
  // An absent preference must leave both sounds at volume 0, while a stored 0.6 must reach both
  // unchanged.
  for (const std::optional<float> stored : {std::optional<float>{}, std::optional<float>{0.6f}}) {
    SCOPED_TRACE(stored ? "soundVolume stored" : "soundVolume absent");
    Start(stored);
    for (const game::ShapeScript* shape : Shapes()) {
      const KindNumbers kind = NumbersOf(shape->GetShape());
      const host::Vec3 scale = shape->GetGameObject().GetTransform().GetLocalScale();
      EXPECT_GE(scale.x, kind.smallest);
      EXPECT_LE(scale.x, kind.largest);
      // One size is drawn and used for both axes. Two separate draws would stretch the sprite and
      // leave the shape's length true of x alone.
      EXPECT_EQ(scale.y, scale.x);
      EXPECT_EQ(scale.z, 0.0f);
      EXPECT_EQ(shape->GetShapeLength(), static_cast<double>(scale.x));
      EXPECT_EQ(shape->GetGameObject().GetSpriteDrawer()->GetColor(), shape->GetColor());
      EXPECT_EQ(shape->corr->GetVolume(), stored.value_or(0.0f));
      EXPECT_EQ(shape->incorr->GetVolume(), stored.value_or(0.0f));
      // The speeds are drawn without a sign, since the direction lives in the two flags; a
      // negative value here would reverse what the flags mean.
      EXPECT_GE(shape->GetOriginalVelocityX(), 0.2f);
      EXPECT_LE(shape->GetOriginalVelocityX(), 0.5f);
      EXPECT_GE(shape->GetOriginalVelocityY(), 0.2f);
      EXPECT_LE(shape->GetOriginalVelocityY(), 0.5f);
    }
  }
}

// Keeps a shape beyond the edge through three frames that must not test it and one that must. The
// paused pass shows that a shape standing still is tested as well.
TEST_F(AnswerShape, TurnsAtTheBandsEdgesOnlyOnEveryFourthFrame) {
  for (const bool paused : {false, true}) {
    SCOPED_TRACE(paused ? "paused" : "moving");
    Start();
    while (run->Engine().FramesRun() % 4 != 1) run->RunFrames(1);
    // The top shape, moved beyond the right edge and heading further out on both axes.
    game::ShapeScript& shape = *Shapes().back();
    // The edge rule works on fractions of the screen and the body on world units, so 0.8 of the
    // width and height, beyond the 0.7 edge, is converted through the camera.
    const host::Vec3 beyond = run->Host().GetCamera().ScreenToWorld(
        {0.8f * core::Constants::screenWidth, 0.8f * core::Constants::screenHeight, 0});
    shape.GetGameObject().GetBody()->SetPosition({beyond.x, beyond.y});
    shape.SetRight(true);
    shape.SetUp(true);
    // The others stand still, so that none of them pushes this one about.
    for (game::ShapeScript* other : Shapes()) other->SetIsPaused(other != &shape || paused);

    // Every one of these frames has physics steps, but none is a test frame.
    for (int frame = 0; frame < 3; ++frame) {
      // Guards the frame count the test depends on: the three frames start at remainders 1, 2 and
      // 3. If one started at 0, the edge test would run early and the checks below would mislead.
      ASSERT_NE(run->Engine().FramesRun() % 4, 0u);
      QuarterSecondFrame();
      EXPECT_TRUE(shape.IsGoingRight());
      EXPECT_TRUE(shape.IsGoingUp());
    }
    if (paused) {
      // Compared exactly: a paused shape has to stay on the very spot it was put, through frames
      // that do run physics steps.
      EXPECT_EQ(shape.GetX(), beyond.x);
      EXPECT_EQ(shape.GetY(), beyond.y);
    } else {
      EXPECT_GT(shape.GetX(), beyond.x) << "the shape overshoots the edge between tests";
    }
    // The frame about to run starts at remainder 0, the one on which both directions are tested,
    // so both flags must turn in the same frame.
    ASSERT_EQ(run->Engine().FramesRun() % 4, 0u);
    QuarterSecondFrame();
    EXPECT_FALSE(shape.IsGoingRight());
    EXPECT_FALSE(shape.IsGoingUp());
  }
}

// Follows one shape through running, paused and running again; the label and the body must change
// together each time.
TEST_F(AnswerShape, APausedShapeSleepsAndDrawsNoLabelAndResumesAtItsOwnSpeed) {
  Start();
  game::ShapeScript& shape = *Shapes().front();
  const std::string text = shape.GetEquation().ToString();
  run->RunFrames(5);
  ASSERT_TRUE(LabelOf(text).has_value());

  shape.SetIsPaused(true);
  // The pause gets a few frames to take effect before the position is noted; only from then on
  // must it stay exactly the same.
  run->RunFrames(3);
  const host::Vec2 at{shape.GetX(), shape.GetY()};
  run->RunFrames(10);
  EXPECT_EQ(shape.GetX(), at.x);
  EXPECT_EQ(shape.GetY(), at.y);
  EXPECT_FALSE(shape.GetGameObject().GetBody()->IsAwake());
  // The current speed falls to 0 while the original speed is kept apart from it, which is what
  // lets the shape resume at its own speed below.
  EXPECT_EQ(shape.GetVelocityX(), 0.0f);
  EXPECT_FALSE(LabelOf(text).has_value());
  EXPECT_EQ(Labels().size(), 3u) << "the other shapes still draw theirs";

  shape.SetIsPaused(false);
  run->RunFrames(10);
  EXPECT_TRUE(shape.GetGameObject().GetBody()->IsAwake());
  EXPECT_EQ(shape.GetVelocityX(), shape.GetOriginalVelocityX());
  EXPECT_EQ(shape.GetVelocityY(), shape.GetOriginalVelocityY());
  EXPECT_NE((host::Vec2{shape.GetX(), shape.GetY()}), at);
  EXPECT_TRUE(LabelOf(text).has_value());
}

// Tells whether a point, relative to the outline's centre, lies in a collider. Points on the edge
// count as inside. The polygon branch holds only for convex outlines whose points run
// counter-clockwise.
bool Inside(const host::ColliderDef& outline, host::Vec2 p) {
  if (outline.kind == host::ColliderDef::Kind::Circle) {
    return std::hypot(p.x, p.y) <= outline.radius;
  }
  const std::size_t n = outline.points.size();
  for (std::size_t i = 0; i < n; ++i) {
    // The remainder joins the last point back to the first, closing the outline.
    const host::Vec2 a = outline.points[i], b = outline.points[(i + 1) % n];
    // The cross product is negative when the point lies to the right of the edge. For the edge
    // from (0, 0) to (1, 0) and the point (0.5, -0.1) it is 1 * -0.1 - 0 * 0.5 = -0.1, so the
    // point is outside.
    if ((b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x) < 0) return false;
  }
  return true;
}

// Both outlines hold their centre, so moving a point out (in) a little and finding it still
// inside (outside) keeps it clear of the edge.
bool ClearlyInside(const host::ColliderDef& outline, host::Vec2 p) {
  // With a radius of 1, a point at 0.94 is tested at 0.996 and accepted, while one at 0.95 is
  // tested at 1.007 and refused as too near the edge.
  return Inside(outline, {p.x * 1.06f, p.y * 1.06f});
}
bool ClearlyOutside(const host::ColliderDef& outline, host::Vec2 p) {
  // With a radius of 1, a point at 1.05 is tested at 0.987 and refused, while one at 1.07 is
  // tested at 1.006 and accepted.
  return !Inside(outline, {p.x * 0.94f, p.y * 0.94f});
}

// The first point of the upper half, in a sprite's own units at scale 1, that lies in `in`
// and not in `out`.
std::optional<host::Vec2> PointIn(const host::ColliderDef& in, const host::ColliderDef& out,
                                  float reach) {
  for (int degrees = 0; degrees <= 180; degrees += 5) {
    const float angle = static_cast<float>(degrees) * 3.14159265f / 180.0f;
    // Goes beyond 1 because a corner can stick out further than the circle whose radius is the
    // reach.
    for (float f = 0.2f; f <= 1.3f; f += 0.05f) {
      const host::Vec2 p{f * reach * std::cos(angle), f * reach * std::sin(angle)};
      if (ClearlyInside(in, p) && ClearlyOutside(out, p)) return p;
    }
  }
  // Nothing on this grid of directions and distances qualified. One outline may lie wholly within
  // the other, which is why the caller searches both ways round.
  return std::nullopt;
}

// One sprite to upload, with the kind of shape it must produce and another sprite to tell its
// collider from.
struct SpriteCase {
  const char* sprite;
  // Compared with the word that the test derives from the shape's dynamic type.
  const char* kind;
  const char* unlike;  // A sprite whose outline differs from this one's.
};

// The fixture already derives from the test base class, so only the parameter interface is added;
// deriving from TestWithParam too would bring that base in twice.
class SpriteUpload : public AnswerShape, public ::testing::WithParamInterface<SpriteCase> {};

TEST_P(SpriteUpload, TheKindAndTheColliderFollowTheSprite) {
  Start();
  // The top shape: nothing lies above it for a probe point to hit instead.
  game::ShapeScript& shape = *Shapes().back();
  const host::Vec2 before{shape.GetX(), shape.GetY()};
  shape.UploadSprite(GetParam().sprite);

  EXPECT_EQ(shape.GetGameObject().GetSpriteDrawer()->GetSprite()->Name(), GetParam().sprite);
  // Uploading changes the sprite being drawn, while this name stays what it was, even for the
  // square and the triangle.
  EXPECT_EQ(shape.GetSpriteName(), "Circle") << "the template's sprite";
  // Position and frozen rotation must survive the change of collider, and the probe points below
  // are computed from this unchanged position.
  EXPECT_EQ(shape.GetX(), before.x);
  EXPECT_EQ(shape.GetY(), before.y);
  EXPECT_TRUE(shape.GetGameObject().GetBody()->IsRotationFrozen());
  const std::string kind = dynamic_cast<const core::Circle*>(shape.GetShape())     ? "Circle"
                           : dynamic_cast<const core::Square*>(shape.GetShape())   ? "Square"
                           : dynamic_cast<const core::Triangle*>(shape.GetShape()) ? "Triangle"
                                                                                   : "?";
  EXPECT_EQ(kind, GetParam().kind);

  // Points inside one outline and outside the other tell the two colliders apart.
  const float scale = shape.GetGameObject().GetTransform().GetLocalScale().x;
  const host::ColliderDef own = content::ShapeCollider(GetParam().sprite);
  const host::ColliderDef other = content::ShapeCollider(GetParam().unlike);
  const float reach = content::ShapeCollider("Circle").radius;
  const std::optional<host::Vec2> onlyOwn = PointIn(own, other, reach);
  const std::optional<host::Vec2> onlyOther = PointIn(other, own, reach);
  // Without at least one probe point both checks below would be skipped and the test would pass
  // having compared nothing.
  ASSERT_TRUE(onlyOwn || onlyOther) << "the outlines are alike";
  host::Physics2D& physics = run->Host().GetPhysics();
  if (onlyOwn) {
    // The zero direction makes the ray a test of a single point. The outline is in units of scale
    // 1, so the point is scaled and then moved to the shape's position.
    EXPECT_EQ(
        physics.Raycast({before.x + onlyOwn->x * scale, before.y + onlyOwn->y * scale}, {0, 0}),
        &shape.GetGameObject());
  }
  if (onlyOther) {
    // A point that only the other outline covers must hit nothing. A collider left over from the
    // earlier sprite could still be found here.
    EXPECT_EQ(
        physics.Raycast({before.x + onlyOther->x * scale, before.y + onlyOther->y * scale}, {0, 0}),
        nullptr);
  }
}

INSTANTIATE_TEST_SUITE_P(ShapeScript, SpriteUpload,
                         ::testing::Values(SpriteCase{"Circle", "Circle", "Square"},
                                           SpriteCase{"Square", "Square", "Circle"},
                                           SpriteCase{"Triangle", "Triangle", "Circle"}),
                         [](const ::testing::TestParamInfo<SpriteCase>& info) {
                           return std::string(info.param.sprite);
                         });

TEST_F(AnswerShape, AnUnknownSpriteNameChangesTheSpriteButNotTheKind) {
  Start();
  game::ShapeScript& shape = *Shapes().back();
  // The pointer itself is kept for comparison, so building a new shape of the same kind would also
  // count as a change.
  const core::Shape* kind = shape.GetShape();
  shape.UploadSprite("Hexagon");
  EXPECT_EQ(shape.GetGameObject().GetSpriteDrawer()->GetSprite()->Name(), "Hexagon");
  EXPECT_EQ(shape.GetShape(), kind);
}

TEST_F(AnswerShape, TheFirstContactSetsTheRotationFree) {
  Start();
  game::ShapeScript& low = *Shapes().front();
  game::ShapeScript& high = *Shapes().back();
  // No physics step has run yet: nothing has touched anything.
  for (const game::ShapeScript* shape : Shapes()) {
    ASSERT_TRUE(shape->GetGameObject().GetBody()->IsRotationFrozen());
  }
  // The distance of 0.05 is far below the smallest scale of 0.2, so the two bodies overlap and the
  // next physics step must report a contact.
  high.GetGameObject().GetBody()->SetPosition({low.GetX() + 0.05f, low.GetY()});
  QuarterSecondFrame();
  EXPECT_FALSE(low.GetGameObject().GetBody()->IsRotationFrozen());
  EXPECT_FALSE(high.GetGameObject().GetBody()->IsRotationFrozen());
}

// Runs a check at every physics step, after the scripts that were made before it.
class StepProbe final : public host::SceneBehaviour {
 public:
  explicit StepProbe(std::function<void()> check) : check_(std::move(check)) {}
  // What this sees depends on the order of creation: the shapes' scripts have already done their
  // part of the step, but the bodies have not yet moved by it.
  void onPhysicsStep() override { check_(); }

 private:
  std::function<void()> check_;
};

// Shows that the drift follows the smoothed frame time and not the fixed physics step, by
// recording every step and comparing neighbouring records.
TEST_F(AnswerShape, EachPhysicsStepDriftsByTheSpeedTimesTheSmoothedFrameTime) {
  Start();
  // A middle shape, inside the band, with the others standing still out of its way.
  game::ShapeScript& shape = *Shapes()[1];
  for (game::ShapeScript* other : Shapes()) other->SetIsPaused(other != &shape);
  struct Step {
    host::Vec2 at;
    float smoothed;
    bool right, up;
  };
  std::vector<Step> steps;
  // The probe is created after the shapes, so each record holds the flags and the frame time that
  // the shape has just used. It refers to locals of this test, so no frame may run once they are
  // gone.
  run->Host().GetWorld().CreateObject("Probe").AddScript(std::make_unique<StepProbe>([&] {
    steps.push_back({{shape.GetX(), shape.GetY()},
                     run->Host().GetTime().SmoothDeltaTime(),
                     shape.IsGoingRight(),
                     shape.IsGoingUp()});
  }));
  // Frames of 1/40 s: one physics step each mostly, each of the fixed 1/50 s, while the
  // smoothed frame time draws near 1/40.
  for (int frame = 0; frame < 12; ++frame) {
    run->Backend().WaitForNextFrame(40);
    run->Engine().RunFrame();
  }
  // Twelve frames of 1/40 s make 0.3 s, or about fifteen steps of 1/50 s; fewer than ten would
  // mean that the probe missed some.
  ASSERT_GE(steps.size(), 10u);
  // Near 1/40 the smoothed time is about 0.005 away from 0.02. Were the two equal, the checks
  // below could not tell which one the drift uses.
  EXPECT_GT(std::abs(steps.back().smoothed - 0.02f), 0.003f) << "not the fixed step";
  // Each record holds the position before its own move, so its values predict the way to the next
  // record, and the last one has nothing to be compared with.
  for (std::size_t i = 0; i + 1 < steps.size(); ++i) {
    SCOPED_TRACE("step " + std::to_string(i));
    const Step& s = steps[i];
    // A speed of 0.3 and a smoothed time of 0.024 give 0.0072. The fixed step would give 0.006, a
    // difference over a hundred times the tolerance used below.
    const float dx = (s.right ? 1.0f : -1.0f) * shape.GetVelocityX() * s.smoothed;
    const float dy = (s.up ? 1.0f : -1.0f) * shape.GetVelocityY() * s.smoothed;
    EXPECT_NEAR(steps[i + 1].at.x - s.at.x, dx, 1e-5f);
    EXPECT_NEAR(steps[i + 1].at.y - s.at.y, dy, 1e-5f);
  }
}

TEST_F(AnswerShape, AContactLeavesBothShapesDirectionsAlone) {
  Start();
  // Frames that make no edge test follow, so nothing but the contact could turn a shape.
  while (run->Engine().FramesRun() % 4 != 1) run->RunFrames(1);
  game::ShapeScript& low = *Shapes()[1];
  game::ShapeScript& high = *Shapes()[2];
  high.GetGameObject().GetBody()->SetPosition({low.GetX() + 0.05f, low.GetY()});
  // The two shapes get opposite flags on both axes, so a contact that flipped, copied or swapped
  // directions would be noticed on at least one of them.
  low.SetRight(true);
  low.SetUp(true);
  high.SetRight(false);
  high.SetUp(false);
  for (int frame = 0; frame < 3; ++frame) {
    ASSERT_NE(run->Engine().FramesRun() % 4, 0u);
    QuarterSecondFrame();
    EXPECT_TRUE(low.IsGoingRight());
    EXPECT_TRUE(low.IsGoingUp());
    EXPECT_FALSE(high.IsGoingRight());
    EXPECT_FALSE(high.IsGoingUp());
  }
  // The contact did happen: it set both shapes' rotation free.
  EXPECT_FALSE(low.GetGameObject().GetBody()->IsRotationFrozen());
  EXPECT_FALSE(high.GetGameObject().GetBody()->IsRotationFrozen());
}

TEST_F(AnswerShape, PlaySoundPlaysTheSoundOfItsEquationAndSaysWhich) {
  struct Case {
    bool correct;
    const char* line;
  };
  // Each case starts its own game, so a sound left playing by the first cannot disturb the second.
  for (const Case c : {Case{true, "Correct clicked"}, Case{false, "Incorrect clicked"}}) {
    SCOPED_TRACE(c.line);
    Start();
    for (game::ShapeScript* shape : Shapes()) {
      if (shape->IsCorrect() != c.correct) continue;
      shape->PlaySound();
      EXPECT_EQ(run->LogLines().back(), c.line);
      EXPECT_EQ(shape->corr->IsPlaying(), c.correct);
      EXPECT_EQ(shape->incorr->IsPlaying(), !c.correct);
      // One matching shape is enough, and a second call would make it unclear which shape wrote
      // the last log line.
      break;
    }
  }
}

TEST_F(AnswerShape, ANewEquationShowsFromTheNextLabelPassInTheOldRectangle) {
  Start();
  game::ShapeScript& shape = *Shapes().front();
  run->RunFrames(2);
  // Noted before the equation changes; the rectangle is expected to keep it even though the new
  // text may need another width.
  const float width = shape.GetWordRect().width;
  // The arguments are the level, whether the equation is to be correct, and the answer, as the
  // checks on the returned copy show.
  const core::Equation renewed = shape.UpdateEqu(2, true, 16);
  EXPECT_EQ(renewed.GetLevel(), 2);
  EXPECT_EQ(renewed.GetAnswer(), 16);
  EXPECT_TRUE(renewed.GetCorrectness());
  EXPECT_TRUE(renewed.Equals(&shape.GetEquation()));
  EXPECT_TRUE(shape.IsCorrect());
  // The new text is looked for only after another frame, since the labels already drawn still
  // carry the old one.
  run->RunFrames(1);
  const std::optional<engine::GuiPass::Command> label = LabelOf(renewed.ToString());
  ASSERT_TRUE(label.has_value());
  EXPECT_EQ(label->rect.width, width);
}

}  // namespace
