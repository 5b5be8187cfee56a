#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/Scenes.h"
#include "host/Time.h"

namespace engine {

/// The registered scenes, the one on show, and the loads asked for. A load never happens at
/// once: the engine takes the one due with TakeDue at the end of a frame and replaces the scene.
/// Of the immediate loads of a frame only the last counts, as each replaces the whole scene;
/// the asynchronous ones wait their turn, each counting down from when the one before it ended.
class SceneQueue final : public host::SceneManager {
 public:
  /// A load whose time has come: the engine replaces the scene by `name`, then calls Done.
  struct DueLoad {
    std::string name;
    std::function<void()> done;  ///< Marks an asynchronous load's handle done; may be empty.
  };

  /// `time` outlives the queue. An asynchronous load takes `asyncLoadSeconds` of frame time,
  /// and at least the next frame.
  SceneQueue(const host::Time& time, double asyncLoadSeconds)
      : time_(time), asyncLoadSeconds_(asyncLoadSeconds) {}

  // host::SceneManager
  void RegisterScene(std::string_view name, host::SceneBuilder builder) override;
  void LoadScene(std::string_view name) override;
  std::shared_ptr<const host::LoadHandle> LoadSceneAsync(std::string_view name) override;
  const std::string& ActiveSceneName() const override { return activeScene_; }

  /// The builder registered as `name`, or nullptr.
  const host::SceneBuilder* Find(std::string_view name) const;
  /// Marks `name` as the scene on show, as its replacement begins.
  void SetActive(std::string_view name) { activeScene_ = name; }
  /// Whether any load is waiting.
  bool Pending() const { return !immediateLoads_.empty() || !asyncLoads_.empty(); }
  /// The load due at the end of this frame, if any; an asynchronous one first counts this
  /// frame's time down.
  std::optional<DueLoad> TakeDue();

 private:
  class Handle;
  struct AsyncLoad {
    std::string name;
    std::shared_ptr<Handle> handle;
    double secondsLeft;
    std::uint64_t requestedFrame;
  };

  const host::Time& time_;
  double asyncLoadSeconds_;
  std::map<std::string, host::SceneBuilder, std::less<>> scenes_;
  std::string activeScene_;
  std::vector<std::string> immediateLoads_;
  std::deque<AsyncLoad> asyncLoads_;
};

}  // namespace engine
