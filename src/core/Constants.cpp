/*
 * Supplies the question count, the primality test and the divisor choice for the rounds, and turns
 * a shape's body colour into its flash colour. The functions keep no state between calls. A number
 * must fail IsPrime before it goes to Divide, which throws when it finds no divisor.
 */
#include "core/Constants.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace core {

int Constants::GetNumberOfQuestions(int /*level*/) {
  return 4;
}

bool Constants::IsPrime(int number) {
  // A composite number has a divisor no larger than its square root, so stopping there gives
  // the same answer as walking all of [2, number).
  for (int i = 2; i <= number / i; ++i) {
    // Testing i against number / i avoids the overflow i * i could cause. For 9, i = 3 still runs,
    // since 3 <= 9 / 3.
    if (number % i == 0) return false;
  }
  return true;
}

int Constants::Divide(int number, int level, host::DebugLog& log) {
  std::vector<int> divisors;
  for (int i = 2; i < number; ++i) {
    if (number % i == 0) {
      divisors.push_back(i);
      log.Write("Added: " + std::to_string(i));
    }
  }
  if (divisors.empty()) {
    throw std::invalid_argument("Constants::Divide: " + std::to_string(number) +
                                " has no divisor in [2, number); callers must pass a composite");
  }

  const int count = static_cast<int>(divisors.size());
  int index = 0;
  switch (level) {
    case 4:
      // The divisors ascend: 12 gives 2, 3, 4, 6 and so 6, while 8 gives 2, 4 and falls back to 4.
      index = (count >= 1 && count <= 3) ? count - 1 : 3;
      break;
    case 3:
      index = count == 1 ? 0 : (count == 2 ? 1 : 2);
      break;
    case 2:
      index = count == 1 ? 0 : 1;
      break;
    default:
      break;
  }
  return divisors[static_cast<std::size_t>(index)];
}

host::Color Constants::GetColorAfterClick(host::Color colour) {
  if (colour == lightBlue) return host::Color{0.0f, 0.0f, 1.0f, 1.0f};
  if (colour == lightGreen) return host::Color{0.0f, 1.0f, 0.0f, 1.0f};
  return host::Color{1.0f, 0.0f, 0.0f, 1.0f};
}

}  // namespace core
