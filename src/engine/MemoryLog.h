#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "host/DebugLog.h"

namespace engine {

/// The debug log: lines kept in memory (the most recent ones, up to a cap), echoed to stderr
/// only when asked. Appending is a copy into a ring, so the round builder may log thousands
/// of lines in a frame.
class MemoryLog final : public host::DebugLog {
 public:
  explicit MemoryLog(std::size_t capacity = 1 << 16);

  void Write(std::string_view line) override;

  /// Echo every line to stderr as it comes.
  void SetEcho(bool echo) { echo_ = echo; }
  /// Called after every line; the engine turns lines into events with it.
  void SetObserver(std::function<void(std::string_view)> observer) {
    observer_ = std::move(observer);
  }

  /// The kept lines, oldest first.
  std::vector<std::string> Lines() const;
  /// Lines written since the start, including those the ring has dropped.
  std::size_t TotalWritten() const { return total_; }
  void Clear();

 private:
  std::size_t capacity_;
  /// Grows to the capacity as lines come, so that a short run never makes room for a long one.
  std::vector<std::string> ring_;
  std::size_t next_ = 0;
  std::size_t total_ = 0;
  bool echo_ = false;
  std::function<void(std::string_view)> observer_;
};

}  // namespace engine
