#include "engine/WidgetSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineTestScene.h"

namespace engine {
namespace {

// Two 100-pixel buttons side by side along the bottom of the screen, sharing the edge x = 100.
struct EdgeCase {
  const char* name;
  host::Vec2 press;
  std::vector<std::string> clicked;
};

class WidgetEdgeTest : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(WidgetEdgeTest, APressOnAnEdgeBelongsToOneButtonAtMost) {
  WidgetSystem widgets;
  std::vector<std::string> clicked;
  for (const auto& [name, x] : {std::pair{"left", 50.0f}, std::pair{"right", 150.0f}}) {
    host::Button& button = widgets.CreateButton({name, {x, 50.0f}, {100.0f, 100.0f}}, nullptr);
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

// The widgets of a scene in the running engine, pressed through its input.
class WidgetTest : public ::testing::Test {
 protected:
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

  void Tap(host::Vec2 p) {
    rig.Pointer(PointerEvent::Kind::Down, p);
    rig.Frames(1);
    rig.Pointer(PointerEvent::Kind::Up, p);
    rig.Frames(1);
  }

  enginetest::Rig rig;
  host::Button* button = nullptr;
  host::Slider* slider = nullptr;
  host::Toggle* toggle = nullptr;
  host::Image* panel = nullptr;
  host::Button* child = nullptr;
  int clicks = 0, childClicks = 0;
  std::vector<float> sliderValues;
  std::vector<bool> toggleValues;
};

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
  ASSERT_EQ(sliderValues.size(), 2u);
  EXPECT_FLOAT_EQ(sliderValues[0], 0.0f);
  EXPECT_FLOAT_EQ(sliderValues[1], 1.0f);
  EXPECT_FLOAT_EQ(slider->GetValue(), 1.0f);
}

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

TEST_F(WidgetTest, ATapFlipsASwitch) {
  Tap({270, 600});
  Tap({270, 600});
  EXPECT_EQ(toggleValues, (std::vector<bool>{true, false}));
}

}  // namespace
}  // namespace engine
