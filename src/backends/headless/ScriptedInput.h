#pragma once
#include <cstddef>
#include <cstdint>
#include <istream>
#include <map>
#include <string>
#include <vector>

#include "engine/Backend.h"

namespace backends {

/// Pointer and app events queued by frame number, for headless runs: read from an input file or
/// added by a test or a bot. Positions are screen pixels, origin lower-left, y up.
class ScriptedInput {
 public:
  /// A line may hold this many bytes; a longer one is refused without reading the rest of it.
  static constexpr std::size_t MAX_LINE_BYTES = 64 * 1024;

  /// Reads lines such as `{"frame":120,"down":[270,480]}`, one event each ("down", "up" or
  /// "move"; or "app" with "hidden", "shown", "focus-lost", "focus-gained", "back", "escape",
  /// "pause" or "sound"); blank lines are skipped. On the first bad line, one longer than
  /// MAX_LINE_BYTES or input past engine::MAX_DATA_FILE_BYTES returns false, leaves `out` unchanged
  /// and names the line number and the fault in `error`.
  static bool ParseJsonLines(std::istream& in, ScriptedInput& out, std::string& error);
  /// ParseJsonLines of the file at `path`, which may be a pipe or a device. A regular file
  /// larger than engine::MAX_DATA_FILE_BYTES is refused before it is read. `error` is a whole
  /// message, naming the file.
  static bool ReadFile(const std::string& path, ScriptedInput& out, std::string& error);

  /// Queues `event` for `frame`, after the events of its kind already queued for it.
  void Add(std::uint64_t frame, engine::PointerEvent event);
  void Add(std::uint64_t frame, host::AppEvent event);

  /// Removes and returns the pointer events of `frame`, in the order they were added.
  std::vector<engine::PointerEvent> Take(std::uint64_t frame);
  /// Removes and returns the app events of `frame`, in the order they were added.
  std::vector<host::AppEvent> TakeApp(std::uint64_t frame);

  /// True when no event is left.
  bool Empty() const { return byFrame_.empty() && appByFrame_.empty(); }
  /// The last frame that still has events; 0 when none is left.
  std::uint64_t LastFrame() const;

 private:
  std::map<std::uint64_t, std::vector<engine::PointerEvent>> byFrame_;
  std::map<std::uint64_t, std::vector<host::AppEvent>> appByFrame_;
};

}  // namespace backends
