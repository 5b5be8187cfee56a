#pragma once
#include <string_view>

namespace host {

/// The host's debug log of plain text lines.
class DebugLog {
 public:
  virtual ~DebugLog() = default;

  /// Appends one line (no trailing newline). Cheap enough for thousands of calls per frame;
  /// main thread only.
  virtual void Write(std::string_view line) = 0;
};

}  // namespace host
