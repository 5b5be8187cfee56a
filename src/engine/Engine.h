#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ApplicationState.h"
#include "engine/Backend.h"
#include "engine/EventLog.h"
#include "engine/FrameClock.h"
#include "engine/GuiPass.h"
#include "engine/HouseAds.h"
#include "engine/MemoryLog.h"
#include "engine/ObjectSound.h"
#include "engine/OrthoCamera.h"
#include "engine/PhysicsWorld.h"
#include "engine/PointerState.h"
#include "engine/SceneObject.h"
#include "engine/SceneQueue.h"
#include "engine/SceneWorld.h"
#include "engine/SharedRandom.h"
#include "engine/SoundStore.h"
#include "engine/SpriteStore.h"
#include "engine/SqliteHistory.h"
#include "engine/SqlitePreferences.h"
#include "engine/Translations.h"
#include "engine/WidgetSystem.h"
#include "host/Host.h"

namespace engine {

/// How a run is set up; the command line fills it in.
struct EngineConfig {
  /// Seeds the shared float generator.
  std::uint32_t seed = 0;
  /// Echo debug lines to stderr.
  bool logToStderr = false;
  /// Put every debug line into the event stream as a "log" event. The dealer writes thousands
  /// a game, so the stream carries them only when asked.
  bool logEvents = false;
  /// Insets of the safe area from the screen's edges in pixels: left, top, right, bottom.
  float safeLeft = 0, safeTop = 0, safeRight = 0, safeBottom = 0;
  /// Time an asynchronous scene load takes, in seconds of frame time (at least one frame).
  double asyncLoadSeconds = 0.3;
  double adLoadDelaySeconds = 1.0;
  /// Half the camera's view height in world units, on a screen of `designAspect`.
  float orthographicSize = 2.5f;
  /// Width over height of the screen the scenes were laid out for. A narrower screen keeps that
  /// screen's world width and sees more above and below, so nothing that was sized for the
  /// width crowds its edges; a wider one sees more to the sides.
  float designAspect = 9.0f / 16.0f;
  /// Called after every write that has reached the store (a preference, a finished game), for
  /// a host whose files last only once it is told to save them (a browser's storage). Empty:
  /// nothing is called.
  std::function<void()> afterPrefsWrite;
};

/// What the engine is handed rather than makes: the services read from files, each opened by
/// whoever sets the run up (the app from its command line, a test from its fixture), so that
/// the one who knows the files also says what their faults mean. Every part may be left empty.
struct EngineServices {
  /// The player's stored values, on the run's SQLite file; nullptr keeps them in memory for
  /// the run. The engine reports their writes as "pref" events and their debug lines to its log.
  std::unique_ptr<SqlitePreferences> prefs;
  /// The finished games, on the same file; nullptr keeps them in memory for the run. The
  /// engine tells the host of its saves as of the preferences' writes.
  std::unique_ptr<SqliteHistory> history;
  /// The build's ad identifiers; none turns the ads off.
  std::optional<host::AdIdentifiers> adIdentifiers;
  /// The player's texts; English when left as it is.
  Translations texts;
};

/// What a run of frames does around each one; every part may be left empty.
struct FrameLoopDef {
  /// Asked before each frame; false ends the loop before that frame.
  std::function<bool()> beforeFrame;
  /// Called after each frame; false ends the loop after that frame.
  std::function<bool()> afterFrame;
  /// The loop ends before the frame of this number, once FramesRun() has reached it; 0 never.
  std::uint64_t endFrame = 0;
};

/// The host: owns every service and the objects' world, and runs the frames. Every run's
/// frames go through StepFrame, whoever drives them: the app's loop, a browser's frame
/// callback, the tests' harness and the benchmarks.
class Engine final : public host::Host {
 public:
  Engine(Backend& backend, EngineConfig config, EngineServices services = {});
  ~Engine() override;
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  /// Replaces the scene on show by `name` now (the first scene of a run, and tests).
  void StartScene(std::string_view name);

  /// Runs one frame; see the order at its definition.
  void RunFrame();
  /// One turn of the loop, for a host that paces the frames itself (a browser): unless the
  /// loop is over (quit asked, `loop.endFrame` reached, `beforeFrame` says no), runs a frame
  /// and then `afterFrame`. False when the loop is over, or `afterFrame` said so.
  bool StepFrame(const FrameLoopDef& loop);
  /// Turns the loop until it is over, waiting between frames as the backend paces them at
  /// the target frame rate.
  void RunLoop(const FrameLoopDef& loop);
  /// Runs `count` frames, or fewer if a quit is asked for first, as RunLoop does.
  void RunFrames(std::uint64_t count);

  bool QuitRequested() const { return app_.QuitRequested(); }

