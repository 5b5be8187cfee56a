#include "engine/SceneQueue.h"

namespace engine {

class SceneQueue::Handle final : public host::LoadHandle {
 public:
  bool IsDone() const override { return done; }
  bool done = false;
};

void SceneQueue::RegisterScene(std::string_view name, host::SceneBuilder builder) {
  scenes_.insert_or_assign(std::string(name), std::move(builder));
}

void SceneQueue::LoadScene(std::string_view name) {
  immediateLoads_.emplace_back(name);
}

std::shared_ptr<const host::LoadHandle> SceneQueue::LoadSceneAsync(std::string_view name) {
  auto handle = std::make_shared<Handle>();
  // Only the head of the queue counts down; later loads wait their turn.
  asyncLoads_.push_back({std::string(name), handle, asyncLoadSeconds_, time_.FrameCount()});
  return handle;
}

const host::SceneBuilder* SceneQueue::Find(std::string_view name) const {
  auto it = scenes_.find(name);
  return it == scenes_.end() ? nullptr : &it->second;
}

std::optional<SceneQueue::DueLoad> SceneQueue::TakeDue() {
  if (!immediateLoads_.empty()) {
    DueLoad due{immediateLoads_.back(), {}};
    immediateLoads_.clear();
    return due;
  }
  if (asyncLoads_.empty()) return std::nullopt;
  const std::uint64_t frame = time_.FrameCount();
  AsyncLoad& head = asyncLoads_.front();
  if (head.requestedFrame == frame) return std::nullopt;  // A load takes at least the next frame.
  head.secondsLeft -= time_.DeltaTime();
  if (head.secondsLeft > 1e-9) return std::nullopt;
  const std::shared_ptr<Handle> handle = head.handle;
  DueLoad due{head.name, [handle] { handle->done = true; }};
  asyncLoads_.pop_front();
  // The next load begins its own count once this one is done.
  if (!asyncLoads_.empty()) asyncLoads_.front().requestedFrame = frame;
  return due;
}

}  // namespace engine
