#include <gtest/gtest.h>

#include "engine/WidgetSystem.h"
#include "support/DrawingDoubles.h"

namespace {

using harness::HalfEmMeasure;

// Keeps the texts drawn; everything else is dropped.
class TextRecorder final : public engine::Renderer {
 public:
  struct Text {
    std::string text;
    float x, y;
    int fontSize;
  };
  void UploadSprite(const host::Sprite&, const host::SpriteImage&) override {}
  void BeginFrame(host::Color) override { texts.clear(); }
  void DrawTriangles(const host::Sprite*, const std::vector<engine::Vertex>&) override {}
  void DrawSprite(const host::Sprite*, const host::Rect&, float, host::Color) override {}
  void DrawText(const std::string& text, float x, float y, int fontSize, host::Color) override {
    texts.push_back({text, x, y, fontSize});
  }
  void EndFrame() override {}
  bool SaveScreenshot(const std::string&, std::string&) override { return false; }

  std::vector<Text> texts;
};

constexpr float SCREEN_HEIGHT = 960.0f;

class LabelTextTest : public ::testing::Test {
 protected:
  std::vector<TextRecorder::Text> Draw() {
    renderer.BeginFrame({});
    widgets.Draw(renderer, measure, SCREEN_HEIGHT);
    // Returned as a copy, so a result that a test keeps survives the next BeginFrame.
    return renderer.texts;
  }

  engine::WidgetSystem widgets;
  HalfEmMeasure measure;
  TextRecorder renderer;
};

TEST_F(LabelTextTest, ALongTextIsDrawnAsWrappedLinesInsideTheLabel) {
  // 200 x 100 about (300, 700) y up: x 200..400, y 210..310 from the top.
  widgets.CreateLabel({"text", {300, 700}, {200, 100}}, "one two three four five six", 20,
                      host::TextAlign::Center, {});

  // 200 px hold 20 glyphs of 10 px: "one two three four" has 18, and " five" would make it 23.
  const auto texts = Draw();

  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].text, "one two three four");
  EXPECT_EQ(texts[1].text, "five six");
  for (const auto& t : texts) {
    EXPECT_EQ(t.fontSize, 20);
    EXPECT_GE(t.x, 200);
    EXPECT_LE(t.x + measure.Measure(t.text, t.fontSize).x, 400);
    EXPECT_GE(t.y, 210);
    EXPECT_LE(t.y + measure.Measure(t.text, t.fontSize).y, 310);
  }
  EXPECT_EQ(texts[1].y - texts[0].y, 24) << "one line height apart";
}

TEST_F(LabelTextTest, MarginsKeepTheTextInFromTheEdges) {
  host::Label& label =
      widgets.CreateLabel({"text", {300, 700}, {200, 100}}, "one two three four five six", 20,
                          host::TextAlign::Left, {});
  // Margins come off both sides, leaving x 240..360 and y 220..300. Twelve glyphs fit such a line,
  // so the text needs three lines, 72 px of the 80 there are.
  label.SetMargins(40, 10);

  const auto texts = Draw();

  ASSERT_FALSE(texts.empty());
  for (const auto& t : texts) {
    EXPECT_GE(t.x, 240) << t.text;
    EXPECT_LE(t.x + measure.Measure(t.text, t.fontSize).x, 360) << t.text;
    EXPECT_GE(t.y, 220) << t.text;
    EXPECT_LE(t.y + measure.Measure(t.text, t.fontSize).y, 300) << t.text;
  }
}

TEST_F(LabelTextTest, ChangesAfterADrawAreDrawnNextTime) {
  host::Label& label =
      widgets.CreateLabel({"text", {300, 700}, {200, 100}}, "60", 20, host::TextAlign::Center, {});
  ASSERT_EQ(Draw().at(0).text, "60");

  label.SetText("59");
  EXPECT_EQ(Draw().at(0).text, "59");

  label.SetFontSize(10);
  EXPECT_EQ(Draw().at(0).fontSize, 10);

  label.SetText("one two three four");
  ASSERT_EQ(Draw().size(), 1u) << "fits on one line at 10 px";
  // At size 10 the 18 glyphs took 90 px. In 60 px only 12 fit, which parts the text into "one two"
  // and "three four".
  label.SetWidth(60);
  EXPECT_EQ(Draw().size(), 2u) << "a narrower label wraps";

  // A box 100 high with its centre at y 100 has its top edge 150 above the foot of the screen.
  label.SetPosition({100, 100});
  EXPECT_GE(Draw().at(0).y, SCREEN_HEIGHT - 150) << "moved to the foot of the screen";
}

