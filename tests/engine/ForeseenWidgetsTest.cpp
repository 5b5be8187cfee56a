// Images foreseen for a scene to come are prepared, in the slack between frames, as their
// first draw would have them: the picture at the rectangle the draw gives it.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/WidgetSystem.h"
#include "support/DrawingDoubles.h"

namespace engine {
namespace {

constexpr float SCREEN_HEIGHT = 960.0f;

// Keeps the sprites drawn and prepared with their rectangles; each preparing of a sprite in
// `shares` takes that many calls.
class PictureRecorder final : public Renderer {
 public:
  struct Call {
    const host::Sprite* sprite;
    host::Rect rect;
    host::Color tint;
  };
  void UploadSprite(const host::Sprite&, const host::SpriteImage&) override {}
  void BeginFrame(host::Color) override {}
  void DrawTriangles(const host::Sprite*, const std::vector<Vertex>&) override {}
  void DrawSprite(const host::Sprite* sprite, const host::Rect& rect, float,
                  host::Color tint) override {
    drawn.push_back({sprite, rect, tint});
  }
  bool PrepareSprite(const host::Sprite* sprite, const host::Rect& rect, float,
                     host::Color tint) override {
    prepared.push_back({sprite, rect, tint});
    return --shares[sprite] <= 0;
  }
  void DrawText(const std::string&, float, float, int, host::Color) override {}
  void EndFrame() override {}
  bool SaveScreenshot(const std::string&, std::string&) override { return false; }

  std::vector<Call> drawn;
  std::vector<Call> prepared;
  std::map<const host::Sprite*, int> shares;
};

bool SameRect(const host::Rect& a, const host::Rect& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

TEST(ForeseenWidgetsTest, ForeseenWidgetsArePreparedInOrderAsTheirFirstDrawWouldHaveThem) {
  const harness::TestSprite card("card"), icon("icon");
  const host::WidgetDef cardDef{"card", {270.0f, 500.0f}, {480.0f, 600.0f}};
  const host::WidgetDef iconDef{"icon", {100.0f, 800.0f}, {90.0f, 90.0f}};
  const host::Color tint{1.0f, 0.5f, 0.5f, 1.0f};

  WidgetSystem ahead;
  PictureRecorder renderer;
  harness::HalfEmMeasure measure;
  renderer.shares[&card] = 3;  // a big picture, made in three shares
  // As a scene script sees it, with the defaults it has.
  host::Ui& ui = ahead;
  ui.ForeseeImage(cardDef, &card, tint);
  ui.ForeseeImage(iconDef, &icon);
  EXPECT_EQ(ahead.Count(), 0u) << "foreseeing makes no widget";
  int calls = 0;
  while (ahead.PrepareForeseen(renderer, measure, SCREEN_HEIGHT)) ASSERT_LT(++calls, 10);
  EXPECT_EQ(calls, 4);
  EXPECT_EQ(ahead.ForeseenCount(), 0u);
  ASSERT_EQ(renderer.prepared.size(), 4u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(renderer.prepared[i].sprite, &card);
  EXPECT_EQ(renderer.prepared[3].sprite, &icon);

  // The scene that comes makes the same widgets and draws them.
  WidgetSystem scene;
  scene.CreateImage(cardDef, &card, tint);
  scene.CreateImage(iconDef, &icon, host::Color{1, 1, 1, 1});
  scene.Draw(renderer, measure, SCREEN_HEIGHT);
  ASSERT_EQ(renderer.drawn.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    const PictureRecorder::Call& drawn = renderer.drawn[i];
    const PictureRecorder::Call& prepared = renderer.prepared[i == 0 ? 0 : 3];
    EXPECT_EQ(prepared.sprite, drawn.sprite);
    EXPECT_TRUE(SameRect(prepared.rect, drawn.rect)) << drawn.sprite->Name();
    EXPECT_EQ(prepared.tint.g, drawn.tint.g);
  }
}

TEST(ForeseenWidgetsTest, WhatAReplacedSceneForesawIsForgotten) {
  const harness::TestSprite card("card");
  WidgetSystem widgets;
  PictureRecorder renderer;
  harness::HalfEmMeasure measure;
  host::Ui& ui = widgets;
  ui.ForeseeImage({"card", {100.0f, 100.0f}, {50.0f, 50.0f}}, &card);
  ui.ForeseeImage({"none", {100.0f, 100.0f}, {50.0f, 50.0f}}, nullptr);
  ui.ForeseeImage({"more", {100.0f, 100.0f}, {80.0f, 50.0f}}, &card);
  EXPECT_EQ(widgets.ForeseenCount(), 2u) << "an image without a picture has nothing to prepare";
  widgets.Clear();
  EXPECT_EQ(widgets.ForeseenCount(), 0u);
  EXPECT_FALSE(widgets.PrepareForeseen(renderer, measure, SCREEN_HEIGHT));
  EXPECT_TRUE(renderer.prepared.empty());
}

// Half-em measures, remembered as the game's font remembers them: counts what it had to
// work out afresh.
class RememberingMeasure final : public TextMeasure {
 public:
  host::Vec2 Measure(const std::string& text, int fontSize) override {
    if (known_.emplace(text, fontSize).second) ++fresh;
    return halfEm_.Measure(text, fontSize);
  }
  int fresh = 0;

 private:
  harness::HalfEmMeasure halfEm_;
  std::set<std::pair<std::string, int>> known_;
};

TEST(ForeseenWidgetsTest, AForeseenLabelIsFittedAheadAndDrawnWithoutMeasuringAfresh) {
  // Too long for its box at 40 pixels, so its fitting tries size after size.
  const std::string title = "Answer before the time runs out";
  const host::Vec2 size{200.0f, 60.0f};
  PictureRecorder renderer;
  for (const bool foreseen : {false, true}) {
    SCOPED_TRACE(foreseen ? "foreseen" : "not foreseen");
    RememberingMeasure measure;
    WidgetSystem ahead;
    host::Ui& ui = ahead;
    ui.ForeseeLabel({"title", {}, size}, "", 40.0f);
    EXPECT_EQ(ahead.ForeseenCount(), 0u) << "an empty text has nothing to fit";
    if (foreseen) ui.ForeseeLabel({"title", {}, size}, title, 40.0f);
    while (ahead.PrepareForeseen(renderer, measure, SCREEN_HEIGHT)) {
    }
    const int before = measure.fresh;
    EXPECT_EQ(before > 0, foreseen);

    // The scene places the label where the foreseeing did not know.
    WidgetSystem scene;
    scene.CreateLabel({"title", {270.0f, 800.0f}, size}, title, 40.0f, host::TextAlign::Center,
                      host::Color{0, 0, 0, 1});
    scene.Draw(renderer, measure, SCREEN_HEIGHT);
    if (foreseen) {
      EXPECT_EQ(measure.fresh, before) << "every measure was taken ahead";
    } else {
      EXPECT_GT(measure.fresh, 5) << "the draw fits the label itself";
    }
  }
}

}  // namespace
}  // namespace engine
