#include "core/Equation.h"

#include <cmath>
#include <cstdlib>
#include <stdexcept>

#include "core/Constants.h"
#include "core/Operations.h"

namespace core {
namespace {

// Operators live in the Basic Multilingual Plane outside the surrogates, so one code unit is
// one character and encodes to at most three UTF-8 bytes.
void AppendUtf8(std::string& text, char16_t character) {
  const auto code = static_cast<unsigned>(character);
  if (code < 0x80) {
    text += static_cast<char>(code);
  } else if (code < 0x800) {
    text += static_cast<char>(0xC0 | (code >> 6));
    text += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    text += static_cast<char>(0xE0 | (code >> 12));
    text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    text += static_cast<char>(0x80 | (code & 0x3F));
  }
}

int DecimalLength(int value) {
  return static_cast<int>(std::to_string(value).size());
}

// A row outside the level tables would read past them; refuse before drawing anything so the
// random sequence is left as it was.
void CheckLevel(int level) {
  if (level < 1 || level > 5) {
    throw std::out_of_range("Equation: level " + std::to_string(level) +
                            " is outside the level tables (1 to 5)");
  }
}

}  // namespace

Equation::Equation(host::Clock& clock, host::DebugLog& log, int level, bool correct, int ans,
                   host::OperationSet signs)
    : Equation(clock.TickCount(), log, level, correct, ans, signs) {}

Equation::Equation(std::uint32_t seed, host::DebugLog& log, int level, bool correct, int ans,
                   host::OperationSet signs)
    : correctOrNot(correct), answer(ans), level(level), signs(signs), rand(seed), log(&log) {
  GenerateQuestion();
}

void Equation::GenerateQuestion() {
  CheckLevel(level);
  GenerateSign();
  GenerateNumbers();
  if (correctOrNot) return;

  const int firstOffset = GenerateRandNumberForModification();
  first = GenerateWrongNumber(first, firstOffset);
  // Offsets add up pass by pass, so second only grows and the loop ends: every offset range
  // holds two values at least, so a pass with an offset unlike the first one comes soon.
  int secondOffset = 0;
  do {
    secondOffset = GenerateRandNumberForModification();
    second = GenerateWrongNumber(second, secondOffset);
  } while (secondOffset == firstOffset || second == first);
}

std::string Equation::ToString() const {
  std::string text;
  if (sign == Constants::ROOT) {
    AppendUtf8(text, sign);
    text += std::to_string(first);
    return text;
  }
  text = std::to_string(first);
  AppendUtf8(text, sign);
  text += std::to_string(second);
  return text;
}

int Equation::GetLength() const {
  int length = DecimalLength(first) + 1;
  if (sign != Constants::ROOT && sign != Constants::SQUARE) length += DecimalLength(second);
  return length;
}

double Equation::GetValue() const {
  const double a = first;
  const double b = second;
  switch (sign) {
    case u'+':
      return a + b;
    case u'-':
      return a - b;
    case u'*':
      return a * b;
    case u'/':
      return b != 0 ? a / b : 0.0;
    case Constants::ROOT:
      return std::sqrt(a);
    default:
      return 0.0;
  }
}

bool Equation::Equals(const Equation* other) const {
  if (other == nullptr) return false;
  // What the player reads is what must differ: a root hides its second operand, and two wrong
  // roots pushed to the same number would show the same label however their hidden operands
  // ended up.
  const bool secondShown = sign != Constants::ROOT;
  return answer == other->answer && correctOrNot == other->correctOrNot && first == other->first &&
         (!secondShown || second == other->second) && level == other->level && sign == other->sign;
}

void Equation::GenerateSign() {
  if (!signs.Empty()) {
    int pick = rand.Next(CountOperations(signs));
    for (int i = 0; i < host::OPERATION_COUNT; ++i) {
      const auto operation = static_cast<host::Operation>(i);
      if (signs.Has(operation) && pick-- == 0) sign = OperationSign(operation);
    }
    return;
  }
  // The hardest level keeps to products, quotients and roots.
  const int* range = Constants::LEVEL_SIGNS[level - 1];
  sign = Constants::SIGNS[static_cast<std::size_t>(rand.Range(range[0], range[1]))];
}

void Equation::GenerateNumbers() {
  switch (sign) {
    case u'+':
      GenerateSum();
      break;
    case u'-':
      GenerateDifference();
      break;
    case u'*':
      GenerateMultiplication();
      break;
    case u'/':
      GenerateDivision();
      break;
    case Constants::ROOT:
      GenerateRoot();
      break;
    default:
      break;
  }
}

void Equation::GenerateSum() {
  const int low = Constants::LEVEL_MIN_MAX[level - 1][0];
  int high = answer - 2 * level;
  // Small answers leave no room below the margin; fall back to the answer itself, which may
  // leave a second operand of 0.
  if (high < low) high = answer;
  first = rand.Range(low, high);
  second = answer - first;
}

void Equation::GenerateDifference() {
  const int high = Constants::LEVEL_MIN_MAX[level - 1][1];
  int low = answer + 2 * level;
  if (high < low) low = answer;
  first = rand.Range(low, high);
  second = std::abs(answer - first);
}

void Equation::GenerateMultiplication() {
  if (!Constants::IsPrime(answer)) {
    first = Constants::Divide(answer, level, *log);
    second = answer / first;
  } else {
    first = answer;
    second = 1;
  }
}

void Equation::GenerateDivision() {
  if (!Constants::IsPrime(answer)) {
    const int c = static_cast<int>(level * 1.5);
    const int k = rand.Range(2 * c, 5 * c);
    first = k * answer;
    second = first / answer;
  } else {
    first = answer;
    second = 1;
  }
}

void Equation::GenerateRoot() {
  first = answer * answer;
  second = 0;
}

int Equation::GenerateRandNumberForModification() {
  // A root shows only the number under it, and level 1's offsets hold two values: three wrong
  // roots of one round could never all differ. Roots there, which only a practice game deals,
  // take level 2's offsets.
  const int row = sign == Constants::ROOT && level == 1 ? 2 : level;
  const int* offsets = Constants::LEVEL_INCORRECTNESS[row - 1];
  return rand.Range(offsets[0], offsets[1]);
}

int Equation::GenerateWrongNumber(int number, int random) {
  log->Write("Incorrect number changed by: " + std::to_string(random));
  return number + random;
}

}  // namespace core
