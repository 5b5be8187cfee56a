#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "engine/Engine.h"
#include "host/Random.h"

namespace app {

/// Plays by itself, as a player would: it only ever presses and releases the pointer at
/// screen points, through the same input path as a finger. From the main menu it taps play,
/// pages through or closes the instructions, taps an answer shape every so often (the right
/// one with probability `accuracy`) and at game over taps replay.
class Bot {
 public:
  using Inject = std::function<void(const engine::PointerEvent&)>;

  /// `games` 0 plays on until the run ends otherwise.
  Bot(engine::Engine& engine, Inject inject, double accuracy, std::uint64_t games,
      std::uint32_t seed);

  /// Looks at the screen and queues the presses for the coming frame; call before each frame.
  void BeforeFrame();

  /// True once the asked-for number of games has finished.
  bool Done() const { return games_ != 0 && finished_ >= games_; }
  std::uint64_t FinishedGames() const { return finished_; }

 private:
  void Press(host::Vec2 screen);
  void PlayGame();
  bool TapObject(const std::string& name);
  bool TapWidget(const std::string& name);
  int Wait(int low, int high) { return random_.Range(low, high); }

  engine::Engine& engine_;
  Inject inject_;
  double accuracy_;
  std::uint64_t games_;
  std::uint64_t finished_ = 0;
  host::Random random_;
  std::string scene_;
  int framesInScene_ = 0;
  int cooldown_ = 0;
  bool releasePending_ = false;
  host::Vec2 pressedAt_;
};

}  // namespace app
