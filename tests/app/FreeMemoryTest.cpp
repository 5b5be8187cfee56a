#include "FreeMemory.h"

#include <gtest/gtest.h>
#include <unistd.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <vector>

namespace {

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MATHDRIFT_OWN_ALLOCATOR 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define MATHDRIFT_OWN_ALLOCATOR 1
#endif

TEST(ReturnWhenIdle, ReturnsMemoryOnceEachTimeTheWorkAheadRunsOut) {
  struct Slack {
    bool busy;
    bool returns;
  };
  // A window opens with nothing made yet: the art, a spell of idle frames, then a new screen's
  // copies.
  const std::vector<Slack> slacks = {{false, false}, {true, false},  {true, false},
                                     {false, true},  {false, false}, {false, false},
                                     {true, false},  {false, true},  {false, false}};
  app::ReturnWhenIdle idle;
  for (std::size_t i = 0; i < slacks.size(); ++i) {
    EXPECT_EQ(idle.AfterSlack(slacks[i].busy), slacks[i].returns) << "slack " << i;
  }
}

#if defined(__GLIBC__) && defined(__linux__) && !defined(MATHDRIFT_OWN_ALLOCATOR)

long ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  long size = 0, resident = 0;
  statm >> size >> resident;
  return resident * sysconf(_SC_PAGESIZE);
}

// Keeps the compiler from leaving out an allocation that nothing reads.
void Use(void* p) {
  asm volatile("" : : "r"(p) : "memory");
}

// What the art's making leaves: many blocks freed below one still held, which the allocator
// cannot give back from the top of its heap.
TEST(ReturnFreeMemory, GivesBackWhatIsFreedBelowWhatIsStillHeld) {
  constexpr std::size_t BLOCK = 16 << 10;
  constexpr std::size_t BLOCKS = 2048;  // 32 MiB
  constexpr long TOTAL = static_cast<long>(BLOCK * BLOCKS);
  const long start = ResidentBytes();
  std::vector<char*> blocks;
  for (std::size_t i = 0; i < BLOCKS; ++i) {
    auto* block = static_cast<char*>(std::malloc(BLOCK));
    ASSERT_NE(block, nullptr);
    std::memset(block, 1, BLOCK);
    Use(block);
    blocks.push_back(block);
  }
  void* held = std::malloc(64);
  Use(held);
  for (char* block : blocks) std::free(block);
  const long freed = ResidentBytes();
  // glibc gives some back by itself as the blocks merge; what it keeps is the point here.
  if (freed - start < TOTAL / 4) {
    std::free(held);
    GTEST_SKIP() << "this allocator gave the blocks back by itself";
  }
  app::ReturnFreeMemory();
  const long returned = ResidentBytes();
  std::free(held);
  EXPECT_LT(returned - start, (freed - start) / 4)
      << "resident: " << start << " at the start, " << freed << " with the blocks freed, "
      << returned << " after returning them";
}

// Bytes the allocator holds in blocks mapped on their own.
std::size_t MappedBytes() {
  return mallinfo2().hblkhd;
}

// A big picture freed must not move the bound, or the next ones come from a heap whose holes
// stay resident.
TEST(FixAllocatorBounds, BlocksStayMappedAloneAfterABiggerOneIsFreed) {
  app::FixAllocatorBounds();
  constexpr std::size_t BIG = 8 << 20;
  constexpr std::size_t COPY = 1 << 20;
  void* big = std::malloc(BIG);
  Use(big);
  std::free(big);
  const std::size_t before = MappedBytes();
  void* copy = std::malloc(COPY);
  Use(copy);
  const std::size_t with = MappedBytes();
  std::memset(copy, 1, COPY);
  Use(copy);
  const long touched = ResidentBytes();
  std::free(copy);
  EXPECT_GE(with - before, COPY) << "the copy came from a heap";
  EXPECT_GE(touched - ResidentBytes(), static_cast<long>(COPY / 2))
      << "freeing the copy gave its pages back at once";
}

#endif

}  // namespace
