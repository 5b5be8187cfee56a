#pragma once
#include <cstdint>

#include "host/GameRecord.h"

namespace core {

/// The operations the seed's game deals at `level` (1 to 5): + and - at 1, + - * / at 2, all
/// five at 3, * / and √ at 4, + alone at 5.
host::OperationSet LevelOperations(int level);

/// The signs a round at `level` deals in `mode`, as the equations draw them: empty for the
/// level's own draw, which classic and daily games keep. A practice game deals the chosen
/// operations that the level has; where the level has none of them (+ alone at level 4), the
/// chosen ones, with that level's numbers.
host::OperationSet SignsToDeal(const host::GameMode& mode, int level);

/// The seed of the generator that deals round `round` (1 for a game's first) at `level` of the
/// daily challenge of `date`: the same on every machine and in every run, whatever the clock.
std::uint32_t DailyRoundSeed(host::CalendarDate date, int round, int level);

}  // namespace core