  /// Whether frames are drawn; a headless run that nobody watches need not draw them.
  void SetDrawing(bool enabled) { drawing_ = enabled; }
  /// Makes one picture that no frame has drawn yet, or else a share of an object's picture or
  /// one widget that the scene on show foresaw for a scene to come (its picture at the size
  /// shown), so that later screens find theirs made; for the slack between a window's frames.
  /// False when nothing is left to do, or nothing is drawn.
  bool DrawAhead();
  /// Draws the last frame again without handing it to the screen, so that it can be read back
  /// (a screenshot). False when the backend has no renderer.
  bool RedrawForCapture();
  std::uint64_t FramesRun() const { return clock_.FrameCount(); }
  /// How long the frames took from start to start, on the backend's clock.
  const FrameIntervals& Intervals() const { return clock_.Intervals(); }
  /// The longest of them over 20 ms, each with the scene and the frame it began with.
  const SlowFrames& Slow() const { return slow_; }

  // host::Host. Each service has the one accessor; the engine's own types come back, so that
  // the app, the tests and the bot reach what the game's scripts do not see.
  host::Clock& GetClock() override { return clock_; }
  host::Time& GetTime() override { return clock_; }
  MemoryLog& GetLog() override { return log_; }
  SharedRandom& GetRandom() override { return random_; }
  host::Pointer& GetPointer() override { return pointer_; }
  OrthoCamera& GetCamera() override { return camera_; }
  PhysicsWorld& GetPhysics() override { return physics_; }
  host::Gui& GetGui() override { return gui_; }
  WidgetSystem& GetUi() override { return widgets_; }
  host::World& GetWorld() override { return world_; }
  host::SceneManager& GetScenes() override { return scenes_; }
  host::Preferences& GetPrefs() override { return *prefs_; }
  SqliteHistory& GetHistory() override { return *history_; }
  const host::Calendar& GetCalendar() const override { return calendar_; }
  host::Application& GetApp() override { return app_; }
  HouseAds& GetAds() override { return *ads_; }
  host::SpriteLibrary& GetSprites() override { return sprites_; }
  host::SoundLibrary& GetSounds() override { return sounds_; }
  EventLog& GetEvents() override { return events_; }
  const host::Texts& GetTexts() const override { return texts_; }

  AudioDevice& GetAudio() { return backend_.GetAudio(); }
  Backend& GetBackend() { return backend_; }
  /// The live objects, in the order made.
  std::vector<SceneObject*> Objects() const { return world_.Objects(); }
  /// Whether any asynchronous or immediate scene load is waiting.
  bool LoadPending() const { return scenes_.Pending(); }
  /// Voices handed out whose sound source still exists.
  std::size_t LiveVoices() const { return voices_.LiveCount(); }

 private:
  void ReadInput();
  void PressObjectUnderPointer();
  void DeliverAppEvent(host::AppEvent event);
  void RunPhysicsSteps();
  void RunFrameHooks();
  void RunLabelPass();
  void Draw(bool present);
  /// The camera's half height for a screen of `screen` pixels, from the config.
  static float FittedOrthographicSize(const EngineConfig& config, host::Vec2 screen);
  /// True when a scene replaced the one on show.
  bool ApplySceneLoads();
  void ReplaceScene(std::string_view name);

  // The backend's clock and time zone.
  class BackendCalendar final : public host::Calendar {
   public:
    explicit BackendCalendar(Backend& backend) : backend_(&backend) {}
    host::LocalDateTime Now() const override { return backend_->LocalNow(); }

   private:
    Backend* backend_;
  };

  Backend& backend_;
  EngineConfig config_;
  MemoryLog log_;
  EventLog events_;
  SharedRandom random_;
  FrameClock clock_;
  ApplicationState app_;
  PointerState pointer_;
  OrthoCamera camera_;
  PhysicsWorld physics_;
  GuiPass gui_;
  WidgetSystem widgets_;
  SpriteStore sprites_;
  SoundStore sounds_;
  SoundVoices voices_;
  std::unique_ptr<host::Preferences> prefs_;
  std::unique_ptr<SqliteHistory> history_;
  BackendCalendar calendar_;
  std::unique_ptr<HouseAds> ads_;
  Translations texts_;
  SceneQueue scenes_;
  // Last, so that the objects, whose scripts may reach every service above as they are torn
  // down, go first.
  SceneWorld world_;
  bool drawing_ = true;
  SlowFrames slow_;
  // The frame before this one, for the interval that ends as this one begins.
  std::string lastFrameScene_;
  std::uint64_t sceneFrames_ = 0;
  bool lastFrameEndedScene_ = false;
};

}  // namespace engine
