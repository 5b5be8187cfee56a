/*
 * Checks the order in which the engine runs its work: script hooks within a frame, removal of
 * objects, scene loads, release of ads, step tasks and objects kept across loads. Scenes are
 * registered as functions that fill the world, then started, and the Rig runs frames by count.
 * Recorder scripts append the name of each hook to a shared list of strings, and the tests compare
 * positions and counts in it. Times are turned into frames at 60 a second, with physics steps at
 * 50 a second. A request made between frames generally needs one more frame before its effect can
 * be checked.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "EngineTestScene.h"

namespace {

using enginetest::Count;
using enginetest::IndexOf;
using enginetest::Recorder;
using enginetest::Rig;

// A scene with one "Maker" object whose first frame makes an object from the "Probe"
// template and calls a set-up method on it at once, as the game's round builder does.
class LifecycleTest : public ::testing::Test {
 protected:
  // Registers the template and the scene but starts nothing, so each test chooses when onCreate
  // runs.
  void SetUp() override {
    host::World& world = rig.Host().GetWorld();
    world.RegisterTemplate("Probe", [this](host::GameObject& o, host::Host&) {
      o.AddBody(host::BodyDef{});
      o.AddScript(std::make_unique<Recorder>(record, "probe"));
    });
    rig.Host().GetScenes().RegisterScene("Test", [this](host::Host& h) {
      auto maker = std::make_unique<Recorder>(record, "maker");
      maker->frameAction = [this](Recorder& self) {
        // The action is called in every frame, so this flag limits it to a single probe.
        if (made) return;
        made = true;
        host::GameObject* probe = self.GetHost().GetWorld().Instantiate("Probe", {1, 2, 0});
        record.push_back(probe != nullptr ? "instantiated" : "missing");
        // Called straight after Instantiate returns, so its place in the record shows what happens
        // between onCreate and onBegin.
        probe->GetScript<Recorder>()->Note("setUp");
      };
      h.GetWorld().CreateObject("Maker").AddScript(std::move(maker));
    });
  }

  Rig rig;
  std::vector<std::string> record;
  bool made = false;
};

TEST_F(LifecycleTest, CreateRunsDuringTheMakingAndBeginBeforeAnyOtherHook) {
  rig.engine->StartScene("Test");
  // Starting a scene creates its objects and no more; onBegin waits for the first frame.
  EXPECT_EQ(record, (std::vector<std::string>{"maker.onCreate"}));
  rig.Frames(3);

  const int create = IndexOf(record, "probe.onCreate");
  const int made = IndexOf(record, "instantiated");
  const int setUp = IndexOf(record, "probe.setUp");
  const int begin = IndexOf(record, "probe.onBegin");
  // IndexOf gives a negative number for a missing entry. With the first position known to be 0 or
  // more, a later entry that is missing fails its own comparison below.
  ASSERT_GE(create, 0);
  EXPECT_LT(create, made) << "onCreate runs inside Instantiate";
  EXPECT_LT(made, setUp);
  EXPECT_LT(setUp, begin) << "the maker's set-up calls come before onBegin";
  for (const char* hook : {"probe.onFrame", "probe.onPhysicsStep", "probe.onDrawGui"}) {
    const int first = IndexOf(record, hook);
    // Without this a hook that never ran would fail the next comparison with a misleading order
    // message.
    ASSERT_GE(first, 0) << hook;
    EXPECT_LT(begin, first) << hook;
  }
  EXPECT_EQ(Count(record, "probe.onBegin"), 1);
}

TEST_F(LifecycleTest, OneFrameRunsItsPhasesInOrder) {
  rig.engine->StartScene("Test");
  rig.Frames(3);
  // Drops the first frames, where onCreate and onBegin are mixed in.
  record.clear();
  rig.Frames(1);
  // At 60 frames a second a 50-a-second step falls due in most frames; find one that has it.
  for (int i = 0; i < 5 && IndexOf(record, "maker.onPhysicsStep") < 0; ++i) {
    // Cleared before every try, so the three positions below come from one frame. A frame lasts
    // 16.7 ms and a step 20 ms, so a frame without a step is soon followed by one that has it.
    record.clear();
    rig.Frames(1);
  }
  const int step = IndexOf(record, "maker.onPhysicsStep");
  const int frame = IndexOf(record, "maker.onFrame");
  const int gui = IndexOf(record, "maker.onDrawGui");
  ASSERT_GE(step, 0);
  EXPECT_LT(step, frame);
  EXPECT_LT(frame, gui);
}

// The headless driver, noting what the engine asks of it that the scripts do not see.
class NotingBackend final : public engine::Backend, public engine::AudioDevice {
 public:
  // Takes the inner driver's audio device once; both the driver and the record must outlive this
  // object, which holds references to them.
  NotingBackend(backends::HeadlessBackend& inner, std::vector<std::string>& record)
      : inner_(inner), audio_(inner.GetAudio()), record_(record) {}

  engine::InputBatch PollInput(std::uint64_t frame) override {
    // Noted before the call is passed on, so the record shows when the engine asked.
    record_.push_back("backend.PollInput");
    return inner_.PollInput(frame);
  }
  void QueuePointer(const engine::PointerEvent& e) override { inner_.QueuePointer(e); }
  double NowSeconds() override { return inner_.NowSeconds(); }
  std::uint32_t TickCount() override { return inner_.TickCount(); }
  void WaitForNextFrame(int fps) override { inner_.WaitForNextFrame(fps); }
  host::Vec2 ScreenSize() const override { return inner_.ScreenSize(); }
  void AllowScreenSleep(bool allowed) override { inner_.AllowScreenSleep(allowed); }
  engine::Renderer* GetRenderer() override { return inner_.GetRenderer(); }
  engine::TextMeasure& GetTextMeasure() override { return inner_.GetTextMeasure(); }
  // Returns itself and not the inner device; otherwise the engine would talk to the inner one
  // directly and Update would go unnoticed.
  engine::AudioDevice& GetAudio() override { return *this; }

  void RegisterClip(const host::SoundClip& clip) override { audio_.RegisterClip(clip); }
  void Play(int voice, const std::string& clip, float volume, bool loop) override {
    audio_.Play(voice, clip, volume, loop);
  }
  void Stop(int voice) override { audio_.Stop(voice); }
  void Pause(int voice) override { audio_.Pause(voice); }
  void Resume(int voice) override { audio_.Resume(voice); }
  void SetVolume(int voice, float volume) override { audio_.SetVolume(voice, volume); }
  bool IsSounding(int voice) override { return audio_.IsSounding(voice); }
  void FreeVoice(int voice) override { audio_.FreeVoice(voice); }
  void SetSuspended(bool suspended) override { audio_.SetSuspended(suspended); }
  // Just noted and not passed on, as this test is about when the turn comes and plays no sound.
  void Update() override { record_.push_back("audio.Update"); }

 private:
  backends::HeadlessBackend& inner_;
  engine::AudioDevice& audio_;
  std::vector<std::string>& record_;
};

// A sound played while its clip was still being made starts at the device's next turn, which
// every frame gives it before reading the input, whatever the driver.
TEST(FrameOrderTest, TheAudioDeviceHasItsTurnBeforeEachFramesInput) {
  std::string error;
  backends::HeadlessBackend::Options options;
  options.fontPath = MATHDRIFT_FONT;
  auto headless = backends::HeadlessBackend::Create(options, error);
  ASSERT_NE(headless, nullptr) << error;
  // Declared before the backend and the engine, so it is destroyed after them and their references
  // stay valid.
  std::vector<std::string> record;
  NotingBackend backend(*headless, record);
  engine::Engine engine(backend, {});
  engine.GetScenes().RegisterScene("Test", [&record](host::Host& h) {
    h.GetWorld().CreateObject("Script").AddScript(std::make_unique<Recorder>(record, "script"));
  });
  engine.StartScene("Test");
  engine.RunFrames(2);
  // Keeps three kinds of entry and leaves out the other hooks, so the comparison below fixes the
  // order and also that each comes once per frame.
  std::vector<std::string> asked;
  for (const std::string& what : record) {
    if (what == "audio.Update" || what == "backend.PollInput" || what == "script.onFrame") {
      asked.push_back(what);
    }
  }
  EXPECT_EQ(asked,
            (std::vector<std::string>{"audio.Update", "backend.PollInput", "script.onFrame",
                                      "audio.Update", "backend.PollInput", "script.onFrame"}));
}

TEST_F(LifecycleTest, PhysicsStepsFollowTheFixedRate) {
  rig.engine->StartScene("Test");
  // Gets the first frame, with its onBegin, out of the way before counting.
  rig.Frames(1);
  record.clear();
  rig.Frames(60);
  // One second of frames holds fifty steps, give or take the one the accumulator carries.
  const int steps = Count(record, "maker.onPhysicsStep");
  EXPECT_GE(steps, 49);
  EXPECT_LE(steps, 51);
  EXPECT_EQ(Count(record, "maker.onFrame"), 60);
}

struct DestroyCase {
  const char* name;
  float delaySeconds;
  // Counted from the frame after the request, so half a second, 30 frames, is written as 29.
  int framesAlive;  // frames after the request in which the object still exists
};

class DestroyTest : public ::testing::TestWithParam<DestroyCase> {};

TEST_P(DestroyTest, ObjectsGoAtTheEndOfTheFrameOrAfterTheirDelay) {
  const DestroyCase c = GetParam();
  Rig rig;
  std::vector<std::string> record;
  host::ObjectId victimId = 0;
  bool requested = false;
  rig.Host().GetScenes().RegisterScene("Test", [&](host::Host& h) {
    host::GameObject& victim = h.GetWorld().CreateObject("Victim");
    victim.AddScript(std::make_unique<Recorder>(record, "victim"));
    // The killer looks the victim up by this id, which stays usable for asking after the victim is
    // gone.
    victimId = victim.Id();
    auto killer = std::make_unique<Recorder>(record, "killer");
    killer->frameAction = [&](Recorder& self) {
      if (requested) return;
      requested = true;
      host::World& world = self.GetHost().GetWorld();
      world.Destroy(*world.Get(victimId), c.delaySeconds);
      // Even a request without delay leaves the object in place until the frame ends, so code
      // after Destroy in the same hook can still reach it.
      record.push_back(world.Exists(victimId) ? "exists after request" : "gone at once");
    };
    // Made after the victim, so the victim has had its onFrame when the request comes, and
    // an undelayed request must cost it the label pass of the same frame.
    h.GetWorld().CreateObject("Killer").AddScript(std::move(killer));
  });
  rig.engine->StartScene("Test");
  rig.Frames(1);
  EXPECT_EQ(Count(record, "exists after request"), 1);
  int alive = 0;
  // The limit ends the loop if the object is never removed, and the count of 1000 then fails the
  // check below.
  while (rig.engine->GetWorld().Exists(victimId) && alive < 1000) {
    rig.Frames(1);
    ++alive;
  }
  // One frame either way is allowed, because a sum of frame times may cross the delay a frame
  // early or late.
  EXPECT_NEAR(alive, c.framesAlive, 1) << c.name;
  const int framesSeen = Count(record, "victim.onFrame");
  if (c.delaySeconds == 0.0f) {
    // The victim ran its onFrame before the killer in the request frame, then nothing more.
    EXPECT_EQ(framesSeen, 1);
    EXPECT_EQ(Count(record, "victim.onDrawGui"), 0);
  } else {
    // The victim also ran in the request frame, which framesAlive leaves out, so this lower bound
    // holds with room for that tolerance.
    EXPECT_GE(framesSeen, c.framesAlive);
  }
}

INSTANTIATE_TEST_SUITE_P(Engine, DestroyTest,
                         ::testing::Values(DestroyCase{"at end of frame", 0.0f, 0},
                                           DestroyCase{"after half a second", 0.5f, 29},
                                           DestroyCase{"after three seconds", 3.0f, 179}),
                         [](const auto& info) {
                           // Test names may hold only letters, digits and underscores, so "after
                           // half a second" becomes after_half_a_second.
                           std::string n = info.param.name;
                           for (char& ch : n)
                             ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                           return n;
                         });

TEST(SceneLoadTest, ImmediateLoadReplacesTheSceneAfterTheFrameAndCodeAfterItStillRuns) {
  Rig rig;
  std::vector<std::string> record;
  rig.Host().GetScenes().RegisterScene("A", [&](host::Host& h) {
    auto a = std::make_unique<Recorder>(record, "a");
    a->frameAction = [&](Recorder& self) {
      // Asks for the load from inside a hook. The next line must still run, so the script may not
      // be destroyed during the call.
      self.GetHost().GetScenes().LoadScene("B");
      record.push_back("after request");
    };
    h.GetWorld().CreateObject("A").AddScript(std::move(a));
  });
  rig.Host().GetScenes().RegisterScene("B", [&](host::Host& h) {
    h.GetWorld().CreateObject("B").AddScript(std::make_unique<Recorder>(record, "b"));
  });
  rig.engine->StartScene("A");
  // One frame is enough: scene A runs it to the end and B is built before RunFrames returns.
  rig.Frames(1);
  EXPECT_EQ(rig.Host().GetScenes().ActiveSceneName(), "B");
  EXPECT_LT(IndexOf(record, "after request"), IndexOf(record, "a.onDrawGui"))
      << "the rest of the frame ran in the old scene";
  // B is created after A has drawn, so the two scenes never share a frame.
  EXPECT_LT(IndexOf(record, "a.onDrawGui"), IndexOf(record, "b.onCreate"));
  EXPECT_EQ(rig.Host().GetWorld().Find("A"), nullptr);
  EXPECT_NE(rig.Host().GetWorld().Find("B"), nullptr);
}

TEST(SceneLoadTest, AsyncLoadsCompleteInTheOrderStartedAndFlagTheirHandles) {
  engine::EngineConfig config;
  // At 60 frames a second this is six frames for each load, enough to see the first finish while
  // the second is pending.
  config.asyncLoadSeconds = 0.1;
  Rig rig(config);
  std::vector<std::string> scenesSeen;
  for (const char* name : {"Start", "First", "Second"}) {
    rig.Host().GetScenes().RegisterScene(name,
                                         [&, name](host::Host&) { scenesSeen.push_back(name); });
  }
  rig.engine->StartScene("Start");
  auto first = rig.Host().GetScenes().LoadSceneAsync("First");
  auto second = rig.Host().GetScenes().LoadSceneAsync("Second");
  EXPECT_FALSE(first->IsDone());
  int frames = 0;
  // Stops after 100 frames if the load never completes, so a fault shows as a failed check and not
  // as a hang.
  while (!first->IsDone() && frames < 100) {
    rig.Frames(1);
    ++frames;
  }
  EXPECT_TRUE(first->IsDone());
  // Both were asked for together, yet the second is unfinished: loads run one after the other, not
  // side by side.
  EXPECT_FALSE(second->IsDone());
  EXPECT_GE(frames, 6) << "a load takes its time in frames";
  EXPECT_EQ(rig.Host().GetScenes().ActiveSceneName(), "First");
  // Twenty frames are well over the six that the second load needs.
  rig.Frames(20);
  EXPECT_TRUE(second->IsDone());
  EXPECT_EQ(scenesSeen, (std::vector<std::string>{"Start", "First", "Second"}));
}

// A scene may be left some way its own buttons did not plan for: whatever ads it still holds
// must not outlive it.
TEST(SceneLoadTest, TheAdsASceneLeavesBehindGoWithIt) {
  engine::EngineConfig config;
  // No waiting for ads, so the two frames run below are enough for them to load.
  config.adLoadDelaySeconds = 0.0;
  engine::EngineServices services;
  services.adIdentifiers =
      host::AdIdentifiers{"application", {{"WithAds", "banner"}}, "interstitial"};
  Rig rig(config, std::move(services));
  host::Ads& ads = rig.Host().GetAds();
  host::AdHandle shown;
  host::AdHandle left;
  rig.Host().GetScenes().RegisterScene("WithAds", [&](host::Host&) {
    left = ads.CreateBanner(ads.Identifiers().BannerFor("WithAds"), host::AdSize::Banner,
                            host::AdPosition::Bottom);
    ads.LoadBanner(left, {});
    ads.ShowBanner(left);
    shown = ads.CreateInterstitial(ads.Identifiers().interstitial);
    ads.LoadInterstitial(shown, {});
    // Loaded but never shown, and its handle is not kept, so nothing in the scene could release it
    // later.
    ads.LoadInterstitial(ads.CreateInterstitial(ads.Identifiers().interstitial), {});
  });
  rig.Host().GetScenes().RegisterScene("Next", [](host::Host&) {});
  rig.engine->StartScene("WithAds");
  // Lets the loads finish; the two assertions below make sure that there is something to leave
  // behind.
  rig.Frames(2);
  engine::HouseAds& service = rig.engine->GetAds();
  ASSERT_TRUE(service.IsBannerVisible(left));
  ASSERT_TRUE(ads.IsLoaded(shown));
  ads.ShowInterstitial(shown);
  rig.Frames(1);

  // Leaves the scene directly, with no call from it to release anything.
  rig.engine->StartScene("Next");
  EXPECT_EQ(service.LiveBannerCount(), 0u);
  EXPECT_FALSE(service.IsBannerVisible(left));
  // The open interstitial stays over the new scene until the player closes it.
  EXPECT_TRUE(service.IsInterstitialOpen());
  // The one left is the open interstitial; the other was released with the scene.
  EXPECT_EQ(service.LiveInterstitialCount(), 1u);
  int released = 0;
  for (const std::string& line : rig.engine->GetEvents().Lines()) {
    const nlohmann::json event = nlohmann::json::parse(line);
    // A prefix test, so releases of banners and of interstitials are both counted.
    if (event.value("op", "").rfind("release_", 0) == 0) {
      // The release must be put down to the screen that made the ad, not to the one being started.
      EXPECT_EQ(event.value("screen", ""), "WithAds") << line;
      ++released;
    }
  }
  EXPECT_EQ(released, 2) << "the banner and the interstitial never shown";

  const host::Rect close = service.CloseButtonRect(rig.backend->ScreenSize());
  // One unit in from the corner, so the press lands inside the button and not on its edge. It
  // takes effect in the frame run next.
  rig.Pointer(engine::PointerEvent::Kind::Down, {close.x + 1.0f, close.y + 1.0f});
  rig.Frames(1);
  EXPECT_FALSE(service.IsInterstitialOpen());
  EXPECT_EQ(service.LiveInterstitialCount(), 0u);
}

// A step task that counts its resumes and ends after a given number.
class CountingTask final : public host::StepTask {
 public:
  // Counts into the caller's variable, which can still be read after the task has been destroyed.
  CountingTask(int& resumes, int ends) : resumes_(resumes), ends_(ends) {}
  // Counts first and then compares: with an end of 3 the calls return true, true and false, so the
  // counter stops at 3.
  bool Resume() override { return ++resumes_ < ends_; }

 private:
  int& resumes_;
  int ends_;
};

TEST(StepTaskTest, ResumedOncePerFrameUntilItEndsOrItsOwnerGoes) {
  Rig rig;
  int finite = 0, endless = 0;
  host::ObjectId ownerId = 0;
  std::vector<std::string> record;
  rig.Host().GetScenes().RegisterScene("Test", [&](host::Host& h) {
    host::GameObject& owner = h.GetWorld().CreateObject("Owner");
    ownerId = owner.Id();
    host::SceneBehaviour& script = owner.AddScript(std::make_unique<Recorder>(record, "owner"));
    // One task ends by itself and the other would run on for a million resumes, so the second can
    // be stopped here only by losing its owner.
    h.GetWorld().StartStepTask(script, std::make_unique<CountingTask>(finite, 3));
    h.GetWorld().StartStepTask(script, std::make_unique<CountingTask>(endless, 1000000));
  });
  rig.engine->StartScene("Test");
  EXPECT_EQ(finite, 1) << "the first stretch runs when the task starts";
  rig.Frames(5);
  EXPECT_EQ(finite, 3);
  // One resume at the start and one in each of five frames.
  EXPECT_EQ(endless, 6);
  rig.Host().GetWorld().Destroy(*rig.Host().GetWorld().Get(ownerId));
  rig.Frames(4);
  // The owner lasts until the end of the first of these four frames, so the task gets one last
  // resume, from 6 to 7.
  EXPECT_EQ(endless, 7) << "no resumes once the owner is gone";
}

TEST(PersistenceTest, MarkedObjectsSurviveLoadsAndOthersDoNot) {
  Rig rig;
  host::ObjectId keeper = 0, local = 0;
  rig.Host().GetScenes().RegisterScene("A", [&](host::Host& h) {
    host::GameObject& k = h.GetWorld().CreateObject("Keeper");
    // Marks just this object; the other one shows what happens without the mark.
    h.GetWorld().DontDestroyOnLoad(k);
    keeper = k.Id();
    local = h.GetWorld().CreateObject("Local").Id();
  });
  rig.Host().GetScenes().RegisterScene("B", [](host::Host&) {});
  rig.engine->StartScene("A");
  rig.Frames(1);
  rig.Host().GetScenes().LoadScene("B");
  // LoadScene between frames is only a request, and this frame carries it out.
  rig.Frames(1);
  EXPECT_TRUE(rig.Host().GetWorld().Exists(keeper));
  EXPECT_FALSE(rig.Host().GetWorld().Exists(local));
}

// The keep-one-instance pattern: a script that registers itself in a static slot unless a
// live instance is registered already, in which case it destroys its own object.
class Singleton final : public host::SceneBehaviour {
 public:
  // Shared by all copies of the script, in whichever scene they are made.
  static inline Singleton* instance = nullptr;
  ~Singleton() override {
    // A copy that removes itself is not in the slot, so its destruction must leave the first one
    // registered. When the registered one goes, the slot is emptied and no dangling pointer is
    // left for a later onCreate.
    if (instance == this) instance = nullptr;
  }
  void onCreate() override {
    host::World& world = GetHost().GetWorld();
    // A registered script whose object is not in this world does not count, so a new one may take
    // its place.
    if (instance != nullptr && instance != this && world.Exists(instance->GetGameObject().Id())) {
      world.Destroy(GetGameObject());
      // Returns before the slot is written, as the copy exists until the end of the frame and must
      // not take over.
      return;
    }
    instance = this;
    world.DontDestroyOnLoad(GetGameObject());
  }
  void onBegin() override { ++begins; }
  int begins = 0;
};

TEST(PersistenceTest, ALaterCopyOfAKeptObjectRemovesItself) {
  Rig rig;
  rig.Host().GetScenes().RegisterScene("Menu", [](host::Host& h) {
    h.GetWorld().CreateObject("Player").AddScript(std::make_unique<Singleton>());
  });
  rig.engine->StartScene("Menu");
  rig.Frames(1);
  Singleton* first = Singleton::instance;
  ASSERT_NE(first, nullptr);
  rig.Host().GetScenes().LoadScene("Menu");
  // The first frame carries out the load, which makes a second Player; the next gives that copy
  // time to be removed.
  rig.Frames(2);
  EXPECT_EQ(Singleton::instance, first);
  // The kept script is not begun again when its scene is loaded a second time.
  EXPECT_EQ(first->begins, 1);
  int players = 0;
  // Counts over all objects, since Find gives back one match and would not reveal a second Player.
  for (auto* o : rig.engine->Objects()) players += o->Name() == "Player" ? 1 : 0;
  EXPECT_EQ(players, 1);
}

}  // namespace
