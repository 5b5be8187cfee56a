#pragma once
// Drives the real engine and the real game headless: a virtual clock, scripted pointer input,
// an in-memory (or temporary) preference store and the real scenes.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "backends/headless/HeadlessBackend.h"
#include "backends/sdl/SurfaceRenderer.h"
#include "content/Content.h"
#include "engine/Engine.h"

namespace harness {

/// The widget of that name in `engine`'s current scene, as a `T`; throws std::runtime_error
/// when there is none of that name and kind, so that a test fails naming it.
template <class T = host::Widget>
T& FindWidget(engine::Engine& engine, const std::string& name) {
  T* widget = dynamic_cast<T*>(engine.GetUi().Find(name));
  if (widget == nullptr) throw std::runtime_error("no widget named " + name + " of that kind");
  return *widget;
}

/// The first live object of that name; throws std::runtime_error when there is none.
host::GameObject& FindObject(host::Host& host, const std::string& name);

/// The screen point (pixels, origin lower-left) over the first live object of that name (its
/// transform's position); throws std::runtime_error when there is none.
host::Vec2 ScreenPointOf(host::Host& host, const std::string& objectName);

struct HarnessOptions {
  float width = 540.0f;
  float height = 960.0f;
  std::uint32_t seed = 7;
  /// Empty keeps preferences in memory.
  std::string prefsPath;
  /// Ads come from the shipped identifiers; a load completes after this long.
  double adLoadDelaySeconds = 1.0;
  bool adsOn = true;
  double asyncLoadSeconds = 0.3;
  /// Register the game's content (art, sounds, templates, scenes).
  bool installContent = true;
  /// The player's languages, from the catalogues of this build; empty is English.
  std::vector<std::string> languages;
  /// Draw every frame with the software renderer, so that SaveScreenshot has a picture.
  bool render = false;
  /// What the content's games are: the play buttons' mode, the daily challenge's date.
  content::ContentOptions content;
  /// The virtual clock's first tick, in milliseconds.
  std::uint32_t startTickMs = 1000;
  /// Where the engine's warnings go; nullptr is stderr.
  std::ostream* warnings = nullptr;
};

class GameHarness {
 public:
  explicit GameHarness(HarnessOptions options = {});
  ~GameHarness();

  engine::Engine& Engine() { return *engine_; }
  host::Host& Host() { return *engine_; }
  backends::HeadlessBackend& Backend() { return *backend_; }

  /// Stores the safe area in the layout constants, makes the three persistent players and
  /// starts `scene`, as the main menu would have before it.
  void StartLikeMainMenu(const std::string& scene);
  /// Starts `scene` as the first scene of a run.
  void StartScene(const std::string& scene);
  /// Opens a screen as a run reaches it: the main menu as the first scene, any other after the
  /// main menu's players. Runs its first `frames` frames; the events kept are theirs alone.
  void Open(const std::string& scene, int frames = 1);

  void RunFrames(int frames);
  /// Runs frames until `scene` is on show; false if it has not come within `maxFrames`.
  bool RunUntilScene(const std::string& scene, int maxFrames = 600);

  /// Presses at a screen point (pixels, origin lower-left) in the next frame and releases
  /// in the frame after; runs both frames.
  void Tap(host::Vec2 screenPixels);
  /// Presses in the next frame without releasing, and runs it.
  void Press(host::Vec2 screenPixels);
  void Release(host::Vec2 screenPixels);
  void Drag(host::Vec2 screenPixels);
  /// Taps the screen point over a world position.
  void TapWorld(host::Vec3 world);
  /// Delivers a platform or key event in the next frame, and runs it.
  void Send(host::AppEvent event);

  const std::string& SceneName() { return Engine().GetScenes().ActiveSceneName(); }
  /// The names of the scenes begun since the events were last cleared, in order.
  std::vector<std::string> ScenesShown() const;
  /// The screen point over the first live object of that name (its transform's position).
  host::Vec2 ScreenPointOf(const std::string& objectName) {
    return harness::ScreenPointOf(Host(), objectName);
  }
  /// The first live object of that name; throws when there is none.
  host::GameObject& Object(const std::string& name) { return FindObject(Host(), name); }
  /// The widget of that name as a `T`; throws when there is none of that name and kind.
  template <class T = host::Widget>
  T& Widget(const std::string& name) {
    return FindWidget<T>(Engine(), name);
  }
  /// The text of the label widget of that name, or "<no NAME>" when there is none.
  std::string LabelText(const std::string& widgetName) const;
  /// The captured events, JSON lines, of `type` (all when empty).
  std::vector<std::string> Events(const std::string& type = "") const;
  /// How often the sound source `source` started playing in the captured events.
  int SoundPlays(const std::string& source) const;
  /// The button clicks heard: the click player's plays in the captured events.
  int Clicks() const { return SoundPlays("sound"); }
  void ClearEvents();
  /// The debug log's kept lines.
  std::vector<std::string> LogLines() const;
  /// Draws the last frame again, as it stands now, and writes it as a PNG; needs `render`.
  /// False with `error` filled when it cannot.
  bool SaveScreenshot(const std::string& path, std::string& error);
  /// The software renderer a harness made with `render` draws with; throws without one.
  backends::SurfaceRenderer& Drawing();

 private:
  std::unique_ptr<backends::HeadlessBackend> backend_;
  std::unique_ptr<engine::Engine> engine_;
};

/// The value of `key` in an event line: a string's own text, anything else as compact JSON;
/// empty when the event has no such member. Throws when the line is not a JSON object.
std::string JsonValue(const std::string& line, const std::string& key);

}  // namespace harness