TEST_F(LabelTextTest, TheScaleGrowsTheTextAndItsBox) {
  host::Label& label = widgets.CreateLabel({"text", {300, 700}, {100, 30}}, "one two", 10,
                                           host::TextAlign::Center, {});
  // The box becomes 200 x 60 and the font size 20. Seven glyphs then take 70 px, so centred on 300
  // they start 35 to its left.
  label.SetScale({2, 2, 1});

  const auto texts = Draw();

  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].fontSize, 20);
  EXPECT_EQ(texts[0].x, 300 - 35);
}

TEST_F(LabelTextTest, EveryLabelCanBeLaidOutShownOrNot) {
  widgets.CreateLabel({"shown", {300, 700}, {200, 100}}, "Pause", 20, host::TextAlign::Center, {});
  host::WidgetDef hidden{"hidden", {300, 300}, {100, 50}};
  hidden.visible = false;
  host::Label& label =
      widgets.CreateLabel(hidden, "Einstellungen", 20, host::TextAlign::Center, {});
  // The box spans x 250..350, so 260..340 is left. Thirteen glyphs take 78 px at size 12 but 84.5
  // px at 13, hence the drop from 20 to 12.
  label.SetMargins(10, 0);
  // Not a label, so it must be missing from the layouts counted below.
  widgets.CreateImage({"image", {0, 0}, {10, 10}}, nullptr, {});

  const auto labels = widgets.LayOutLabels(measure, SCREEN_HEIGHT);

  ASSERT_EQ(labels.size(), 2u);
  EXPECT_EQ(labels[0].label->Name(), "shown");
  EXPECT_EQ(labels[1].label->Name(), "hidden");
  EXPECT_EQ(labels[1].box.x, 260) << "within the margins";
  EXPECT_EQ(labels[1].box.width, 80);
  EXPECT_EQ(labels[1].text.fontSize, 12) << "13 glyphs in 80 px";
  EXPECT_EQ(Draw().size(), 1u) << "only the shown label is drawn";
}

// Page titles that take turns in one 60 x 30 spot, as the instruction pages' do: 6 glyphs a
// line fit there at 20 px, 7 at 17 px, and "Figuren" is the longest.
class SharedSizeTest : public LabelTextTest {
 protected:
  host::Label& Title(const std::string& name, const std::string& text, float fontSize = 20,
                     bool visible = true) {
    host::WidgetDef def{name, {300, 700}, {60, 30}};
    def.visible = visible;
    return widgets.CreateLabel(def, text, fontSize, host::TextAlign::Center, {});
  }
  // Lays everything out afresh on each call, so changes made just before count. A fatal gtest
  // assertion needs a void function, hence ADD_FAILURE and a return value.
  int SizeOf(const std::string& name) {
    for (const auto& layout : widgets.LayOutLabels(measure, SCREEN_HEIGHT)) {
      if (layout.label->Name() == name) return layout.text.fontSize;
    }
    ADD_FAILURE() << "no label " << name;
    return 0;
  }
};

TEST_F(SharedSizeTest, TitlesTakeTheSizeAtWhichAllOfThemFit) {
  host::Label& level = Title("level", "Stufe");
  host::Label& shapes = Title("shapes", "Figuren", 20, false);
  host::Label& empty = Title("empty", "", 20, false);
  host::Label& alone = Title("alone", "Stufe");
  ASSERT_EQ(SizeOf("level"), 20) << "each on its own size first";
  ASSERT_EQ(SizeOf("shapes"), 17);

  widgets.ShareFontSize({&level, &shapes, &empty});

  EXPECT_EQ(SizeOf("level"), 17) << "hidden, \"Figuren\" still counts; the empty one not";
  EXPECT_EQ(SizeOf("shapes"), 17);
  EXPECT_EQ(SizeOf("alone"), 20) << "outside the set";
  const auto drawn = Draw();
  ASSERT_EQ(drawn.size(), 2u);
  EXPECT_EQ(drawn[0].fontSize, 17) << "drawn as laid out";

  // A longer text, set later, brings the whole set down with it.
  shapes.SetText("Aufgaben");
  // Eight glyphs take exactly 60 px at size 15 and 64 at 16. The set is not shared again for this:
  // a changed text counts at the next layout.
  EXPECT_EQ(SizeOf("level"), 15);
  // A later set takes a label from the earlier one.
  widgets.ShareFontSize({&shapes, &alone});
  EXPECT_EQ(SizeOf("level"), 20);
  EXPECT_EQ(SizeOf("alone"), 15);
}

TEST_F(SharedSizeTest, OneSmallerFontSizeSetsTheSizeOfAll) {
  host::Label& level = Title("level", "Stufe");
  // Size 12 is what this label asks for, not the result of shrinking, and it holds "Stufe" down
  // although that would fit at 20.
  host::Label& time = Title("time", "Zeit", 12, false);
  widgets.ShareFontSize({&level, &time});
  EXPECT_EQ(SizeOf("level"), 12);
  EXPECT_EQ(SizeOf("time"), 12);
}

}  // namespace
