#pragma once
// What is kept of a finished game, and the kinds of game there are: plain values that the game
// makes and the host stores.
#include <array>
#include <compare>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace host {

/// The five operations of the equations, in the order every table of them keeps.
enum class Operation { Add, Subtract, Multiply, Divide, Root };
inline constexpr int OPERATION_COUNT = 5;
/// The name each goes by on the command line, in the store and in the exported history.
inline constexpr std::array<std::string_view, OPERATION_COUNT> OPERATION_NAMES = {
    "add", "sub", "mul", "div", "root"};

/// Some of the operations, one bit each, bit i for Operation i.
struct OperationSet {
  std::uint8_t bits = 0;

  static constexpr OperationSet All() { return {(1u << OPERATION_COUNT) - 1u}; }
  static constexpr OperationSet Of(Operation operation) {
    return {static_cast<std::uint8_t>(1u << static_cast<unsigned>(operation))};
  }
  constexpr bool Has(Operation operation) const { return (bits & Of(operation).bits) != 0; }
  constexpr bool Empty() const { return bits == 0; }
  constexpr void Add(Operation operation) {
    bits = static_cast<std::uint8_t>(bits | Of(operation).bits);
  }
  constexpr void Remove(Operation operation) {
    bits = static_cast<std::uint8_t>(bits & ~Of(operation).bits);
  }

  friend constexpr bool operator==(OperationSet, OperationSet) = default;
};

/// A day of the Gregorian calendar, as the player's device names it.
struct CalendarDate {
  int year = 1970;
  int month = 1;  ///< 1 to 12.
  int day = 1;    ///< 1 to the month's length.

  friend constexpr auto operator<=>(const CalendarDate&, const CalendarDate&) = default;
};

/// A moment in the player's local time, to the second.
struct LocalDateTime {
  CalendarDate date;
  int hour = 0;    ///< 0 to 23.
  int minute = 0;  ///< 0 to 59.
  int second = 0;  ///< 0 to 59 (60 in a leap second).

  friend constexpr bool operator==(const LocalDateTime&, const LocalDateTime&) = default;
};

enum class ModeKind { Classic, Practice, Daily };
inline constexpr int MODE_COUNT = 3;
/// The name each goes by on the command line, in the store and in the exported history.
inline constexpr std::array<std::string_view, MODE_COUNT> MODE_NAMES = {"classic", "practice",
                                                                        "daily"};

/// The kind of a game and what it was set up with, handed to the game scene as it loads.
struct GameMode {
  ModeKind kind = ModeKind::Classic;
  /// Practice: the operations dealt, never empty.
  OperationSet operations = OperationSet::All();
  /// Practice: the level the game starts at, 1 to 4.
  int startLevel = 1;
  /// Practice: false plays without a clock, until the player finishes.
  bool clock = true;
  /// Daily: the date whose challenge this is.
  CalendarDate date;

  static GameMode Classic() { return {}; }
  static GameMode Practice(OperationSet operations, int startLevel, bool clock) {
    GameMode mode;
    mode.kind = ModeKind::Practice;
    mode.operations = operations;
    mode.startLevel = startLevel;
    mode.clock = clock;
    return mode;
  }
  static GameMode Daily(CalendarDate date) {
    GameMode mode;
    mode.kind = ModeKind::Daily;
    mode.date = date;
    return mode;
  }

  friend bool operator==(const GameMode&, const GameMode&) = default;
};

/// The taps on the shapes of one operation in one game.
struct OperationTally {
  int right = 0;
  int wrong = 0;
  /// Milliseconds from each round being dealt to its tap, added up; time paused or hidden is
  /// not in it.
  std::int64_t totalMs = 0;

  int Taps() const { return right + wrong; }
  friend bool operator==(const OperationTally&, const OperationTally&) = default;
};

/// A round answered wrongly, in the game's own text (operators * and /).
struct WrongRound {
  int target = 0;
  /// The expression tapped, and what it comes to (not always a whole number: 43/4).
  std::string tapped;
  double tappedValue = 0;
  /// The round's right expression.
  std::string right;

  friend bool operator==(const WrongRound&, const WrongRound&) = default;
};

/// One finished game.
struct GameRecord {
  LocalDateTime started;
  GameMode mode;
  /// Daily: the first daily game of its date, which counts for the streak and the record.
  bool dailyCounts = false;
  int score = 0;
  /// The highest level reached.
  int level = 1;
  int right = 0;
  int wrong = 0;
  /// By Operation: the taps on shapes of that operation.
  std::array<OperationTally, OPERATION_COUNT> operations{};
  std::vector<WrongRound> wrongRounds;

  OperationTally& Tally(Operation operation) {
    return operations[static_cast<std::size_t>(operation)];
  }
  const OperationTally& Tally(Operation operation) const {
    return operations[static_cast<std::size_t>(operation)];
  }
  friend bool operator==(const GameRecord&, const GameRecord&) = default;
};

}  // namespace host
