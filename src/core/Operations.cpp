/*
 * Converts operations between their enum value, their name, the sign equations write and the sign
 * a player reads, and turns sets of them into comma-separated lists and back. The enum value is
 * the index into both NAMES and Constants::SIGNS, so lookups by operation are direct reads and the
 * reverse ones are linear scans. Nothing here keeps state between calls.
 */
#include "core/Operations.h"

#include <array>

#include "core/Constants.h"

namespace core {
namespace {

using host::Operation;

// In the order of host::Operation, which is also the order of the first five of
// Constants::SIGNS.
constexpr const auto& NAMES = host::OPERATION_NAMES;

constexpr std::string_view TIMES = "\u00D7";
constexpr std::string_view DIVIDED = "\u00F7";
constexpr std::string_view ROOT_UTF8 = "\u221A";

}  // namespace

std::string_view OperationName(Operation operation) {
  return NAMES[static_cast<std::size_t>(operation)];
}

std::optional<Operation> OperationNamed(std::string_view name) {
  for (std::size_t i = 0; i < NAMES.size(); ++i) {
    if (NAMES[i] == name) return static_cast<Operation>(i);
  }
  return std::nullopt;
}

char16_t OperationSign(Operation operation) {
  return Constants::SIGNS[static_cast<std::size_t>(operation)];
}

std::optional<Operation> OperationOfSign(char16_t sign) {
  // Bounded by the names, not the signs, so a sign further along SIGNS finds nothing.
  for (std::size_t i = 0; i < NAMES.size(); ++i) {
    if (Constants::SIGNS[i] == sign) return static_cast<Operation>(i);
  }
  return std::nullopt;
}

std::string ShownSign(Operation operation, bool schoolSigns) {
  switch (operation) {
    case Operation::Add:
      return "+";
    case Operation::Subtract:
      // The minus sign, which reads better alone than the hyphen the equations write.
      return "\u2212";
    case Operation::Multiply:
      return schoolSigns ? std::string(TIMES) : "*";
    case Operation::Divide:
      return schoolSigns ? std::string(DIVIDED) : "/";
    case Operation::Root:
      return std::string(ROOT_UTF8);
  }
  return "";
}

std::string ShownText(std::string_view text, bool schoolSigns) {
  if (!schoolSigns) return std::string(text);
  std::string shown;
  // × and ÷ take two bytes each in UTF-8, so this leaves room for two replacements.
  shown.reserve(text.size() + 2);
  // Going byte by byte cannot split a √: the bytes of a multi-byte character are all 0x80 or
  // above.
  for (const char c : text) {
    if (c == '*') {
      shown += TIMES;
    } else if (c == '/') {
      shown += DIVIDED;
    } else {
      shown += c;
    }
  }
  return shown;
}

std::optional<host::OperationSet> ParseOperations(std::string_view list, std::string& error) {
  host::OperationSet operations;
  if (list.empty()) {
    error = "names no operation";
    return std::nullopt;
  }
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = list.find(',', start);
    const std::string_view item = list.substr(
        start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
    // Also catches a trailing comma: "add," sets start to 4, the text's length, where substr gives
    // an empty view instead of throwing.
    if (item.empty()) {
      error = "has an empty operation";
      return std::nullopt;
    }
    const std::optional<Operation> operation = OperationNamed(item);
    if (!operation) {
      error = "has an unknown operation '" + std::string(item) + "'";
      return std::nullopt;
    }
    operations.Add(*operation);
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return operations;
}

// Enum order replaces the typed order, so "div,add" comes back as "add,div". An empty set gives
// "", which ParseOperations refuses.
std::string OperationList(host::OperationSet operations) {
  std::string list;
  for (std::size_t i = 0; i < NAMES.size(); ++i) {
    if (!operations.Has(static_cast<Operation>(i))) continue;
    if (!list.empty()) list += ',';
    list += NAMES[i];
  }
  return list;
}

// Equation::GenerateSign draws its pick from this count, then steps through the held operations:
// for add and div, pick 1 lands on div.
int CountOperations(host::OperationSet operations) {
  int count = 0;
  for (std::size_t i = 0; i < NAMES.size(); ++i) {
    if (operations.Has(static_cast<Operation>(i))) ++count;
  }
  return count;
}

}  // namespace core
