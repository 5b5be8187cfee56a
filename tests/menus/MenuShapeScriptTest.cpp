/*
 * Checks the spin, taps, size, placement and label building of menu buttons by driving a small
 * scene frame by frame. The fixture registers a scene whose one script creates the buttons when it
 * begins, so a test has to run a frame before it looks a button up. The parameterised suites
 * derive from the same fixture and therefore start from the same objects. Tap points are written
 * as fractions of the screen and multiplied by 540 and 960 to get pixels.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "menus/MenuShapeScript.h"
#include "support/GameHarness.h"

namespace {

constexpr host::Color GREY{0.5f, 0.5f, 0.5f, 1.0f};

// A scene of two buttons, only "Live" of them clickable, and a plain collider "Wall".
class MenuShapeScriptTest : public testing::Test {
 protected:
  // The scene is registered before the harness is asked to start it by name. Its builder only adds
  // the set-up script, so the buttons do not exist yet when this returns.
  void SetUp() override {
    harness.Host().GetScenes().RegisterScene("Test.Buttons", [](host::Host& h) {
      h.GetWorld().CreateObject("Setup").AddScript(std::make_unique<Setup>());
    });
    harness.StartLikeMainMenu("Test.Buttons");
  }

  // Builds the buttons from a script, as the menus do, once the layout constants are set.
  class Setup final : public host::SceneBehaviour {
   public:
    void onBegin() override {
      game::CreateMenuButton(GetHost(), {"Live", GREY, GREY, "Hexagon", 0.3, 0.7});
      // The flag is cleared on the finished button, which keeps its collider: a tap on it still
      // counts as a hit for the others.
      game::CreateMenuButton(GetHost(), {"Inert", GREY, GREY, "Square2", 0.7, 0.7}).isClickable =
          false;
      host::GameObject& wall = GetHost().GetWorld().CreateObject("Wall");
      // The "OnAPlainCollider" case taps at {0.5, 0.2} of the screen, so this position and the
      // radius below must go on covering that point.
      wall.GetTransform().SetPosition({0.0f, -1.5f, 0.0f});
      host::BodyDef body;
      body.type = host::BodyType::Static;
      body.collider.radius = 0.3f;
      wall.AddBody(body);
    }
  };

  // The script pointer is dereferenced unchecked, so call this only after the frame that builds
  // the buttons and for a name that carries the script.
  game::MenuShapeScript& Button(const std::string& name) {
    return *harness.Object(name).GetScript<game::MenuShapeScript>();
  }

  harness::GameHarness harness;
};

TEST_F(MenuShapeScriptTest, TheSpinSpeedSwellsAndEbbsBetweenItsBounds) {
  // The set-up script makes the buttons in the first frame, and they begin and turn in it.
  harness.RunFrames(1);
  game::MenuShapeScript& button = Button("Live");
  std::vector<float> speeds{button.GetSpinningSpeed()};  // speeds[n - 1]: after frame n
  for (int frame = 1; frame < 400; ++frame) {
    harness.RunFrames(1);
    speeds.push_back(button.GetSpinningSpeed());
  }

  // The speed changes by about 0.05 a frame. It passes 3 at index 40 and turns there; 51 steps
  // down lead from 3.05 to 0.5 at index 91, and 51 steps up complete the period of 102. The
  // literals include the rounding of repeated float addition: a plain 3.0f would lie outside the
  // tolerance of EXPECT_FLOAT_EQ.
  EXPECT_FLOAT_EQ(speeds[39], 2.9999981f);
  EXPECT_FLOAT_EQ(speeds[40], 3.0499980f);
  EXPECT_LT(speeds[41], speeds[40]) << "turns on frame 41";
  EXPECT_FLOAT_EQ(speeds[91], 0.4999998f);
  EXPECT_GT(speeds[92], speeds[91]) << "turns again on frame 92";
  std::vector<int> peaks;
  for (std::size_t i = 1; i + 1 < speeds.size(); ++i) {
    // An index is one less than its frame, so speeds[40] is recorded as frame 41.
    if (speeds[i] > speeds[i - 1] && speeds[i] > speeds[i + 1]) peaks.push_back(int(i) + 1);
  }
  // Fatal, because the lines below index up to peaks[2]. The expected peaks are frames 41, 143 and
  // 245, well within the 400 recorded.
  ASSERT_GE(peaks.size(), 3u);
  EXPECT_EQ(peaks[0], 41);
  EXPECT_EQ(peaks[1] - peaks[0], 102);
  EXPECT_EQ(peaks[2] - peaks[1], 102);
}

TEST_F(MenuShapeScriptTest, EachFrameTurnsTheBodyByThatFramesSpeed) {
  harness.RunFrames(1);
  host::Body2D& body = *Button("Live").GetGameObject().GetBody();
  float expected = body.GetRotation();
  for (int frame = 0; frame < 10; ++frame) {
    harness.RunFrames(1);
    // The speed is read after the frame and must be the one that frame turned by. If the body
    // turned before the speed changed, the sum would drift by about 0.05 a frame, far beyond the
    // tolerance.
    expected += Button("Live").GetSpinningSpeed();
    EXPECT_NEAR(body.GetRotation(), expected, 1e-3f);
  }
}

struct PressCase {
  const char* description;
  host::Vec2 where;  ///< Fractions of the screen.
  int taps;
};

class MenuShapePressTest : public MenuShapeScriptTest,
                           public testing::WithParamInterface<PressCase> {};

TEST_P(MenuShapePressTest, APressOnAnyColliderPlaysEveryClickableButton) {
  harness.RunFrames(2);
  // Leaves just the sounds caused by the tap below to be counted.
  harness.ClearEvents();

  // {0.3, 0.7} becomes pixel {162, 672}. The count is 1 even when the inert button is hit, since
  // "Live" answers a press on any collider and "Inert" stays silent.
  harness.Tap({GetParam().where.x * 540.0f, GetParam().where.y * 960.0f});

  EXPECT_EQ(harness.SoundPlays("menuTap"), GetParam().taps);
}

INSTANTIATE_TEST_SUITE_P(Targets, MenuShapePressTest,
                         testing::Values(PressCase{"OnItself", {0.3f, 0.7f}, 1},
                                         PressCase{"OnTheInertButton", {0.7f, 0.7f}, 1},
                                         PressCase{"OnAPlainCollider", {0.5f, 0.2f}, 1},
                                         PressCase{"OnEmptySpace", {0.5f, 0.45f}, 0}),
                         [](const auto& info) { return std::string(info.param.description); });

TEST_F(MenuShapeScriptTest, TheClickTakesTheSoundVolumeStoredAtThatPress) {
  harness.RunFrames(2);
  host::SoundSource& tap = *Button("Live").GetGameObject().GetSound(0);

  harness.Host().GetPrefs().SetFloat("soundVolume", 0.25f);
  harness.Tap({0.3f * 540.0f, 0.7f * 960.0f});
  EXPECT_FLOAT_EQ(tap.GetVolume(), 0.25f);
  // The same button is tapped again at another stored volume, so a value read once and kept would
  // fail here.
  harness.Host().GetPrefs().SetFloat("soundVolume", 0.75f);
  harness.Tap({0.3f * 540.0f, 0.7f * 960.0f});
  EXPECT_FLOAT_EQ(tap.GetVolume(), 0.75f);
}

struct KindCase {
  const char* sprite;
  // The expected local scale on both axes, not a width in world units.
  float menuSize;
};

class MenuShapeKindTest : public MenuShapeScriptTest,
                          public testing::WithParamInterface<KindCase> {};

TEST_P(MenuShapeKindTest, TheSpriteChoosesTheKindAndSoTheSizeOnTheMenu) {
  harness.RunFrames(1);
  game::MenuShapeScript& button =
      game::CreateMenuButton(harness.Host(), {"Probe", GREY, GREY, GetParam().sprite, 0.5, 0.5});
  harness.RunFrames(1);

  const host::Vec3 scale = button.GetGameObject().GetTransform().GetLocalScale();
  EXPECT_FLOAT_EQ(scale.x, GetParam().menuSize);
  EXPECT_FLOAT_EQ(scale.y, GetParam().menuSize);
  EXPECT_EQ(button.GetGameObject().GetSpriteDrawer()->GetSprite()->Name(), GetParam().sprite);
}

INSTANTIATE_TEST_SUITE_P(MenuSprites, MenuShapeKindTest,
                         testing::Values(KindCase{"Circle2", 0.48f}, KindCase{"Triangle2", 0.2f},
                                         KindCase{"Square2", 0.33f}, KindCase{"Hexagon", 0.4f}),
                         [](const auto& info) { return std::string(info.param.sprite); });

TEST_F(MenuShapeScriptTest, ASpriteOfNoMenuKindChangesThePictureButNotTheKind) {
  harness.RunFrames(1);
  game::MenuShapeScript& button = Button("Live");
  const core::Shape* kind = button.GetShape();
  ASSERT_NE(kind, nullptr);

  // These names lack the 2 of the menu's own circle and square sprites. The drawer must take them
  // while the shape pointer stays the very same object.
  for (const char* sprite : {"Circle", "Square"}) {
    button.UploadSprite(sprite);
    EXPECT_EQ(button.GetGameObject().GetSpriteDrawer()->GetSprite()->Name(), sprite);
    EXPECT_EQ(button.GetShape(), kind);
  }
}

TEST_F(MenuShapeScriptTest, TheButtonStandsOnItsFractionOfTheScreenAndAnswersPressesThere) {
  harness.RunFrames(1);
  game::MenuShapeScript& button = Button("Live");

  EXPECT_NEAR(button.GetMenuShapeScreenPosition().x, 0.3f * 540.0f, 0.01f);
  EXPECT_NEAR(button.GetMenuShapeScreenPosition().y, 0.7f * 960.0f, 0.01f);
  const host::Vec3 screen =
      harness.Host().GetCamera().WorldToScreen({button.GetX(), button.GetY(), 0});
  EXPECT_NEAR(screen.x, 0.3f * 540.0f, 0.01f);
  // The collider is the figure as drawn: hit at its centre, missed just past its drawn edge.
  host::Physics2D& physics = harness.Host().GetPhysics();
  host::GameObject& object = button.GetGameObject();
  // Half the unscaled sprite width times the local scale gives the distance from centre to drawn
  // edge.
  const float halfPicture = 0.5f * object.GetSpriteDrawer()->GetSprite()->WorldSize().x *
                            object.GetTransform().GetLocalScale().x;
  EXPECT_EQ(physics.Raycast({button.GetX(), button.GetY()}, {0, 0}), &object);
  // The zero direction makes this a test of one point, five percent beyond the left edge.
  EXPECT_EQ(physics.Raycast({button.GetX() - 1.05f * halfPicture, button.GetY()}, {0, 0}), nullptr);
}

TEST_F(MenuShapeScriptTest, BuildingTheWordLabelBeforeAKindIsChosenIsHarmless) {
  harness.RunFrames(1);
  // Instantiating the prefab directly passes no sprite name, unlike CreateMenuButton, so the shape
  // stays null while the label is built and the frames run.
  host::GameObject& object =
      *harness.Host().GetWorld().Instantiate("CircleMenu", {0.0f, 0.0f, 0.0f});
  game::MenuShapeScript& button = *object.GetScript<game::MenuShapeScript>();
  button.SetWord("Play");
  button.BuildGUI();
  harness.RunFrames(3);

  EXPECT_EQ(button.GetShape(), nullptr);
}

}  // namespace
