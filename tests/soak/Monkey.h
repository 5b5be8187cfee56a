#pragma once
// A monkey: random presses, releases, drags, double and triple taps, taps during loads, points
// off the canvas and the platform's events, on the real game, headless. After every frame it
// checks what must hold whatever the player does.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "host/Random.h"
#include "support/GameHarness.h"

namespace soak {

/// What a monkey run did and found.
struct MonkeyReport {
  std::uint64_t frames = 0;
  std::uint64_t launches = 0;  ///< The game quit and was started again this many times, plus 1.
  std::map<std::string, std::uint64_t> gestures;   ///< By kind.
  std::map<std::string, std::uint64_t> appEvents;  ///< By name.
  std::map<std::string, std::uint64_t> scenes;     ///< Scene loads by name.
  std::uint64_t rounds = 0;                        ///< Rounds dealt, every one checked.
  std::map<int, std::uint64_t> roundsByLevel;
  std::uint64_t games = 0;  ///< Games played to their end.
  std::size_t mostBanners = 0;
  std::size_t mostObjects = 0;
  std::size_t mostWidgets = 0;
  std::size_t mostVoices = 0;
  /// What went wrong, each with its seed and frame; the first ones only.
  std::vector<std::string> faults;

  /// Adds another run's figures to these.
  void Add(const MonkeyReport& other);
  /// A few lines for a person.
  std::string Describe() const;
};

/// Plays `frames` frames of the game from the main menu with the given seed, which decides
/// every input; the same seed plays the same run. With `render` every frame is also drawn by
/// the software renderer, as a window would.
class Monkey {
 public:
  explicit Monkey(std::uint32_t seed, bool render = false);
  ~Monkey();
  Monkey(const Monkey&) = delete;
  Monkey& operator=(const Monkey&) = delete;

  void Run(std::uint64_t frames, MonkeyReport& report);

 private:
  struct Point {
    float x;
    float y;
  };

  void Launch(MonkeyReport& report);
  /// Queues the next gesture or event from the coming frame on; returns the frame after it.
  std::uint64_t Plan(MonkeyReport& report);
  Point PickPoint();
  /// Taps an answer shape in `frame`, the right one mostly; false when none is on show.
  bool Answer(std::uint64_t frame, MonkeyReport& report);
  void Queue(std::uint64_t frame, engine::PointerEvent::Kind kind, Point p);
  void Check(MonkeyReport& report);
  void CheckRound(const std::string& line, MonkeyReport& report);
  void Fault(const std::string& what, MonkeyReport& report);

  std::uint32_t seed_;
  bool render_;
  host::Random random_;
  std::unique_ptr<harness::GameHarness> game_;
  std::uint64_t nextPlan_ = 0;
  std::string lastSceneLoaded_;
  /// The signs of the practice on show; none in a game of the seed's rules.
  std::optional<std::set<std::string>> practice_;
  /// The games played to their end since the last launch.
  std::size_t gamesEnded_ = 0;
};

}  // namespace soak
