#pragma once
#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "host/Events.h"

namespace engine {

/// Writes events as JSON lines, `{"frame":N,"type":"…",…}`, to a file and, when asked, keeps
/// them in memory for tests. With neither, Emit costs a branch. A file that refuses what is
/// written to it (a full disk) is written no more, and FileError says why.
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
  /// Hands what was written to the file on; false once anything written has been lost.
  bool Flush();
  /// Flushes and closes the file; false when anything written to it was lost.
  bool Close();
  /// Why the file lost what was written to it; empty while nothing was lost.
  const std::string& FileError() const { return fileError_; }

 private:
  /// Notes a failed write or flush, with the system's reason while errno still holds it.
  void CheckFile();

  std::ofstream file_;
  std::string fileError_;
  bool capture_ = false;
  std::uint64_t frame_ = 0;
  std::vector<std::string> lines_;
};

/// Adds the JSON number `text` to `fields` under `key`: an integer as an integer, anything else as
/// a float ("null" as not a number), so that the shortest text of a float comes out as it came
/// in. For what the preference store writes.
void AddNumberText(host::EventFields& fields, std::string_view key, std::string_view text);

}  // namespace engine
