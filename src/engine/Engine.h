#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/Backend.h"
#include "engine/EventLog.h"
#include "engine/GuiPass.h"
#include "engine/HouseAds.h"
#include "engine/MemoryLog.h"
#include "engine/OrthoCamera.h"
#include "engine/PhysicsWorld.h"
#include "engine/SceneObject.h"
#include "engine/SharedRandom.h"
#include "engine/SoundStore.h"
#include "engine/SpriteStore.h"
#include "engine/Translations.h"
#include "engine/WidgetSystem.h"
#include "host/Host.h"

namespace engine {

/// How a run is set up; the command line fills it in.
struct EngineConfig {
  /// SQLite file of the preferences; empty keeps them in memory for the run.
  std::string prefsPath;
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
  /// Ad identifiers file; empty turns ads off.
  std::string adConfigPath;
  double adLoadDelaySeconds = 1.0;
  /// Half the camera's view height in world units, on a screen of `designAspect`.
  float orthographicSize = 2.5f;
  /// Width over height of the screen the scenes were laid out for. A narrower screen keeps that
  /// screen's world width and sees more above and below, so nothing that was sized for the
  /// width crowds its edges; a wider one sees more to the sides.
  float designAspect = 9.0f / 16.0f;
  /// The player's languages, most wanted first ("de", "pt_BR", "fr_CA.UTF-8"); empty or none
  /// with a catalogue shows English.
  std::vector<std::string> languages;
  /// The folder of the compiled catalogues: <localeDir>/<language>/LC_MESSAGES/mathdrift.mo.
  std::string localeDir;
  /// Where warnings go (an unreadable preferences file, a malformed ad config).
  std::ostream* warnings = nullptr;
  /// Called after every preferences write has reached the store, for a host whose files last
  /// only once it is told to save them (a browser's storage). Empty: nothing is called.
  std::function<void()> afterPrefsWrite;
};

/// The host: owns every service, the objects of the scene, and the frame loop.
class Engine final : public host::Host,
                     private host::Clock,
                     private host::Time,
                     private host::Pointer,
                     private host::World,
                     private host::SceneManager,
                     private host::Application {
 public:
  static constexpr float FIXED_STEP = 1.0f / 50.0f;
  static constexpr int MAX_STEPS_PER_FRAME = 4;
  static constexpr float MAX_FRAME_SECONDS = 0.25f;

  Engine(Backend& backend, EngineConfig config);
  ~Engine() override;
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  /// Replaces the scene on show by `name` now (the first scene of a run, and tests).
  void StartScene(const std::string& name);

  /// Runs one frame; see the order at its definition.
  void RunFrame();
  /// Runs frames until quit, or until `maxFrames` frames have run when it is not 0.
  void Run(std::uint64_t maxFrames = 0);

  bool QuitRequested() const { return quit_; }

  /// Whether frames are drawn; a headless run that nobody watches need not draw them.
  void SetDrawing(bool enabled) { drawing_ = enabled; }
  /// Makes one picture that no frame has drawn yet, so that later screens find theirs made;
  /// for the slack between a window's frames. False when none is left, or nothing is drawn.
  bool DrawAhead() { return drawing_ && sprites_.PrepareNext(); }
  /// Draws the last frame again without handing it to the screen, so that it can be read back
  /// (a screenshot). False when the backend has no renderer.
  bool RedrawForCapture();
  std::uint64_t FramesRun() const { return frame_; }

  // host::Host
  host::Clock& GetClock() override { return *this; }
  host::Time& GetTime() override { return *this; }
  host::DebugLog& GetLog() override { return log_; }
  host::FloatRandom& GetRandom() override { return random_; }
  host::Pointer& GetPointer() override { return *this; }
  host::Camera& GetCamera() override { return camera_; }
  host::Physics2D& GetPhysics() override { return *physics_; }
  host::Gui& GetGui() override { return gui_; }
  host::Ui& GetUi() override { return widgets_; }
  host::World& GetWorld() override { return *this; }
  host::SceneManager& GetScenes() override { return *this; }
  host::Preferences& GetPrefs() override { return *prefs_; }
  host::Application& GetApp() override { return *this; }
  host::Ads& GetAds() override { return *ads_; }
  host::SpriteLibrary& GetSprites() override { return sprites_; }
  host::SoundLibrary& GetSounds() override { return sounds_; }
  host::EventSink& GetEvents() override { return events_; }
  const host::Texts& GetTexts() const override { return texts_; }

  // For the app, tests and the bot.
  MemoryLog& Log() { return log_; }
  EventLog& Events() { return events_; }
  HouseAds& AdService() { return *ads_; }
  WidgetSystem& Widgets() { return widgets_; }
  PhysicsWorld& Physics() { return *physics_; }
  OrthoCamera& MainCamera() { return camera_; }
  AudioDevice& Audio() { return backend_.GetAudio(); }
  Backend& GetBackend() { return backend_; }
  SharedRandom& Random() { return random_; }
  /// The live objects, in the order made.
  std::vector<SceneObject*> Objects() const;
  /// Whether any asynchronous or immediate scene load is waiting.
  bool LoadPending() const { return !immediateLoads_.empty() || !asyncLoads_.empty(); }

  // Used by SceneObject and its components.
  void OnScriptAdded(SceneObject& object, host::SceneBehaviour& script);
  PhysicsBody& MakeBody(SceneObject& object, const host::BodyDef& def);
  void OnScaleChanged(SceneObject& object);
  /// A fresh voice id for a new sound source; ids are never handed out twice.
  int NextVoice() {
    ++liveVoices_;
    return nextVoice_++;
  }
  /// Called as a sound source is destroyed: the device lets go of its voice.
  void FreeVoice(int voice) {
    backend_.GetAudio().FreeVoice(voice);
    --liveVoices_;
  }
  /// Voices handed out whose sound source still exists.
  std::size_t LiveVoices() const { return liveVoices_; }
  void ReportSound(const std::string& source, const char* op);

 private:
  struct PendingBegin {
    host::ObjectId object;
    host::SceneBehaviour* script;
  };
  using ScriptRef = std::pair<host::ObjectId, host::SceneBehaviour*>;
  struct DelayedDestroy {
    host::ObjectId object;
    float secondsLeft;
  };
  struct RunningTask {
    host::ObjectId owner;
    std::unique_ptr<host::StepTask> task;
  };
  class Handle;
  struct AsyncLoad {
    std::string name;
    std::shared_ptr<Handle> handle;
    double secondsLeft;
    std::uint64_t requestedFrame;
  };

  // host::Clock
  std::uint32_t TickCount() override { return backend_.TickCount(); }
  // host::Time
  float DeltaTime() const override { return deltaTime_; }
  float SmoothDeltaTime() const override { return smoothDeltaTime_; }
  std::uint64_t FrameCount() const override { return frame_; }
  float FixedDeltaTime() const override { return FIXED_STEP; }
  // host::Pointer
  bool WentDown() const override { return pointerDown_; }
  bool WentUp() const override { return pointerUp_; }
  bool IsHeld() const override { return pointerHeld_; }
  host::Vec2 Position() const override { return pointerPosition_; }
  // host::World
  void RegisterTemplate(const std::string& name, host::TemplateBuilder builder) override;
  bool HasTemplate(const std::string& name) const override;
  host::GameObject* Instantiate(const std::string& templateName, host::Vec3 position) override;
  host::GameObject& CreateObject(const std::string& name, const std::string& tag) override;
  void Destroy(host::GameObject& object, float delaySeconds) override;
  void DontDestroyOnLoad(host::GameObject& object) override;
  bool Exists(host::ObjectId id) const override;
  host::GameObject* Get(host::ObjectId id) const override;
  host::GameObject* Find(const std::string& name) const override;
  std::vector<host::GameObject*> FindAllWithTag(const std::string& tag) const override;
  void StartStepTask(const host::SceneBehaviour& owner,
                     std::unique_ptr<host::StepTask> task) override;
  // host::SceneManager
  void RegisterScene(const std::string& name, host::SceneBuilder builder) override;
  void LoadScene(const std::string& name) override;
  std::shared_ptr<const host::LoadHandle> LoadSceneAsync(const std::string& name) override;
  const std::string& ActiveSceneName() const override { return activeScene_; }
  // host::Application
  void Quit() override { quit_ = true; }
  void SetTargetFrameRate(int fps) override { targetFrameRate_ = fps > 0 ? fps : 60; }
  int GetTargetFrameRate() const override { return targetFrameRate_; }
  host::Rect SafeArea() const override;
  float ScreenPixelWidth() const override { return backend_.ScreenSize().x; }
  float ScreenPixelHeight() const override { return backend_.ScreenSize().y; }
  void SetClearColor(host::Color color) override { clearColor_ = color; }
  void SetSleepPolicy(host::SleepPolicy policy) override {
    sleepPolicy_ = policy;
    backend_.AllowScreenSleep(policy == host::SleepPolicy::SystemSetting);
  }
  host::SleepPolicy GetSleepPolicy() const override { return sleepPolicy_; }

  void ReadInput();
  void PressObjectUnderPointer();
  void DeliverAppEvent(host::AppEvent event);
  void RunPendingBegins();
  void RunPhysicsSteps();
  void RunFrameHooks();
  void ResumeStepTasks();
  void RunLabelPass();
  void Draw(bool present);
  /// The camera's half height for a screen of `screen` pixels, from the config.
  static float FittedOrthographicSize(const EngineConfig& config, host::Vec2 screen);
  void ApplyDestroyRequests();
  void ApplySceneLoads();
  void ReplaceScene(const std::string& name);
  void RemoveObject(host::ObjectId id);
  void BeginMaking();
  void EndMaking();
  /// The scripts of live, not dying objects, as a snapshot the hooks may change under.
  std::vector<ScriptRef> LiveScripts() const;
  /// Whether the script's object is live and the script may get hooks.
  bool MayRun(const ScriptRef& ref) const;
  SceneObject* Live(host::ObjectId id) const;

  Backend& backend_;
  EngineConfig config_;
  MemoryLog log_;
  EventLog events_;
  SharedRandom random_;
  OrthoCamera camera_;
  std::unique_ptr<PhysicsWorld> physics_;
  GuiPass gui_;
  WidgetSystem widgets_;
  SpriteStore sprites_;
  SoundStore sounds_;
  std::unique_ptr<host::Preferences> prefs_;
  std::unique_ptr<HouseAds> ads_;
  Translations texts_;

  std::map<std::string, host::TemplateBuilder, std::less<>> templates_;
  std::map<std::string, host::SceneBuilder, std::less<>> scenes_;
  std::string activeScene_;
  std::vector<std::string> immediateLoads_;
  std::deque<AsyncLoad> asyncLoads_;

  std::vector<std::unique_ptr<SceneObject>> objects_;
  std::map<host::ObjectId, SceneObject*> byId_;
  host::ObjectId nextId_ = 1;
  std::vector<std::vector<ScriptRef>> making_;
  std::vector<PendingBegin> pendingBegins_;
  std::vector<host::ObjectId> destroyNow_;
  std::vector<DelayedDestroy> destroyLater_;
  std::vector<RunningTask> tasks_;

  std::uint64_t frame_ = 0;
  bool firstFrame_ = true;
  double lastFrameStart_ = 0;
  float deltaTime_ = 1.0f / 60.0f;
  float smoothDeltaTime_ = 1.0f / 60.0f;
  float recentFrames_[8] = {};
  int recentCount_ = 0;
  int recentNext_ = 0;
  double physicsAccumulator_ = 0;
  int targetFrameRate_ = 60;
  host::Color clearColor_{0.96f, 0.97f, 1.0f, 1.0f};
  host::SleepPolicy sleepPolicy_ = host::SleepPolicy::SystemSetting;
  bool quit_ = false;
  bool drawing_ = true;
  int nextVoice_ = 1;
  std::size_t liveVoices_ = 0;

  bool pointerDown_ = false;
  bool pointerUp_ = false;
  bool pointerHeld_ = false;
  host::Vec2 pointerPosition_;
};

}  // namespace engine
