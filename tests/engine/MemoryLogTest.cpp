/*
 * Writes numbered lines into small engine::MemoryLog rings and checks which ones are kept, in
 * which order, and that the running total also counts lines already overwritten.
 */
#include "engine/MemoryLog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> Numbers(int from, int to) {
  std::vector<std::string> out;
  for (int i = from; i <= to; ++i) out.push_back(std::to_string(i));
  return out;
}

TEST(MemoryLog, KeepsTheLatestLinesOldestFirstOnceTheRingIsFull) {
  struct Case {
    int written;
    std::vector<std::string> kept;
  };
  const Case cases[] = {
      {0, {}}, {2, Numbers(1, 2)}, {4, Numbers(1, 4)}, {5, Numbers(2, 5)}, {11, Numbers(8, 11)},
  };
  for (const Case& c : cases) {
    engine::MemoryLog log(4);
    for (int i = 1; i <= c.written; ++i) log.Write(std::to_string(i));
    EXPECT_EQ(log.Lines(), c.kept) << c.written << " written";
    EXPECT_EQ(log.TotalWritten(), static_cast<std::size_t>(c.written));
  }
}

TEST(MemoryLog, ClearedItStartsOver) {
  engine::MemoryLog log(3);
  // Seven lines leave a ring of three wrapped and partly through another round, so a write
  // position or count that outlived Clear would upset the lines written after it.
  for (int i = 1; i <= 7; ++i) log.Write(std::to_string(i));
  log.Clear();
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_EQ(log.TotalWritten(), 0u);
  for (int i = 1; i <= 5; ++i) log.Write(std::to_string(i));
  EXPECT_EQ(log.Lines(), Numbers(3, 5));
}

}  // namespace
