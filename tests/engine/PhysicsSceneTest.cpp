// The physics world as the scripts of a scene meet it: contacts, ray casts, and presses on
// colliders, which widgets above them may take first.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineTestScene.h"

namespace {

using enginetest::Count;
using enginetest::Recorder;
using enginetest::Rig;

// Two boxes that the test moves into each other, and a press on one of them.
class PhysicsSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rig.Host().GetScenes().RegisterScene("Test", [this](host::Host& h) {
      for (const char* name : {"Left", "Right"}) {
        host::GameObject& o = h.GetWorld().CreateObject(name, "Shape");
        o.GetTransform().SetPosition({name[0] == 'L' ? -1.0f : 1.0f, 0, 0});
        host::BodyDef def;
        def.restitution = 0.0f;
        def.collider.kind = host::ColliderDef::Kind::Polygon;
        def.collider.points = {{-0.25f, -0.25f}, {0.25f, -0.25f}, {0.25f, 0.25f}, {-0.25f, 0.25f}};
        o.AddBody(def);
        o.AddScript(std::make_unique<Recorder>(record, name));
      }
    });
    rig.engine->StartScene("Test");
    rig.Frames(1);
  }

  host::GameObject& Get(const char* name) { return *rig.Host().GetWorld().Find(name); }

  Rig rig;
  std::vector<std::string> record;
};

TEST_F(PhysicsSceneTest, ContactsThatBeginReachBothObjectsOnce) {
  // Pushed together at a shape's pace and kept pressing: one contact, not one per step.
  for (int i = 0; i < 150; ++i) {
    for (const char* name : {"Left", "Right"}) {
      host::Body2D& body = *Get(name).GetBody();
      const float towards = name[0] == 'L' ? 0.008f : -0.008f;
      body.MovePosition({body.GetPosition().x + towards, 0});
    }
    rig.Frames(1);
  }
  EXPECT_LT(Get("Right").GetBody()->GetPosition().x - Get("Left").GetBody()->GetPosition().x, 0.6f);
  EXPECT_EQ(Count(record, "Left.onContact:Right"), 1);
  EXPECT_EQ(Count(record, "Right.onContact:Left"), 1);
}

TEST_F(PhysicsSceneTest, RayCastFindsTheColliderUnderAScreenPoint) {
  const host::Camera& camera = rig.Host().GetCamera();
  const host::Vec3 onRight = camera.WorldToScreen({1.2f, 0.2f, 0});
  const host::Ray ray = camera.ScreenPointToRay({onRight.x, onRight.y, 0});
  host::GameObject* hit = rig.Host().GetPhysics().Raycast({ray.origin.x, ray.origin.y},
                                                          {ray.direction.x, ray.direction.y});
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(hit->Name(), "Right");
  EXPECT_EQ(rig.Host().GetPhysics().Raycast({0, 0}, {0, 0}), nullptr);
}

TEST_F(PhysicsSceneTest, APressOnAColliderReachesItsScripts) {
  const host::Vec3 s = rig.Host().GetCamera().WorldToScreen({-1.0f, 0, 0});
  rig.Pointer(engine::PointerEvent::Kind::Down, {s.x, s.y});
  rig.Frames(1);
  EXPECT_EQ(Count(record, "Left.onPress"), 1);
  EXPECT_EQ(Count(record, "Right.onPress"), 0);
  EXPECT_TRUE(rig.Host().GetPointer().WentDown());
  rig.Frames(1);
  EXPECT_FALSE(rig.Host().GetPointer().WentDown()) << "went down in one frame only";
}

// Widgets lie above the objects: a press one takes is its own until released, so neither the
// collider beneath nor a script reading the pointer answers it as well.
TEST_F(PhysicsSceneTest, APressThatAWidgetTakesReachesNeitherTheColliderNorThePointer) {
  const host::Vec3 s = rig.Host().GetCamera().WorldToScreen({-1.0f, 0, 0});
  host::Button& over = rig.Host().GetUi().CreateButton({"over", {s.x, s.y}, {20, 20}}, nullptr);
  int clicks = 0;
  over.AddClickListener([&clicks] { ++clicks; });
  const host::Pointer& pointer = rig.Host().GetPointer();

  rig.Pointer(engine::PointerEvent::Kind::Down, {s.x, s.y});
  rig.Frames(1);
  EXPECT_EQ(Count(record, "Left.onPress"), 0);
  EXPECT_FALSE(pointer.WentDown());
  EXPECT_FALSE(pointer.IsHeld());
  rig.Pointer(engine::PointerEvent::Kind::Up, {s.x, s.y});
  rig.Frames(1);
  EXPECT_FALSE(pointer.WentUp());
  EXPECT_EQ(clicks, 1);

  // Beside the widget, still on the box: the press is the game's again.
  rig.Pointer(engine::PointerEvent::Kind::Down, {s.x + 30.0f, s.y});
  rig.Frames(1);
  EXPECT_EQ(Count(record, "Left.onPress"), 1);
  EXPECT_TRUE(pointer.WentDown());
  EXPECT_TRUE(pointer.IsHeld());

  // The last press of a frame decides what the game sees of it.
  rig.Pointer(engine::PointerEvent::Kind::Up, {s.x + 30.0f, s.y});
  rig.Pointer(engine::PointerEvent::Kind::Down, {s.x, s.y});
  rig.Frames(1);
  EXPECT_FALSE(pointer.WentDown());
  EXPECT_EQ(Count(record, "Left.onPress"), 1);
}

TEST_F(PhysicsSceneTest, ScalingAnObjectScalesItsCollider) {
  Get("Right").GetTransform().SetLocalScale({3, 3, 1});
  // The box is 0.5 across at scale 1, so 1.5 across now: 0.7 off centre is inside.
  host::GameObject* hit = rig.Host().GetPhysics().Raycast({1.7f, 0}, {0, 0});
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(hit->Name(), "Right");
}

}  // namespace
