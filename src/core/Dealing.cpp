#include "core/Dealing.h"

#include "core/Constants.h"
#include "core/Operations.h"

namespace core {
namespace {

// A 32-bit finaliser (MurmurHash3's): every input bit moves about half the output bits, so
// neighbouring dates and rounds deal nothing alike.
std::uint32_t Mix(std::uint32_t h) {
  h ^= h >> 16;
  h *= 0x85EBCA6Bu;
  h ^= h >> 13;
  h *= 0xC2B2AE35u;
  h ^= h >> 16;
  return h;
}

}  // namespace

host::OperationSet LevelOperations(int level) {
  const int* range = Constants::LEVEL_SIGNS[level - 1];
  host::OperationSet operations;
  // A range that draws nothing gives the first sign, as the equations' draw does.
  const int end = range[1] > range[0] ? range[1] : range[0] + 1;
  for (int index = range[0]; index < end; ++index) {
    if (const auto operation = OperationOfSign(Constants::SIGNS[static_cast<std::size_t>(index)])) {
      operations.Add(*operation);
    }
  }
  return operations;
}

host::OperationSet SignsToDeal(const host::GameMode& mode, int level) {
  if (mode.kind != host::ModeKind::Practice) return {};
  const host::OperationSet shared{
      static_cast<std::uint8_t>(LevelOperations(level).bits & mode.operations.bits)};
  return shared.Empty() ? mode.operations : shared;
}

std::uint32_t DailyRoundSeed(host::CalendarDate date, int round, int level) {
  // "Math" in ASCII: any constant would do, as long as it never changes.
  std::uint32_t h = 0x4D617468u;
  for (const int part : {date.year, date.month, date.day, round, level}) {
    h = Mix(h ^ static_cast<std::uint32_t>(part)) + 0x9E3779B9u;
  }
  return Mix(h);
}

}  // namespace core
