// The voices behind an object's sound sources go with the object. Every round of the game makes
// four answer shapes with two sound sources each and destroys the four before: if their voices
// stayed, a long run would pile them up by the thousand, in the silent device and in the
// window's mixer alike.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

#include "EngineTestScene.h"
#include "backends/headless/HeadlessBackend.h"
#include "backends/sdl/MixerAudio.h"
#include "content/Content.h"
#include "core/Constants.h"
#include "engine/Engine.h"
#include "play/Main.h"
#include "play/ShapeScript.h"
#include "support/GameHarness.h"
#include "support/GameSceneFixture.h"

namespace {

// A bare engine: the voices of an object's sounds go when the object does.
TEST(SoundSourceTest, AnObjectsSoundsFreeTheirVoicesWithIt) {
  enginetest::Rig rig;
  const std::size_t before = rig.engine->LiveVoices();
  host::GameObject& object = rig.Host().GetWorld().CreateObject("Speaker");
  object.AddSound({"click", 0.5f, false, ""}).Play();
  object.AddSound({"music", 1.0f, true, ""}).SetVolume(0.25f);
  EXPECT_EQ(rig.engine->LiveVoices(), before + 2);
  EXPECT_EQ(rig.backend->Audio().KeptVoiceCount(), 2u);

  rig.Host().GetWorld().Destroy(object);
  rig.Frames(1);
  EXPECT_EQ(rig.engine->LiveVoices(), before);
  EXPECT_EQ(rig.backend->Audio().KeptVoiceCount(), 0u);
}

// Two right taps for every wrong one, so the level moves and every kind of round is dealt.
bool RightAt(int round) {
  return round % 3 != 2;
}

class SoundVoices : public harness::GameSceneTest {
 protected:
  std::size_t Live() const { return run->Engine().LiveVoices(); }
  std::size_t Kept() const { return run->Backend().Audio().KeptVoiceCount(); }

  void PlayRounds(int rounds) {
    for (int round = 0; round < rounds; ++round) TapShape(RightAt(round));
  }
};

TEST_F(SoundVoices, ManyRoundsKeepTheVoiceCountsFlat) {
  Open();
  run->RunFrames(1);
  PlayRounds(10);
  const std::size_t live = Live();
  const std::size_t kept = Kept();
  // The round on show carries eight; the players and the scene's two clicks the rest.
  EXPECT_LE(live, 16u);
  EXPECT_LE(kept, live);

  PlayRounds(300);
  EXPECT_EQ(Live(), live);
  EXPECT_LE(Kept(), kept);
}

TEST_F(SoundVoices, LeavingTheGameFreesItsVoices) {
  Open();
  run->RunFrames(1);
  PlayRounds(20);
  const std::size_t inGame = Live();
  ASSERT_TRUE(run->RunUntilScene("GameOver2", 4000));
  run->RunFrames(2);
  // The game-over screen has two buttons with a click each; the shapes and clicks are gone.
  EXPECT_LT(Live(), inGame);
  EXPECT_LE(Kept(), Live());
}

// A backend that is headless in everything but its sound, which goes through SDL's mixer on
// the dummy driver: the window's audio device under the real game.
class MixerBackend final : public engine::Backend {
 public:
  MixerBackend() {
    std::string error;
    backends::HeadlessBackend::Options options;
    options.fontPath = MATHDRIFT_FONT;
    headless_ = backends::HeadlessBackend::Create(options, error);
    if (!headless_) throw std::runtime_error(error);
    mixer_ = backends::MixerAudio::Create(SMALL_POOL);
  }

  static constexpr int SMALL_POOL = 8;

  // As the window's backend does, the mixer starts the sounds that waited for their clips.
  engine::InputBatch PollInput(std::uint64_t frame) override {
    mixer_->Update();
    return headless_->PollInput(frame);
  }
  void QueuePointer(const engine::PointerEvent& event) override { headless_->QueuePointer(event); }
  double NowSeconds() override { return headless_->NowSeconds(); }
  std::uint32_t TickCount() override { return headless_->TickCount(); }
  void WaitForNextFrame(int framesPerSecond) override {
    headless_->WaitForNextFrame(framesPerSecond);
  }
  host::Vec2 ScreenSize() const override { return headless_->ScreenSize(); }
  void AllowScreenSleep(bool allowed) override { headless_->AllowScreenSleep(allowed); }
  engine::Renderer* GetRenderer() override { return nullptr; }
  engine::TextMeasure& GetTextMeasure() override { return headless_->GetTextMeasure(); }
  engine::AudioDevice& GetAudio() override { return *mixer_; }

  backends::HeadlessBackend& Headless() { return *headless_; }
  backends::MixerAudio& Mixer() { return *mixer_; }

 private:
  std::unique_ptr<backends::HeadlessBackend> headless_;
  std::unique_ptr<backends::MixerAudio> mixer_;
};

class MixerVoices : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(backend_.Mixer().GetMode(), backends::MixerAudio::Mode::Silent)
        << backend_.Mixer().Describe();
    engine_ = std::make_unique<engine::Engine>(backend_, engine::EngineConfig{});
    content::InstallContent(*engine_);
    const host::Rect safe = engine_->GetApp().SafeArea();
    core::Constants::screenWidth = safe.width;
    core::Constants::screenHeight = safe.height;
    engine_->GetScenes().RegisterScene("Players",
                                       [](host::Host& h) { content::AddPersistentPlayers(h); });
    engine_->StartScene("Players");
    Frames(1);
    engine_->StartScene("Game");
    Frames(1);
  }

  void TearDown() override {
    core::Constants::screenWidth = 0.0f;
    core::Constants::screenHeight = 0.0f;
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      engine_->RunFrame();
      backend_.WaitForNextFrame(60);
    }
  }

  void TapShape(bool correct) {
    game::Main& main = *engine_->GetWorld().Find("Main")->GetScript<game::Main>();
    for (const game::ShapeScript* shape : main.GetShapes()) {
      if (shape->IsCorrect() != correct) continue;
      const host::Vec3 at = engine_->GetCamera().WorldToScreen({shape->GetX(), shape->GetY(), 0});
      backend_.Headless().Input().Add(engine_->FramesRun(),
                                      {engine::PointerEvent::Kind::Down, {at.x, at.y}});
      Frames(1);
      backend_.Headless().Input().Add(engine_->FramesRun(),
                                      {engine::PointerEvent::Kind::Up, {at.x, at.y}});
      Frames(1);
      return;
    }
  }

  MixerBackend backend_;
  std::unique_ptr<engine::Engine> engine_;
};

TEST_F(MixerVoices, ManyRoundsReuseAPoolOfChannels) {
  const backends::MixerAudio& waiting = backend_.Mixer();
  for (int round = 0; round < 200; ++round) {
    TapShape(RightAt(round));
    // The first sounds start once the worker has made them; frames on a virtual clock come
    // far faster than it does, so they wait as a player's would not need to.
    for (int i = 0; i < 5000 && waiting.VoicesWaiting() != 0; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      Frames(1);
    }
  }
  ASSERT_EQ(engine_->GetScenes().ActiveSceneName(), "Game");
  const backends::MixerAudio& mixer = backend_.Mixer();
  EXPECT_LE(mixer.ChannelsAllocated(), static_cast<std::size_t>(MixerBackend::SMALL_POOL));
  EXPECT_LE(mixer.ChannelsInUse(), mixer.ChannelsAllocated());
  EXPECT_LE(mixer.ChannelsInUse(), engine_->LiveVoices());
  EXPECT_GT(mixer.ChannelsAllocated(), 0u) << "the taps' clicks should have taken channels";
}

}  // namespace
