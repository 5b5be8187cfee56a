#pragma once
#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "host/Events.h"

namespace engine {

/// Writes events as JSON lines, `{"frame":N,"type":"…",…}`, to a file and, when asked, keeps
/// them in memory for tests. With neither, Emit costs a branch.
class EventLog final : public host::EventSink {
 public:
  /// Opens `path` for writing; false when it cannot be opened.
  bool OpenFile(const std::string& path);
  void SetCapture(bool capture) { capture_ = capture; }
  void SetFrame(std::uint64_t frame) { frame_ = frame; }

  bool IsListening() const { return file_.is_open() || capture_; }

  void Emit(std::string_view type, const host::EventFields& fields) override;

  /// Captured lines, oldest first.
  const std::vector<std::string>& Lines() const { return lines_; }
  void ClearCaptured() { lines_.clear(); }
  void Flush();

 private:
  std::ofstream file_;
  bool capture_ = false;
  std::uint64_t frame_ = 0;
  std::vector<std::string> lines_;
};

}  // namespace engine
