#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/Clock.h"
#include "host/DebugLog.h"
#include "host/Random.h"

namespace core::fakes {

/// A clock that stands still at whatever tick the test sets.
class FixedClock : public host::Clock {
 public:
  std::uint32_t TickCount() override { return tick; }

  std::uint32_t tick = 0;
};

/// Keeps every line written, in order.
class RecordingLog : public host::DebugLog {
 public:
  void Write(std::string_view line) override { lines.emplace_back(line); }

  std::vector<std::string> lines;
};

/// Answers each draw with one end of the asked range, following a script, and records the
/// ranges asked for.
class ScriptedFloatRandom : public host::FloatRandom {
 public:
  enum class End { LOWER, UPPER };

  explicit ScriptedFloatRandom(std::vector<End> script) : script(std::move(script)) {}

  float Range(float a, float b) override {
    requests.emplace_back(a, b);
    const End end = script.at(next++ % script.size());
    return end == End::LOWER ? a : b;
  }

  std::vector<std::pair<float, float>> requests;

 private:
  std::vector<End> script;
  std::size_t next = 0;
};

}  // namespace core::fakes
