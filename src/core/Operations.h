#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "host/GameRecord.h"

namespace core {

/// The name an operation goes by on the command line and in the exported history: "add",
/// "sub", "mul", "div" or "root".
std::string_view OperationName(host::Operation operation);
/// The operation of that name; nothing for any other text.
std::optional<host::Operation> OperationNamed(std::string_view name);

/// The sign the equations write for it, one of `Constants::SIGNS`: + - * / √.
char16_t OperationSign(host::Operation operation);
/// The operation an equation's sign stands for; nothing for one of none (the square).
std::optional<host::Operation> OperationOfSign(char16_t sign);

/// The sign a player reads for it standing alone, in UTF-8: − for -, and with school signs ×
/// and ÷ for * and /.
std::string ShownSign(host::Operation operation, bool schoolSigns);
/// An equation's text as a label shows it: with school signs, × and ÷ for * and /. The game's
/// own text, which events, the history and the equality of labels keep to, is never changed.
std::string ShownText(std::string_view text, bool schoolSigns);

/// A comma-separated list of operation names, "add,div": the set, or nothing with `error`
/// saying what is wrong (an empty list or item, an unknown name).
std::optional<host::OperationSet> ParseOperations(std::string_view list, std::string& error);
/// The set as such a list, in the operations' order.
std::string OperationList(host::OperationSet operations);
/// How many operations the set holds.
int CountOperations(host::OperationSet operations);

}  // namespace core
