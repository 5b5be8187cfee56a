#pragma once
// Decimal text for floats that reads the same in every build and every locale. Some standard
// libraries the game is built with have no floating-point std::to_chars, so this asks the C
// library for digits alone. Its printf and strtof follow the process's locale only in the
// decimal point: the digits printf writes are read past whatever point stands between them, and
// the texts read back are digits and an exponent, with no point at all. (The C++ streams fixed
// to the classic locale would do too, but they take the whole of the library's locales along,
// which a browser would download.)
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace host {

namespace number_text_detail {

// `digits` × 10^`exponent` read back as a float, rounded to the nearest; infinity past the
// largest float.
inline float ReadBack(std::uint64_t digits, int exponent) {
  const std::string text = std::to_string(digits) + "e" + std::to_string(exponent);
  return std::strtof(text.c_str(), nullptr);
}

inline int DigitCount(std::uint64_t digits) {
  int count = 1;
  while (digits >= 10) {
    digits /= 10;
    ++count;
  }
  return count;
}

}  // namespace number_text_detail

/// The shortest decimal text that reads back as exactly `value`, laid out as std::to_chars
/// lays it out with no format given: plain or with an exponent ("1e+10", "1.5e-07"),
/// whichever is shorter, plain on a tie. "inf", "-inf" and "nan" for the values that have no
/// number. Any thread.
inline std::string ShortestText(float value) {
  using number_text_detail::DigitCount;
  using number_text_detail::ReadBack;
  const std::string sign = std::signbit(value) ? "-" : "";
  if (std::isnan(value)) return sign + "nan";
  if (std::isinf(value)) return sign + "inf";
  if (value == 0.0f) return sign + "0";

  // Find the fewest significant digits that read back as the value. The nearest decimal of a
  // given length is the first guess; at a power of two the gap below is half the gap above,
  // so the nearest can miss where the next one up still reads back.
  const float magnitude = std::fabs(value);
  std::uint64_t digits = 0;
  int exponent = 0;  // of the last digit
  for (int precision = 0; precision <= 9; ++precision) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*e", precision, static_cast<double>(magnitude));
    const std::size_t e = std::string_view(text).find('e');
    std::uint64_t nearest = 0;
    for (std::size_t i = 0; i < e; ++i) {
      if (text[i] >= '0' && text[i] <= '9') nearest = nearest * 10 + (text[i] - '0');
    }
    const int lastDigit = std::atoi(text + e + 1) - precision;
    const std::uint64_t candidates[] = {nearest, nearest + 1, nearest - 1};
    bool found = false;
    for (std::uint64_t candidate : candidates) {
      if (DigitCount(candidate) != precision + 1) continue;
      if (ReadBack(candidate, lastDigit) == magnitude) {
        digits = candidate;
        exponent = lastDigit;
        found = true;
        break;
      }
    }
    if (found) break;
  }
  // Trailing zeros of a shorter length may survive in a longer candidate; they are not digits.
  while (digits != 0 && digits % 10 == 0) {
    digits /= 10;
    ++exponent;
  }

  const std::string significant = std::to_string(digits);
  const int count = static_cast<int>(significant.size());
  const int leading = exponent + count - 1;  // power of ten of the first digit

  std::string plain;
  if (exponent > 0 && leading < 19) {
    // Every text of a whole number this long has the same length, and then the closest wins:
    // a float this large is a whole number, so that is its exact value.
    plain = std::to_string(static_cast<std::uint64_t>(magnitude));
  } else if (exponent >= 0) {
    plain = significant + std::string(static_cast<std::size_t>(exponent), '0');
  } else if (leading >= 0) {
    plain = significant.substr(0, static_cast<std::size_t>(leading + 1)) + "." +
            significant.substr(static_cast<std::size_t>(leading + 1));
  } else {
    plain = "0." + std::string(static_cast<std::size_t>(-leading - 1), '0') + significant;
  }

  std::string scientific = significant.substr(0, 1);
  if (count > 1) scientific += "." + significant.substr(1);
  const int power = leading < 0 ? -leading : leading;
  scientific += leading < 0 ? "e-" : "e+";
  if (power < 10) scientific += "0";
  scientific += std::to_string(power);

  return sign + (scientific.size() < plain.size() ? scientific : plain);
}

}  // namespace host
