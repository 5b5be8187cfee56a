#include "FreeMemory.h"

// For __GLIBC__, which the C library's own headers define.
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace app {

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
