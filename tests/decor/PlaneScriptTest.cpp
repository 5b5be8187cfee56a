/*
 * Checks that PlaneScript logs the drawn size of its object once, first on a small scene with
 * known numbers and then on the loading screen. PlaneLines picks the script's lines out of the
 * harness log.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "decor/PlaneScript.h"
#include "support/GameHarness.h"

namespace {

// Matches the prefix at position 0, so a line that mentions the words further on is not counted.
std::vector<std::string> PlaneLines(const harness::GameHarness& harness) {
  std::vector<std::string> lines;
  for (const std::string& line : harness.LogLines()) {
    if (line.rfind("Plane size: ", 0) == 0) lines.push_back(line);
  }
  return lines;
}

TEST(PlaneScriptTest, LogsTheFullDrawnSizeOnceWhenItBegins) {
  harness::HarnessOptions options;
  options.installContent = false;
  harness::GameHarness harness(options);
  // Four by two pixels of four bytes each, at 2 pixels to the unit.
  host::SpriteImage picture{"Test.Plane", 4, 2, std::vector<std::uint8_t>(4 * 2 * 4, 255), 2.0f};
  const host::Sprite* sprite = harness.Host().GetSprites().Register(picture);
  harness.Host().GetScenes().RegisterScene("Test.Plane", [sprite](host::Host& h) {
    host::GameObject& plane = h.GetWorld().CreateObject("Plane");
    plane.AddSpriteDrawer(sprite);
    plane.GetTransform().SetLocalScale({1.5f, 2.0f, 1.0f});
    plane.AddScript(std::make_unique<game::PlaneScript>());
  });
  harness.StartScene("Test.Plane");

  // Ten frames, so that a script logging in every frame would leave more than one line.
  harness.RunFrames(10);

  // A 2 × 1 picture scaled by 1.5 and 2.
  EXPECT_EQ(PlaneLines(harness), std::vector<std::string>{"Plane size: (3.00, 2.00, 0.00)"});
}

TEST(PlaneScriptTest, TheLoadingScreensBackdropReportsItsSize) {
  harness::GameHarness harness;
  harness.StartLikeMainMenu("Loading");

  harness.RunFrames(1);

  EXPECT_EQ(PlaneLines(harness).size(), 1u);
}

}  // namespace
