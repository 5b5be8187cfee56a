#include "FreeMemory.h"

// For __GLIBC__, which the C library's own headers define.
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace app {

void FixAllocatorBounds() {
#if defined(__GLIBC__)
  // glibc's own starting bound; setting it stops both bounds moving.
  constexpr int BIG_BLOCK_BYTES = 128 << 10;
  mallopt(M_MMAP_THRESHOLD, BIG_BLOCK_BYTES);
#endif
}

void ReturnFreeMemory() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

bool ReturnWhenIdle::AfterSlack(bool busy) {
  const bool ranOut = wasBusy_ && !busy;
  wasBusy_ = busy;
  if (ranOut) ReturnFreeMemory();
  return ranOut;
}

}  // namespace app
