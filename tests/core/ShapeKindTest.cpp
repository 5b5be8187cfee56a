#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "TestDoubles.h"
#include "core/Circle.h"
#include "core/Hexagon.h"
#include "core/Square.h"
#include "core/Triangle.h"

namespace core {
namespace {

using fakes::ScriptedFloatRandom;
using End = ScriptedFloatRandom::End;
using MakeShape = std::unique_ptr<Shape> (*)(host::FloatRandom&);

template <typename Kind>
std::unique_ptr<Shape> Make(host::FloatRandom& random) {
  return std::make_unique<Kind>(random);
}

struct KindCase {
  const char* name;
  MakeShape make;
  float smallest;
  float largest;
  float menuSize;
  float upOf30;
};

const KindCase KINDS[] = {
    {"Circle", Make<Circle>, 0.2f, 0.3f, 0.48f, -15.0f},
    {"Square", Make<Square>, 0.2f, 0.4f, 0.33f, -15.0f},
    {"Triangle", Make<Triangle>, 0.35f, 0.45f, 0.2f, -10.0f},
    {"Hexagon", Make<Hexagon>, 0.2f, 0.4f, 0.4f, -15.0f},
};

TEST(ShapeKindTest, RandomSizesSpanTheClosedRangeOfTheKind) {
  for (const KindCase& kind : KINDS) {
    ScriptedFloatRandom random({End::LOWER, End::UPPER});
    const auto shape = kind.make(random);
    EXPECT_EQ(shape->CreateRandomSize(), kind.smallest) << kind.name;
    EXPECT_EQ(shape->CreateRandomSize(), kind.largest) << kind.name;
    const std::vector<std::pair<float, float>> asked(2, {kind.smallest, kind.largest});
    EXPECT_EQ(random.requests, asked) << kind.name;
  }
}

TEST(ShapeKindTest, MenuSizeAndLabelOffsets) {
  for (const KindCase& kind : KINDS) {
    ScriptedFloatRandom random({End::LOWER});
    const auto shape = kind.make(random);
    EXPECT_EQ(shape->CreateForMenu(), kind.menuSize) << kind.name;
    EXPECT_EQ(shape->MoveToLeftBy(100.0f), -50.0f) << kind.name;
    EXPECT_EQ(shape->MoveUpBy(30.0f), kind.upOf30) << kind.name;
    EXPECT_TRUE(random.requests.empty()) << kind.name;
  }
}

struct FontCase {
  const char* kindName;
  MakeShape make;
  double shapeLength;
  int equationLength;
  int fontSize;
};

class FontSizeTest : public ::testing::TestWithParam<FontCase> {};

TEST_P(FontSizeTest, GrowsWithSizeAndShrinksWithText) {
  const FontCase& c = GetParam();
  ScriptedFloatRandom random({End::LOWER});
  const auto shape = c.make(random);
  if (c.shapeLength != 0.0) shape->SetShapeLength(c.shapeLength);
  if (c.equationLength != 0) shape->SetEquationLength(c.equationLength);
  EXPECT_EQ(shape->GenerateFontSize(), c.fontSize)
      << c.kindName << " size " << c.shapeLength << " text " << c.equationLength;
}

// Sizes are written as float literals where they stand for drawn sizes, which are single
// precision; the kind compares them with its single-precision bound. Each kind's two end sizes,
// which RandomSizesSpanTheClosedRangeOfTheKind shows are drawn exactly, have a row with a
// 4-character text.
INSTANTIATE_TEST_SUITE_P(
    Examples, FontSizeTest,
    ::testing::Values(
        FontCase{"Circle", Make<Circle>, 0.2f, 4, 80},
        FontCase{"Circle", Make<Circle>, 0.25f, 4, 82},
        FontCase{"Circle", Make<Circle>, 0.3f, 4, 84},
        FontCase{"Circle", Make<Circle>, 0.3f, 7, 81},
        FontCase{"Square", Make<Square>, 0.2f, 4, 82},
        FontCase{"Square", Make<Square>, 0.4f, 4, 89},
        FontCase{"Triangle", Make<Triangle>, 0.35f, 4, 74},
        // 0.05 over 0.35 times 7 lands just above 1 in single precision: growth 2, not 1.
        FontCase{"Triangle", Make<Triangle>, 0.4f, 4, 76},
        FontCase{"Triangle", Make<Triangle>, 0.4, 4, 76},
        // A double a hair above the float bound already grows the label by one.
        FontCase{"Triangle", Make<Triangle>, 0.35, 4, 75},
        FontCase{"Triangle", Make<Triangle>, 0.45f, 4, 76},
        FontCase{"Hexagon", Make<Hexagon>, 0.2f, 4, 82},
        FontCase{"Hexagon", Make<Hexagon>, 0.4f, 4, 89},
        // Five sevenths of the way up a square's range: the single-precision quotient is exactly
        // 5, where double precision would round up to 6.
        FontCase{"Square", Make<Square>, 0.342857152f, 4, 87},
        // Before any size is set the label is 7 units below its base.
        FontCase{"Circle", Make<Circle>, 0.0, 0, 77}, FontCase{"Square", Make<Square>, 0.0, 0, 79},
        FontCase{"Hexagon", Make<Hexagon>, 0.0, 0, 79},
        FontCase{"Triangle", Make<Triangle>, 0.0, 0, 71}),
    [](const auto& info) { return info.param.kindName + std::to_string(info.index); });

}  // namespace
}  // namespace core
