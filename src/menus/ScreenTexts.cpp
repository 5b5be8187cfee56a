#include "menus/ScreenTexts.h"

#include <cmath>

namespace game {

std::string Filled(std::string_view pattern, std::initializer_list<std::string> values) {
  std::string out;
  const std::string* value = values.begin();
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char next = i + 1 < pattern.size() ? pattern[i + 1] : '\0';
    if (pattern[i] == '%' && next == '%') {
      out += '%';
      ++i;
    } else if (pattern[i] == '%' && (next == 'd' || next == 's') && value != values.end()) {
      out += *value++;
      ++i;
    } else {
      out += pattern[i];
    }
  }
  return out;
}

std::string DecimalMark(const host::Texts& texts) {
  // TRANSLATORS: two and a half as your language writes it (2.5, 2,5); only the mark between
  // the digits is taken, for every decimal number the game shows.
  const std::string half = texts.Translate("2.5");
  const std::size_t two = half.find('2');
  const std::size_t five = half.find('5', two == std::string::npos ? 0 : two);
  if (two == std::string::npos || five == std::string::npos || five <= two + 1) return ".";
  return half.substr(two + 1, five - two - 1);
}

std::string SecondsText(const host::Texts& texts, int ms) {
  // Always to a tenth, so that the times of a column line up: 1.0 s beside 1.1 s.
  const long long tenths = std::llround(ms / 100.0);
  const std::string number =
      std::to_string(tenths / 10) + DecimalMark(texts) + std::to_string(tenths % 10);
  // TRANSLATORS: a time in seconds, such as 2.4 s; %s is the number.
  return Filled(texts.Translate("%s s"), {number});
}

}  // namespace game
