// The main menu as the software renderer draws it in a window, frame after frame, against the
// same frames drawn the way it drew them before it tinted its turned pictures ahead: each way
// rounds a tinted sample its own way, so the two may differ by a level or two here and there,
// and by no more.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "backends/sdl/SurfaceRenderer.h"
#include "core/SceneNames.h"
#include "support/GameHarness.h"

namespace {

// The tolerance: no channel of any pixel further apart than this, in levels of 255 (the
// sparkles' edges come to 3) ...
constexpr int MAX_CHANNEL_DIFFERENCE = 3;
// ... and no more than this share of the pixels differing at all (2.6 % at 389 x 691, 1.3 %
// at 972 x 1728).
constexpr double MAX_SHARE_DIFFERING = 0.05;

struct Difference {
  int largest = 0;
  double share = 0.0;
};

Difference Compare(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
  Difference d;
  std::size_t differing = 0;
  for (std::size_t i = 0; i + 3 < a.size(); i += 4) {
    int largest = 0;
    for (std::size_t c = 0; c < 3; ++c) largest = std::max(largest, std::abs(a[i + c] - b[i + c]));
    d.largest = std::max(d.largest, largest);
    differing += largest > 0 ? 1 : 0;
  }
  d.share = static_cast<double>(differing) / static_cast<double>(a.size() / 4);
  return d;
}

TEST(MainMenuLookTest, TurnedPicturesTintedAheadLookAsTheyDidAtBothWindowSizes) {
  struct Case {
    float width, height;
  };
  // The windows that a 1366 x 768 and a 1080 x 1920 display give.
  for (const Case& c : {Case{389, 691}, Case{972, 1728}}) {
    SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height);
    harness::HarnessOptions options;
    options.width = c.width;
    options.height = c.height;
    options.render = true;
    harness::GameHarness ahead(options), asBefore(options);
    asBefore.Drawing().SetTintAhead(false);
    for (harness::GameHarness* game : {&ahead, &asBefore}) {
      game->StartScene(std::string(core::SceneNames::MAIN_MENU));
    }
    // With the sparkles by the play button, then after they have gone; each frame repaints
    // only what changed since the last, so these are frames built up piece by piece.
    for (const int frames : {100, 1, 150, 1}) {
      ahead.RunFrames(frames);
      asBefore.RunFrames(frames);
      const Difference d = Compare(ahead.Drawing().ReadRgba(), asBefore.Drawing().ReadRgba());
      EXPECT_LE(d.largest, MAX_CHANNEL_DIFFERENCE);
      EXPECT_LE(d.share, MAX_SHARE_DIFFERING);
    }
  }
}

}  // namespace
