// The controls the game adds to the main menu, the best-score and the game-over screens stand in
// the room those screens leave free, at every canvas shape from 9:21 to 9:16: clear of every
// menu shape however it turns, of every label, and of the banner, and on the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/Art.h"
#include "core/PreferenceKeys.h"
#include "support/GameHarness.h"

namespace {

struct Canvas {
  int width, height;
};
// 9:16 at three sizes, two shapes between, and 9:21.
constexpr Canvas CANVASES[] = {{540, 960},  {400, 700},  {1080, 1920},
                               {540, 1080}, {540, 1170}, {540, 1260}};

struct Screen {
  const char* scene;
  std::vector<std::string> added;   ///< The new controls.
  std::vector<std::string> shapes;  ///< The screen's menu shape buttons.
};

const Screen SCREENS[] = {
    {"MainMenu", {"dailyButton"}, {"Circle", "Square", "Stats", "Quit"}},
    {"BestScore", {"progressButton"}, {"Menu", "Play"}},
    {"GameOver2", {"reviewButton", "modeTag", "shareButton", "shareNote"}, {"Circle", "Triangle"}},
};

// Everything the screen's own layout places, as circles: a menu shape by the outline of the
// figure on its sprite, which keeps within this radius however the shape turns.
struct Circle {
  std::string name;
  host::Vec2 centre;
  float radius;
};

bool Overlap(const host::Rect& a, const host::Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

bool Overlap(const host::Rect& r, const Circle& c) {
  const float x = std::clamp(c.centre.x, r.x, r.x + r.width);
  const float y = std::clamp(c.centre.y, r.y, r.y + r.height);
  return std::hypot(x - c.centre.x, y - c.centre.y) < c.radius;
}

host::Rect RectOf(const host::Widget& widget) {
  const host::Vec2 size = widget.GetSize();
  const host::Vec3 scale = widget.GetScale();
  const host::Vec2 centre = widget.GetPosition();
  return {centre.x - size.x * scale.x / 2, centre.y - size.y * scale.y / 2, size.x * scale.x,
          size.y * scale.y};
}

class FreeSpaceTest : public ::testing::TestWithParam<Canvas> {};

TEST_P(FreeSpaceTest, AddedControlsKeepToTheRoomTheScreensLeave) {
  const Canvas canvas = GetParam();
  for (const Screen& screen : SCREENS) {
    harness::HarnessOptions options;
    options.width = static_cast<float>(canvas.width);
    options.height = static_cast<float>(canvas.height);
    harness::GameHarness run(options);
    // A daily game just played, so that the game-over screen shows all it can.
    host::GameRecord daily;
    daily.mode = host::GameMode::Daily({2026, 12, 25});
    run.Host().GetHistory().Record(daily);
    run.StartLikeMainMenu(screen.scene);
    run.RunFrames(3);
    const std::string where = std::string(screen.scene) + " at " + std::to_string(canvas.width) +
                              "x" + std::to_string(canvas.height);

    std::vector<Circle> shapes;
    for (const std::string& name : screen.shapes) {
      host::GameObject* object = run.Host().GetWorld().Find(name);
      ASSERT_NE(object, nullptr) << where << ": " << name;
      const host::ColliderDef outline =
          content::ShapeCollider(object->GetSpriteDrawer()->GetSprite()->Name());
      float reach = outline.radius;
      if (outline.kind == host::ColliderDef::Kind::Polygon) {
        reach = 0;
        for (const host::Vec2 p : outline.points) reach = std::max(reach, std::hypot(p.x, p.y));
      }
      const host::Vec3 at = object->GetTransform().GetPosition();
      const float scale = object->GetTransform().GetLocalScale().x;
      const host::Vec3 centre = run.Host().GetCamera().WorldToScreen(at);
      const host::Vec3 edge =
          run.Host().GetCamera().WorldToScreen({at.x + reach * scale, at.y, at.z});
      shapes.push_back({name, {centre.x, centre.y}, edge.x - centre.x});
    }
    std::vector<std::pair<std::string, host::Rect>> placed;
    for (const auto& label :
         run.Engine().GetUi().LayOutLabels(run.Backend().GetTextMeasure(), options.height)) {
      const std::string& name = label.label->Name();
      const bool added = std::any_of(screen.added.begin(), screen.added.end(),
                                     [&](const auto& a) { return name.rfind(a, 0) == 0; });
      if (!added && label.label->IsShown()) placed.push_back({name, RectOf(*label.label)});
    }
    const host::Rect banner = run.Engine().GetAds().BannerRect({options.width, options.height});

    for (const std::string& name : screen.added) {
      host::Widget* widget = run.Engine().GetUi().Find(name);
      ASSERT_NE(widget, nullptr) << where << ": " << name;
      const host::Rect r = RectOf(*widget);
      EXPECT_GE(r.x, 0.0f) << where << ": " << name;
      EXPECT_LE(r.x + r.width, options.width) << where << ": " << name;
      EXPECT_FALSE(Overlap(r, banner)) << where << ": " << name << " covers the banner";
      for (const Circle& shape : shapes) {
        EXPECT_FALSE(Overlap(r, shape)) << where << ": " << name << " touches " << shape.name;
      }
      for (const auto& [other, rect] : placed) {
        EXPECT_FALSE(Overlap(r, rect)) << where << ": " << name << " covers " << other;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Canvases, FreeSpaceTest, ::testing::ValuesIn(CANVASES),
                         [](const auto& info) {
                           return std::to_string(info.param.width) + "x" +
                                  std::to_string(info.param.height);
                         });

}  // namespace
