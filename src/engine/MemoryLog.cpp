#include "engine/MemoryLog.h"

#include <cstdio>

namespace engine {

MemoryLog::MemoryLog(std::size_t capacity) : ring_(capacity == 0 ? 1 : capacity) {}

void MemoryLog::Write(std::string_view line) {
  ring_[next_].assign(line);
  next_ = (next_ + 1) % ring_.size();
  ++total_;
  if (echo_) {
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
  }
  if (observer_) observer_(line);
}

std::vector<std::string> MemoryLog::Lines() const {
  std::vector<std::string> out;
  const std::size_t kept = total_ < ring_.size() ? total_ : ring_.size();
  out.reserve(kept);
  const std::size_t start = (next_ + ring_.size() - kept) % ring_.size();
  for (std::size_t i = 0; i < kept; ++i) out.push_back(ring_[(start + i) % ring_.size()]);
  return out;
}

void MemoryLog::Clear() {
  for (auto& line : ring_) line.clear();
  next_ = 0;
  total_ = 0;
}

}  // namespace engine
