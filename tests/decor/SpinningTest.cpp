/*
 * Checks that Spinning turns an object by its speed in degrees per second, by running one second
 * of frames at several frame rates and comparing the angles.
 */
#include <gtest/gtest.h>

#include <memory>

#include "decor/Spinning.h"
#include "support/GameHarness.h"

namespace {

// The speed and the expected angles are both in degrees, per axis.
struct SpinCase {
  int framesPerSecond;
  host::Vec3 speedRot;
  host::Vec3 afterOneSecond;
};

class SpinningTest : public testing::TestWithParam<SpinCase> {};

TEST_P(SpinningTest, TurnsAtItsSpeedInDegreesPerSecondWhateverTheFrameRate) {
  harness::HarnessOptions options;
  options.installContent = false;
  harness::GameHarness harness(options);
  const host::Vec3 speed = GetParam().speedRot;
  harness.Host().GetScenes().RegisterScene("Test.Spin", [speed](host::Host& h) {
    auto spin = std::make_unique<game::Spinning>();
    // Set before the script is handed over, as AddScript takes ownership of it.
    spin->speedRot = speed;
    h.GetWorld().CreateObject("Spinner").AddScript(std::move(spin));
  });
  harness.Host().GetApp().SetTargetFrameRate(GetParam().framesPerSecond);
  harness.StartScene("Test.Spin");

  // As many frames as the rate makes one second, so a turn per frame instead of per second would
  // give different angles at 24, 30 and 60.
  harness.RunFrames(GetParam().framesPerSecond);

  const host::Vec3 angles =
      harness.Host().GetWorld().Find("Spinner")->GetTransform().GetEulerAngles();
  EXPECT_NEAR(angles.x, GetParam().afterOneSecond.x, 0.05f);
  EXPECT_NEAR(angles.y, GetParam().afterOneSecond.y, 0.05f);
  EXPECT_NEAR(angles.z, GetParam().afterOneSecond.z, 0.05f);
}

// Angles are read back as 0 to 360, so a turn of -30 is expected as 330.
INSTANTIATE_TEST_SUITE_P(Rates, SpinningTest,
                         testing::Values(SpinCase{60, {0, 0, 90}, {0, 0, 90}},
                                         SpinCase{30, {0, 0, 90}, {0, 0, 90}},
                                         SpinCase{24, {0, 0, 90}, {0, 0, 90}},
                                         SpinCase{30, {0, 45, 0}, {0, 45, 0}},
                                         SpinCase{60, {0, 0, -30}, {0, 0, 330}}));

}  // namespace
