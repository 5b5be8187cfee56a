#pragma once
#include "host/GameRecord.h"

namespace host {

/// The local date and time.
class Calendar {
 public:
  virtual ~Calendar() = default;
  /// Now, as the player's device tells it; a headless run may start it where it likes.
  virtual LocalDateTime Now() const = 0;
};

}  // namespace host
