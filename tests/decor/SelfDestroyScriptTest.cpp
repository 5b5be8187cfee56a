/*
 * Checks that SelfDestroyScript removes its object about three seconds after it starts, on a bare
 * object and then on the main menu's sparkles.
 */
#include <gtest/gtest.h>

#include <memory>

#include "decor/SelfDestroyScript.h"
#include "decor/Spinning.h"
#include "support/GameHarness.h"

namespace {

TEST(SelfDestroyScriptTest, RemovesItsObjectWithEverythingOnItThreeSecondsAfterItsFirstFrame) {
  harness::HarnessOptions options;
  options.installContent = false;
  harness::GameHarness harness(options);
  harness.Host().GetScenes().RegisterScene("Test.Fleeting", [](host::Host& h) {
    host::GameObject& hint = h.GetWorld().CreateObject("Hint");
    hint.AddBody({});
    hint.AddScript(std::make_unique<game::Spinning>());
    hint.AddScript(std::make_unique<game::SelfDestroyScript>());
  });
  harness.StartScene("Test.Fleeting");
  host::World& world = harness.Host().GetWorld();
  // The id is kept instead of the pointer, since it can still be asked about once the object is
  // gone.
  const host::ObjectId hint = world.Find("Hint")->Id();

  harness.RunFrames(175);  // 2.92 s at 60 frames a second
  EXPECT_TRUE(world.Exists(hint));
  // Now 185 frames, or 3.08 s, just past the three seconds.
  harness.RunFrames(10);

  EXPECT_FALSE(world.Exists(hint));
  // Asks the physics separately, because world.Exists would not show a body left behind.
  EXPECT_EQ(harness.Host().GetPhysics().Raycast({0.0f, 0.0f}, {0.0f, 0.0f}), nullptr)
      << "its body went with it";
}

TEST(SelfDestroyScriptTest, TheMainMenusSparklesComeAndGo) {
  harness::GameHarness harness;
  harness.StartScene("MainMenu");
  harness.RunFrames(1);
  EXPECT_NE(harness.Host().GetWorld().Find("Sparkle"), nullptr);

  // With the frame above this makes 186, or 3.1 s.
  harness.RunFrames(185);

  EXPECT_EQ(harness.Host().GetWorld().Find("Sparkle"), nullptr);
  EXPECT_NE(harness.Host().GetWorld().Find("Drift"), nullptr) << "the lasting shapes stay";
}

}  // namespace
