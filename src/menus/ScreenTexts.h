#pragma once
// Numbers as the player's language writes them, for the screens that show decimals.
#include <initializer_list>
#include <string>
#include <string_view>

#include "host/Texts.h"

namespace game {

/// A translated `pattern` with each "%d" and "%s" replaced by the next of `values`, in order,
/// and "%%" by "%": "%d%% right" with {"62"} is "62% right".
std::string Filled(std::string_view pattern, std::initializer_list<std::string> values);

/// The mark between the whole and the fraction of a decimal number in the run's language, as
/// its translation of "2.5" writes it.
std::string DecimalMark(const host::Texts& texts);

/// A time of `ms` milliseconds in seconds to a tenth, with the language's mark and unit: 2.4 s.
std::string SecondsText(const host::Texts& texts, int ms);

}  // namespace game
