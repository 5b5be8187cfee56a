#pragma once
#include <cstdint>
#include <istream>
#include <map>
#include <string>
#include <vector>

#include "engine/Backend.h"

namespace backends {

/// Pointer events queued by frame number, for headless runs: read from an input file or added
/// by a test or a bot. Positions are screen pixels, origin lower-left, y up.
class ScriptedInput {
 public:
  /// Reads lines such as `{"frame":120,"down":[270,480]}`, one event each ("down", "up" or
  /// "move"); blank lines are skipped. On the first bad line returns false, leaves `out`
  /// unchanged and names the line number and the fault in `error`.
  static bool ParseJsonLines(std::istream& in, ScriptedInput& out, std::string& error);

  /// Queues `event` for `frame`, after the events already queued for it.
  void Add(std::uint64_t frame, engine::PointerEvent event);

  /// Removes and returns the events of `frame`, in the order they were added.
  std::vector<engine::PointerEvent> Take(std::uint64_t frame);

  /// True when no event is left.
  bool Empty() const { return byFrame_.empty(); }
  /// The last frame that still has events; 0 when none is left.
  std::uint64_t LastFrame() const { return byFrame_.empty() ? 0 : byFrame_.rbegin()->first; }

 private:
  std::map<std::uint64_t, std::vector<engine::PointerEvent>> byFrame_;
};

}  // namespace backends
