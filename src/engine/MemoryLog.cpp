/*
 * Keeps the latest lines in a ring that grows up to its capacity and then overwrites the oldest,
 * passing each line on to stderr and the observer when those are set.
 */
#include "engine/MemoryLog.h"

#include <cstdio>

namespace engine {

MemoryLog::MemoryLog(std::size_t capacity) : capacity_(capacity == 0 ? 1 : capacity) {}

void MemoryLog::Write(std::string_view line) {
  if (ring_.size() < capacity_) {
    ring_.emplace_back(line);
  } else {
    ring_[next_].assign(line);
  }
  next_ = (next_ + 1) % capacity_;
  ++total_;
  if (echo_) {
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
  }
  if (observer_) observer_(line);
}

std::vector<std::string> MemoryLog::Lines() const {
  std::vector<std::string> out;
  const std::size_t kept = ring_.size();
  out.reserve(kept);
  // Until the ring is full this comes to 0; after that it is next_, the oldest slot. With capacity
  // 4 and 6 lines written, next_ is 2, so slots 2, 3, 0, 1 are read.
  const std::size_t start = (next_ + capacity_ - kept) % capacity_;
  for (std::size_t i = 0; i < kept; ++i) out.push_back(ring_[(start + i) % capacity_]);
  return out;
}

void MemoryLog::Clear() {
  ring_.clear();
  next_ = 0;
  total_ = 0;
}

}  // namespace engine
