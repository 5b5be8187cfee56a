/*
 * Converts points between screen, viewport and world through engine::OrthoCamera, on a 540 x 960
 * screen that shows 2.5 world units above and below the centre.
 */
#include "engine/OrthoCamera.h"

#include <gtest/gtest.h>

namespace {

TEST(CameraTest, ConvertsBothWaysOnAPortraitScreen) {
  // Half the visible width follows from the aspect ratio: 2.5 * 540 / 960 = 1.40625. Depth is
  // counted from the camera at z -10, so screen depth 10 is world z 0.
  const engine::OrthoCamera camera(540, 960, 2.5f);
  struct Case {
    host::Vec3 screen;
    host::Vec3 world;
  };
  const Case cases[] = {
      {{270, 480, 0}, {0, 0, -10}},         // the centre of the screen is the world origin
      {{0, 0, 10}, {-1.40625f, -2.5f, 0}},  // lower-left corner, at the depth of the world plane
      {{540, 960, 1}, {1.40625f, 2.5f, -9}},
  };
  for (const Case& c : cases) {
    const host::Vec3 w = camera.ScreenToWorld(c.screen);
    EXPECT_NEAR(w.x, c.world.x, 1e-5);
    EXPECT_NEAR(w.y, c.world.y, 1e-5);
    EXPECT_NEAR(w.z, c.world.z, 1e-5);
    const host::Vec3 back = camera.WorldToScreen(w);
    EXPECT_NEAR(back.x, c.screen.x, 1e-3);
    EXPECT_NEAR(back.y, c.screen.y, 1e-3);
    EXPECT_NEAR(back.z, c.screen.z, 1e-5);
  }
  // The viewport runs from 0 to 1 across the screen: the right edge gives 1, the middle 0.5.
  const host::Vec3 viewport = camera.WorldToViewport({1.40625f, 0, 0});
  EXPECT_NEAR(viewport.x, 1.0f, 1e-6);
  EXPECT_NEAR(viewport.y, 0.5f, 1e-6);
  const host::Vec3 screen = camera.ViewportToScreen({0.5f, 0.5f, 0});
  EXPECT_FLOAT_EQ(screen.x, 270);
  EXPECT_FLOAT_EQ(screen.y, 480);
  const host::Ray ray = camera.ScreenPointToRay({270, 480, 0});
  EXPECT_FLOAT_EQ(ray.direction.x, 0);
  EXPECT_FLOAT_EQ(ray.direction.y, 0);
}

}  // namespace
