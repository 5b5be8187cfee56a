#pragma once
#include <cstddef>
#include <optional>
#include <vector>

#include "host/GameRecord.h"

namespace host {

/// Which games a read of the history takes.
enum class GameFilter {
  Every,
  /// The games a score means the same in: classic and daily, not practice.
  ClassicAndDaily,
};

/// The finished games of every run, newest last, kept beside the preferences. Main thread only.
class History {
 public:
  virtual ~History() = default;

  /// Keeps a finished game with its wrong rounds, all of it or none. Cheap enough for the
  /// frame a game ends in. False when it could not be saved; the host then says so once for a
  /// run of failures, and the game is still what LastRecorded returns.
  virtual bool Record(const GameRecord& game) = 0;

  /// The newest game, wrong rounds and all: the one this run recorded last, saved or not, or
  /// before that the newest one kept; nullptr when there is none.
  virtual const GameRecord* LastRecorded() const = 0;

  /// The newest `count` games that `filter` takes, newest first, without their wrong rounds.
  virtual std::vector<GameRecord> Recent(std::size_t count, GameFilter filter) const = 0;

  /// Whether a daily game of `date` that counts is kept already.
  virtual bool HasCountedDaily(CalendarDate date) const = 0;
  /// The dates of the daily games that count, newest first.
  virtual std::vector<CalendarDate> CountedDailyDates() const = 0;
  /// The best score of the daily games that count; nothing before the first.
  virtual std::optional<int> BestDaily() const = 0;
};

}  // namespace host
