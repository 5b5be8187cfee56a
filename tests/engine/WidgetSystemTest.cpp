/*
 * Checks widgets from both ends: what pointer input does to them and what triangles they draw. The
 * edge and sketch tests drive a bare WidgetSystem, feeding it pointer events or drawing it into a
 * recorder that keeps the vertices. The remaining tests run a scene in a whole engine, where input
 * goes through the rig and listeners write into the fixture's counters and lists. Pointer and
 * widget coordinates have y up, while the renderer has y down, so the expected boxes of the
 * sketches are flipped.
 */
#include "engine/WidgetSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "EngineTestScene.h"

namespace engine {
namespace {

// Two 100-pixel buttons side by side along the bottom of the screen, sharing the edge x = 100.
struct EdgeCase {
  // Becomes part of the test's name, so it may hold only letters, digits and underscores.
  const char* name;
  host::Vec2 press;
  std::vector<std::string> clicked;
};

class WidgetEdgeTest : public ::testing::TestWithParam<EdgeCase> {};

// A button owns its left and bottom edges but not its right and top ones. With centres at x = 50
// and x = 150 and a width of 100, the buttons span 0 to 100 and 100 to 200, so a press at x = 100
// belongs to the right one alone.
TEST_P(WidgetEdgeTest, APressOnAnEdgeBelongsToOneButtonAtMost) {
  WidgetSystem widgets;
  std::vector<std::string> clicked;
  for (const auto& [name, x] : {std::pair{"left", 50.0f}, std::pair{"right", 150.0f}}) {
    host::Button& button = widgets.CreateButton({name, {x, 50.0f}, {100.0f, 100.0f}}, nullptr);
    // The listener gets its own copy of the name through an initialiser, since C++17 does not let
    // a lambda capture a structured binding directly. The list is captured by reference and
    // outlives the clicks below.
    button.AddClickListener([&clicked, name = std::string(name)] { clicked.push_back(name); });
  }
  const host::Vec2 p = GetParam().press;
  widgets.HandlePointer({PointerEvent::Kind::Down, p});
  widgets.HandlePointer({PointerEvent::Kind::Up, p});
  EXPECT_EQ(clicked, GetParam().clicked);
}

INSTANTIATE_TEST_SUITE_P(
    Edges, WidgetEdgeTest,
    ::testing::Values(EdgeCase{"shared_edge_is_the_right_ones", {100.0f, 50.0f}, {"right"}},
                      EdgeCase{"left_edge_is_in", {0.0f, 50.0f}, {"left"}},
                      EdgeCase{"bottom_edge_is_in", {150.0f, 0.0f}, {"right"}},
                      EdgeCase{"right_edge_is_out", {200.0f, 50.0f}, {}},
                      EdgeCase{"top_edge_is_out", {50.0f, 100.0f}, {}},
                      EdgeCase{"inside", {20.0f, 80.0f}, {"left"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Keeps the plain triangles of a frame.
class TriangleRecorder final : public Renderer {
 public:
  void UploadSprite(const host::Sprite&, const host::SpriteImage&) override {}
  void BeginFrame(host::Color) override {}
  // Vertices are appended, so several batches add up to one picture. A second frame would add up
  // as well, which is why a test takes a new recorder for each Draw.
  void DrawTriangles(const host::Sprite*, const std::vector<Vertex>& v) override {
    vertices.insert(vertices.end(), v.begin(), v.end());
  }
  void DrawSprite(const host::Sprite*, const host::Rect&, float, host::Color) override {}
  void DrawText(const std::string&, float, float, int, host::Color) override {}
  void EndFrame() override {}
  bool SaveScreenshot(const std::string&, std::string&) override { return false; }

  // The box around everything drawn, y down.
  host::Rect Bounds() const {
    // The start values lie far outside any screen, so the first vertex replaces them. With no
    // vertices they remain and the width comes out negative; a test for an empty drawing must look
    // at the vertices instead.
    float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
    for (const Vertex& v : vertices) {
      left = std::min(left, v.x);
      right = std::max(right, v.x);
      top = std::min(top, v.y);
      bottom = std::max(bottom, v.y);
    }
    return {left, top, right - left, bottom - top};
  }

  std::vector<Vertex> vertices;
};

class NoMeasure final : public TextMeasure {
 public:
  // No text is drawn in the sketch tests, so a size of zero is enough to satisfy Draw.
  host::Vec2 Measure(const std::string&, int) override { return {}; }
};

// A 200 x 100 sketch whose lower-left corner is at (0, 100) on a screen 300 pixels high.
struct SketchCase {
  const char* name;
  std::function<void(host::Sketch&)> draw;
  host::Vec3 scale;
  host::Rect drawn;  ///< Renderer pixels, y down.
};

class SketchTest : public ::testing::TestWithParam<SketchCase> {};

// A sketch's shapes are given in fractions of its rectangle, with (0, 0) at the lower left. For
// the first case, x from 0.25 to 0.75 of 200 pixels gives 50 to 150. In height, 0.5 to 1 gives 150
// to 200 from below, which on a screen 300 high is 100 to 150 from above.
TEST_P(SketchTest, DrawsInFractionsOfItsRectangleAtTheScaleShown) {
  WidgetSystem widgets;
  host::Sketch& sketch = widgets.CreateSketch({"plot", {100.0f, 150.0f}, {200.0f, 100.0f}});
  sketch.SetScale(GetParam().scale);
  GetParam().draw(sketch);
  TriangleRecorder renderer;
  NoMeasure measure;
  // The last argument is the screen's height, from which y is turned over for the renderer.
  widgets.Draw(renderer, measure, 300.0f);
  const host::Rect drawn = renderer.Bounds();
  const host::Rect& want = GetParam().drawn;
  EXPECT_NEAR(drawn.x, want.x, 0.01f);
  EXPECT_NEAR(drawn.y, want.y, 0.01f);
  EXPECT_NEAR(drawn.width, want.width, 0.01f);
  EXPECT_NEAR(drawn.height, want.height, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, SketchTest,
    ::testing::Values(SketchCase{"rect_in_the_upper_middle",
                                 [](host::Sketch& s) {
                                   s.AddRect({0.25f, 0.5f}, {0.75f, 1.0f}, {});
                                 },
                                 {1, 1, 1},
                                 {50.0f, 100.0f, 100.0f, 50.0f}},
                      SketchCase{"rect_corners_in_either_order",
                                 [](host::Sketch& s) {
                                   s.AddRect({0.75f, 1.0f}, {0.25f, 0.5f}, {});
                                 },
                                 {1, 1, 1},
                                 {50.0f, 100.0f, 100.0f, 50.0f}},
                      SketchCase{"level_line_with_square_ends",
                                 [](host::Sketch& s) {
                                   // The line lies at y = 150 and is 4 thick, so it covers 148 to
                                   // 152. Its square ends reach half the thickness past both
                                   // points, from -2 to 202, hence a width of 204.
                                   s.AddLine({0.0f, 0.5f}, {1.0f, 0.5f}, 4.0f, {});
                                 },
                                 {1, 1, 1},
                                 {-2.0f, 148.0f, 204.0f, 4.0f}},
                      SketchCase{"thickness_follows_the_scale",
                                 [](host::Sketch& s) {
                                   // Scaling by 2 works about the centre (100, 150). The line's
                                   // 100 pixels become 200, from 50 to 250, and its thickness
                                   // becomes 8. The ends add 4 on each side: 46 to 254, a height
                                   // of 208.
                                   s.AddLine({0.5f, 0.0f}, {0.5f, 1.0f}, 4.0f, {});
                                 },
                                 {2, 2, 1},
                                 {96.0f, 46.0f, 8.0f, 208.0f}},
                      SketchCase{"dot_at_the_lower_left",
                                 [](host::Sketch& s) {
                                   // The second number is the radius, in pixels and not a
                                   // fraction: 5 around the corner at (0, 200), counted from
                                   // above, gives a box of 10 by 10.
                                   s.AddDot({0.0f, 0.0f}, 5.0f, {});
                                 },
                                 {1, 1, 1},
                                 {-5.0f, 195.0f, 10.0f, 10.0f}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SketchTest, FollowsItsWidgetAndForgetsWhatWasCleared) {
  WidgetSystem widgets;
  host::Sketch& sketch = widgets.CreateSketch({"plot", {100.0f, 150.0f}, {200.0f, 100.0f}});
  sketch.AddRect({0.0f, 0.0f}, {1.0f, 1.0f}, {});
  NoMeasure measure;
  TriangleRecorder first;
  widgets.Draw(first, measure, 300.0f);
  // The shape is not added again: its fractions are applied to the widget's place at each Draw, so
  // moving the widget by 50 moves the drawing by 50.
  sketch.SetPosition({150.0f, 150.0f});
  TriangleRecorder moved;
  widgets.Draw(moved, measure, 300.0f);
  EXPECT_FLOAT_EQ(moved.Bounds().x, first.Bounds().x + 50.0f);
  sketch.Clear();
  TriangleRecorder cleared;
  widgets.Draw(cleared, measure, 300.0f);
  EXPECT_TRUE(cleared.vertices.empty());
}

// The widgets of a scene in the running engine, pressed through its input.
class WidgetTest : public ::testing::Test {
 protected:
  // The scene's builder fills the widget pointers, so StartScene must run before the listeners can
  // be added through them.
  void SetUp() override {
    rig.Host().GetScenes().RegisterScene("Test", [this](host::Host& h) {
      host::Ui& ui = h.GetUi();
      button = &ui.CreateButton({"button", {100, 100}, {80, 80}}, nullptr);
      slider = &ui.CreateSlider({"slider", {270, 400}, {400, 40}}, 0.0f, 1.0f, 0.5f);
      toggle = &ui.CreateToggle({"toggle", {270, 600}, {100, 50}}, false);
      panel = &ui.CreateImage({"panel", {270, 800}, {200, 200}}, nullptr);
      child = &ui.CreateButton({"child", {270, 800}, {50, 50}, panel}, nullptr);
    });
    rig.engine->StartScene("Test");
    button->AddClickListener([this] { ++clicks; });
    child->AddClickListener([this] { ++childClicks; });
    slider->AddValueChangedListener([this](float v) { sliderValues.push_back(v); });
    toggle->AddValueChangedListener([this](bool on) { toggleValues.push_back(on); });
  }

  // Press and release each get a frame of their own, as with a real finger.
  void Tap(host::Vec2 p) {
    rig.Pointer(PointerEvent::Kind::Down, p);
    rig.Frames(1);
    rig.Pointer(PointerEvent::Kind::Up, p);
    rig.Frames(1);
  }

  enginetest::Rig rig;
  // Set by the scene's builder to widgets the interface made; the fixture does not delete them.
  host::Button* button = nullptr;
  host::Slider* slider = nullptr;
  host::Toggle* toggle = nullptr;
  host::Image* panel = nullptr;
  host::Button* child = nullptr;
  int clicks = 0, childClicks = 0;
  std::vector<float> sliderValues;
  std::vector<bool> toggleValues;
};

// The button spans 60 to 140 both ways, so (300, 300) is well outside. The last tap there shows
// that the abandoned press leaves nothing behind that a later release could complete.
TEST_F(WidgetTest, AButtonClicksOnPressAndReleaseOverIt) {
  Tap({100, 100});
  EXPECT_EQ(clicks, 1);
  rig.Pointer(PointerEvent::Kind::Down, {100, 100});
  rig.Frames(1);
  rig.Pointer(PointerEvent::Kind::Up, {300, 300});
  rig.Frames(1);
  EXPECT_EQ(clicks, 1) << "released elsewhere: no click";
  Tap({300, 300});
  EXPECT_EQ(clicks, 1);
}

// IsVisible() tells the widget's own flag, which hiding the parent leaves alone; IsShown() also
// takes the parent into account. The first tap proves that the child can be clicked at all, so the
// unchanged count afterwards means something.
TEST_F(WidgetTest, AHiddenParentHidesAndDisarmsItsChildren) {
  Tap({270, 800});
  EXPECT_EQ(childClicks, 1);
  panel->SetVisible(false);
  EXPECT_FALSE(child->IsShown());
  EXPECT_TRUE(child->IsVisible());
  Tap({270, 800});
  EXPECT_EQ(childClicks, 1);
}

TEST_F(WidgetTest, ASliderFollowsADragAndRaisesEachChange) {
  // The knob runs between the track's ends, inset by the knob's radius.
  rig.Pointer(PointerEvent::Kind::Down, {70, 400});
  rig.Frames(1);
  rig.Pointer(PointerEvent::Kind::Move, {470, 400});
  rig.Frames(1);
  rig.Pointer(PointerEvent::Kind::Up, {470, 400});
  rig.Frames(1);
  // The track spans 70 to 470, so the press takes the value from 0.5 to 0 and the move takes it to
  // 1. The release at the same spot changes nothing and must not add a third entry.
  ASSERT_EQ(sliderValues.size(), 2u);
  EXPECT_FLOAT_EQ(sliderValues[0], 0.0f);
  EXPECT_FLOAT_EQ(sliderValues[1], 1.0f);
  EXPECT_FLOAT_EQ(slider->GetValue(), 1.0f);
}

// Setting the value a widget already has is silent. That lets a listener write the value back
// without calling itself for ever.
TEST_F(WidgetTest, SettingFromCodeRaisesExactlyWhenTheValueChanges) {
  slider->SetValue(0.5f);
  toggle->SetIsOn(false);
  EXPECT_TRUE(sliderValues.empty());
  EXPECT_TRUE(toggleValues.empty());
  slider->SetValue(0.25f);
  toggle->SetIsOn(true);
  EXPECT_EQ(sliderValues, std::vector<float>{0.25f});
  EXPECT_EQ(toggleValues, std::vector<bool>{true});
  slider->SetValue(7.0f);
  EXPECT_FLOAT_EQ(slider->GetValue(), 1.0f) << "clamped to the range";
}

// The switch starts off, so two taps must report on and then off, one change for each tap.
TEST_F(WidgetTest, ATapFlipsASwitch) {
  Tap({270, 600});
  Tap({270, 600});
  EXPECT_EQ(toggleValues, (std::vector<bool>{true, false}));
}

}  // namespace
}  // namespace engine
