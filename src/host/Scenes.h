#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace host {

class Host;

/// The progress of an asynchronous scene load.
class LoadHandle {
 public:
  virtual ~LoadHandle() = default;
  /// True once the scene has replaced the one on show.
  virtual bool IsDone() const = 0;
};

/// Makes a scene's objects, widgets and scripts. Runs inside the load, on the main thread.
using SceneBuilder = std::function<void(Host& host)>;

/// Loading scenes by name. Every load replaces the whole scene on show, except objects kept
/// with DontDestroyOnLoad.
class SceneManager {
 public:
  virtual ~SceneManager() = default;

  virtual void RegisterScene(std::string_view name, SceneBuilder builder) = 0;

  /// Replaces the scene on show at the end of this frame, after its hooks have run.
  virtual void LoadScene(std::string_view name) = 0;

  /// Starts loading in the background. Loads complete in the order started; on completion
  /// the new scene replaces the one on show at the end of that frame and the handle is done.
  virtual std::shared_ptr<const LoadHandle> LoadSceneAsync(std::string_view name) = 0;

  /// The name of the scene on show.
  virtual const std::string& ActiveSceneName() const = 0;
};

}  // namespace host
