#pragma once
#include <optional>

#include "host/Calendar.h"
#include "host/GameRecord.h"

namespace game {

/// What passes from the screens to the next game: the mode the play buttons start, and the
/// mode a screen asks for a game of its own kind (the daily challenge, a practice, a replay).
/// The content holds one for the run, gives it to the screens, and hands its mode to the game
/// scene as that is built.
class GameSession {
 public:
  /// `playMode` is what the play buttons start; `dailyDate`, when given, is the date the
  /// daily challenge takes instead of today's.
  explicit GameSession(host::GameMode playMode = {},
                       std::optional<host::CalendarDate> dailyDate = std::nullopt)
      : playMode(playMode), dailyDate(dailyDate) {}

  /// The next game is to be of `mode`, whichever way it comes to the game scene.
  void AskForNext(const host::GameMode& mode) { asked = mode; }
  /// Drops a mode asked for and never played: the main menu does, so that its play button
  /// starts what it always starts.
  void ForgetAsked() { asked.reset(); }
  /// The mode of the game being built: the one asked for, once, else the play buttons'.
  host::GameMode TakeNextMode() {
    const host::GameMode next = asked.value_or(playMode);
    asked.reset();
    return next;
  }

  const host::GameMode& PlayMode() const { return playMode; }
  /// The daily challenge to play now: of the date given, else of today.
  host::GameMode Daily(const host::Calendar& calendar) const {
    return host::GameMode::Daily(dailyDate.value_or(calendar.Now().date));
  }

 private:
  host::GameMode playMode;
  std::optional<host::CalendarDate> dailyDate;
  std::optional<host::GameMode> asked;
};

}  // namespace game
