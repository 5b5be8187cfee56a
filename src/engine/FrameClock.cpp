#include "engine/FrameClock.h"

#include <algorithm>

namespace engine {

void FrameClock::BeginFrame(int targetFrameRate) {
  const double now = backend_.NowSeconds();
  lastIntervalMs_ = -1.0;
  if (firstFrame_) {
    deltaTime_ = 1.0f / static_cast<float>(targetFrameRate);
    firstFrame_ = false;
  } else {
    // The first frame's own making, the window blank until it is shown, is the start-up's
    // time, which --stats gives as such; a hitch is a wait between two pictures shown.
    if (frame_ > 1) {
      lastIntervalMs_ = (now - lastFrameStart_) * 1000.0;
      intervals_.Add(lastIntervalMs_);
    }
    deltaTime_ =
        static_cast<float>(std::clamp(now - lastFrameStart_, 0.0, double{MAX_FRAME_SECONDS}));
  }
  lastFrameStart_ = now;
  recentFrames_[recentNext_] = deltaTime_;
  recentNext_ = (recentNext_ + 1) % SMOOTHED_FRAMES;
  recentCount_ = std::min(recentCount_ + 1, SMOOTHED_FRAMES);
  float sum = 0;
  for (int i = 0; i < recentCount_; ++i) sum += recentFrames_[i];
  smoothDeltaTime_ = sum / static_cast<float>(recentCount_);
}

int FrameClock::TakeFixedSteps() {
  physicsAccumulator_ += deltaTime_;
  int steps = 0;
  while (physicsAccumulator_ >= FIXED_STEP && steps < MAX_STEPS_PER_FRAME) {
    physicsAccumulator_ -= FIXED_STEP;
    ++steps;
  }
  // Drop what could not be caught up rather than owe it to the frames that follow.
  if (steps == MAX_STEPS_PER_FRAME && physicsAccumulator_ > FIXED_STEP) {
    physicsAccumulator_ = FIXED_STEP;
  }
  return steps;
}

}  // namespace engine
