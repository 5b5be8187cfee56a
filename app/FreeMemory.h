#pragma once

namespace app {

/// Keeps the allocator's bounds where they start: blocks of 128 KiB or more each mapped on
/// their own, and so given back to the system as soon as they are freed. glibc otherwise
/// raises the bound to the largest such block freed so far, and the trimming of its heaps with
/// it; the exact-size copies, made and dropped as screens come and go, then leave resident
/// holes (8 MiB more at the idle menu at 972 x 1728). Call before anything is allocated in
/// earnest; a no-op where the allocator is not glibc's.
void FixAllocatorBounds();

/// Hands the memory that the allocator holds free back to the system, in every thread's
/// arena. Making the art frees far more than the game keeps (each picture is drawn on a canvas
/// of floats four times its size), and glibc keeps what it cannot release from the top of a
/// heap, so without this the idle menu stays larger by what the making of its art left free
/// (2 MiB at 972 x 1728). Takes under a millisecond there; a no-op where the allocator has no
/// such call (the browser).
void ReturnFreeMemory();

/// Calls ReturnFreeMemory once each time the work done ahead in the slack runs out: when the
/// last picture is made, and again after any later spell of such work (a new screen's copies).
class ReturnWhenIdle {
 public:
  /// After each slack, with whether it found work to do; true when it returned memory.
  bool AfterSlack(bool busy);

 private:
  bool wasBusy_ = false;
};

}  // namespace app
