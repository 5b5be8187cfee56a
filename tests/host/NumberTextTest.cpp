/*
 * Checks that a float is written as the shortest decimal text that reads back as the same float. A
 * table fixes chosen values, and where the standard library can write floats itself, thousands
 * more are compared with its output. A last test changes the program's global locale, to show that
 * the text does not depend on it.
 */
#include "host/NumberText.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <locale>
#include <string>
#include <vector>

namespace {

struct TextCase {
  const char* name;
  float value;
  const char* text;
};

class ShortestTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(ShortestTextTest, GivesTheShortestTextThatReadsBack) {
  EXPECT_EQ(host::ShortestText(GetParam().value), GetParam().text);
}

// The shorter of the plain and the exponent form wins: 1e10 gives "1e+10", 5 characters against
// 11. For 1e4 both forms take 5, and the plain one is chosen. Exponents have at least two digits.
INSTANTIATE_TEST_SUITE_P(
    Values, ShortestTextTest,
    ::testing::Values(
        TextCase{"Zero", 0.0f, "0"}, TextCase{"NegativeZero", -0.0f, "-0"},
        TextCase{"WholeMinute", 60.0f, "60"}, TextCase{"Half", 0.5f, "0.5"},
        TextCase{"Tenth", 0.1f, "0.1"}, TextCase{"CountdownStep", 59.983334f, "59.983334"},
        TextCase{"Negative", -0.25f, "-0.25"}, TextCase{"TenBillion", 1e10f, "1e+10"},
        TextCase{"LargeWholeNumbersAreExact", 123456790.0f, "123456792"},
        TextCase{"TiesGoPlain", 1e4f, "10000"}, TextCase{"SmallFraction", 1.5e-7f, "1.5e-07"},
        TextCase{"LeadingZeros", 0.00125f, "0.00125"},
        TextCase{"Largest", std::numeric_limits<float>::max(), "3.4028235e+38"},
        TextCase{"SmallestSubnormal", std::numeric_limits<float>::denorm_min(), "1e-45"},
        TextCase{"PowerOfTwoNeedsTheUpperNeighbour", 0x1p-126f, "1.1754944e-38"},
        TextCase{"Infinity", std::numeric_limits<float>::infinity(), "inf"},
        TextCase{"NegativeInfinity", -std::numeric_limits<float>::infinity(), "-inf"},
        TextCase{"NotANumber", std::numeric_limits<float>::quiet_NaN(), "nan"}),
    [](const auto& info) { return std::string(info.param.name); });

#if defined(__cpp_lib_to_chars)
std::string ToChars(float value) {
  char buffer[64];
  // to_chars writes no terminating zero, so the text's end has to come from the returned pointer.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

float FromBits(std::uint32_t bits) {
  float value = 0.0f;
  // Copying the bytes is the defined way to read an integer's bits as a float; a pointer cast
  // would break the aliasing rules.
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// Where the standard library has floating-point to_chars, the two must agree on every float;
// all the powers of two (where the gap below is narrower) and a spread of the rest stand in.
TEST(ShortestText, AgreesWithToChars) {
  std::vector<float> values;
  // From the smallest subnormal, 2^-149, to the largest power of two a float holds.
  for (int power = -149; power <= 127; ++power) values.push_back(std::ldexp(1.0f, power));
  // A fixed start makes the sequence the same in every run, so a failure can be repeated. Unsigned
  // arithmetic wraps by definition.
  std::uint32_t bits = 12345;
  for (int i = 0; i < 30000; ++i) {
    bits = bits * 1664525u + 1013904223u;
    const float value = FromBits(bits);
    if (std::isfinite(value)) values.push_back(value);
  }
  // Repeated subtraction gathers rounding errors, as a timer counting down in frames does.
  for (float value = 60.0f; value > 0.0f; value -= 1.0f / 60.0f) values.push_back(value);
  int mismatches = 0;
  for (float value : values) {
    const std::string expected = ToChars(value);
    // Mismatches are all counted, but only the first five are printed.
    if (host::ShortestText(value) != expected && ++mismatches <= 5) {
      ADD_FAILURE() << "for " << expected << " got " << host::ShortestText(value);
    }
  }
  EXPECT_EQ(mismatches, 0);
}
#endif

// A locale with a decimal comma, as a player's system may set for the whole program.
struct CommaDecimals : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
};

class CommaLocale : public ::testing::Test {
 protected:
  void SetUp() override {
    // The locale takes ownership of the facet, so nothing deletes it here. The call returns the
    // locale it replaces.
    previous_ = std::locale::global(std::locale(std::locale::classic(), new CommaDecimals));
  }
  // The global locale belongs to the whole process, so later tests would see the comma if it
  // stayed.
  void TearDown() override { std::locale::global(previous_); }

 private:
  std::locale previous_;
};

// One value in plain form and one with an exponent, since both contain a decimal point.
TEST_F(CommaLocale, TextKeepsTheDecimalPoint) {
  EXPECT_EQ(host::ShortestText(1.5f), "1.5");
  EXPECT_EQ(host::ShortestText(2.5e-9f), "2.5e-09");
}

}  // namespace
