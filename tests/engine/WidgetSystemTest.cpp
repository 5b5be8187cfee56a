#include "engine/WidgetSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

}  // namespace
}  // namespace engine
