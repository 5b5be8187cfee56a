/*
 * Checks how a portrait canvas is sized for an output and then placed on it. The table drives
 * CanvasFor, which picks the canvas; the two later tests drive CanvasView::Fit, whose scale and
 * offset carry points both ways between canvas and device. Points in the bands have no canvas
 * position unless the caller asks for the clamped one.
 */
#include "backends/software/CanvasView.h"

#include <gtest/gtest.h>

namespace backends {
namespace {

struct CanvasCase {
  host::Vec2 output;
  host::Vec2 canvas;
};

class CanvasForTest : public testing::TestWithParam<CanvasCase> {};

TEST_P(CanvasForTest, IsTheLargestPortraitThatFits) {
  EXPECT_EQ(CanvasFor(GetParam().output), GetParam().canvas);
}

// Limits are 9:16 at the widest and 9:21 at the tallest, in whole pixels: 360x900 keeps its width
// and gets 360 * 21 / 9 = 840, while 1920x1080 keeps its height and gets 1080 * 9 / 16 = 607.5,
// rounded to 608.
INSTANTIATE_TEST_SUITE_P(
    Outputs, CanvasForTest,
    testing::Values(CanvasCase{{540, 960}, {540, 960}},      // 9:16 as it is
                    CanvasCase{{1080, 1920}, {1080, 1920}},  // a phone
                    CanvasCase{{1080, 2520}, {1080, 2520}},  // the tallest: 9:21
                    CanvasCase{{1080, 2400}, {1080, 2400}},  // 9:20 in between
                    CanvasCase{{360, 900}, {360, 840}},      // taller than 9:21
                    CanvasCase{{1920, 1080}, {608, 1080}},   // landscape gets 9:16
                    CanvasCase{{400, 700}, {394, 700}},      // a little too wide
                    CanvasCase{{800, 800}, {450, 800}},      // square
                    CanvasCase{{0.4f, 0.0f}, {1, 1}}));      // nothing to speak of

TEST(CanvasViewTest, AWideOutputCentresTheCanvasBetweenBands) {
  const CanvasView view = CanvasView::Fit({540, 960}, {1920, 1080});
  EXPECT_FLOAT_EQ(view.scale, 1.125f);
  // Half the spare width is (1920 - 607.5) / 2 = 656.25; the offset is a whole pixel.
  EXPECT_EQ(view.offset, (host::Vec2{656, 0}));
  EXPECT_EQ(view.CanvasRect(), (host::Rect{656, 0, 607.5f, 1080}));
  EXPECT_EQ(view.ToDevice(host::Vec2{540, 960}), (host::Vec2{1263.5f, 1080}));

  EXPECT_FALSE(view.ToCanvas({655, 500}).has_value()) << "the left band";
  EXPECT_FALSE(view.ToCanvas({1264, 500}).has_value()) << "the right band";
  ASSERT_TRUE(view.ToCanvas({656, 0}).has_value());
  EXPECT_EQ(*view.ToCanvas({656 + 270 * 1.125f, 480 * 1.125f}), (host::Vec2{270, 480}));
  // Each axis is clamped by itself: x lies left of the canvas, y below it.
  EXPECT_EQ(view.ToCanvasClamped({10, 2000}), (host::Vec2{0, 960}));
}

TEST(CanvasViewTest, ATallOutputLeavesBandsAboveAndBelow) {
  const CanvasView view = CanvasView::Fit({540, 960}, {540, 1200});
  EXPECT_FLOAT_EQ(view.scale, 1.0f);
  EXPECT_EQ(view.offset, (host::Vec2{0, 120}));
  EXPECT_FALSE(view.ToCanvas({270, 119}).has_value());
  EXPECT_EQ(*view.ToCanvas({270, 120}), (host::Vec2{270, 0}));
}

}  // namespace
}  // namespace backends
