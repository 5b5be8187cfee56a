#include "backends/sdl/MixerAudio.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace backends {
namespace {

host::SoundClip Tone(const std::string& name, int sampleRate, double seconds) {
  host::SoundClip clip;
  clip.name = name;
  clip.sampleRate = sampleRate;
  const auto count = static_cast<std::size_t>(sampleRate * seconds);
  clip.samples.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    clip.samples[i] = static_cast<std::int16_t>(8000 * std::sin(i * 0.05));
  }
  return clip;
}

// CTest runs this with SDL_AUDIODRIVER=dummy, so a mixer opens on any machine. Looping clips
// keep the answers independent of how fast the dummy device consumes sound.
class MixerAudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    audio_ = MixerAudio::Create();
    ASSERT_NE(audio_, nullptr);
    ASSERT_NE(audio_->GetMode(), MixerAudio::Mode::Silent) << audio_->Describe();
    audio_->RegisterClip(Tone("music", 22050, 2.0));
  }

  std::unique_ptr<MixerAudio> audio_;
};

TEST_F(MixerAudioTest, DescribesTheDummyDriver) {
  EXPECT_EQ(audio_->GetMode(), MixerAudio::Mode::Dummy);
  EXPECT_NE(audio_->Describe().find("dummy"), std::string::npos) << audio_->Describe();
  EXPECT_EQ(audio_->Notice(), "") << "the dummy driver was asked for: nothing to tell the player";
}

TEST_F(MixerAudioTest, VoicesPlayPauseAndStop) {
  audio_->Play(4, "music", 0.5f, true);
  EXPECT_TRUE(audio_->IsSounding(4));
  audio_->Pause(4);
  EXPECT_TRUE(audio_->IsSounding(4)) << "the mixer counts a paused channel as playing";
  audio_->Resume(4);
  audio_->SetVolume(4, 2.0f);
  EXPECT_TRUE(audio_->IsSounding(4));
  audio_->Stop(4);
  EXPECT_FALSE(audio_->IsSounding(4));
}

TEST_F(MixerAudioTest, VoicesAreSeparateChannels) {
  audio_->Play(1, "music", 1.0f, true);
  audio_->Play(9, "music", 1.0f, true);
  audio_->Stop(1);
  EXPECT_FALSE(audio_->IsSounding(1));
  EXPECT_TRUE(audio_->IsSounding(9));
}

TEST_F(MixerAudioTest, UnknownClipsAndVoicesStaySilent) {
  audio_->Play(2, "music", 1.0f, true);
  audio_->Play(2, "no-such-clip", 1.0f, true);
  EXPECT_FALSE(audio_->IsSounding(2)) << "the unknown clip replaced the music";
  audio_->RegisterClip(host::SoundClip{"empty", 44100, {}});
  audio_->Play(3, "empty", 1.0f, true);
  EXPECT_FALSE(audio_->IsSounding(3));
  audio_->Pause(5);
  audio_->Stop(5);
  EXPECT_FALSE(audio_->IsSounding(5));
}

TEST_F(MixerAudioTest, ReRegisteringAClipStopsItsOldSamples) {
  audio_->Play(1, "music", 1.0f, true);
  audio_->RegisterClip(Tone("music", 8000, 1.0));
  EXPECT_FALSE(audio_->IsSounding(1));
  audio_->Play(1, "music", 1.0f, true);
  EXPECT_TRUE(audio_->IsSounding(1));
}

TEST_F(MixerAudioTest, VolumesAloneTakeNoChannel) {
  for (int voice = 1; voice <= 100; ++voice) audio_->SetVolume(voice, 0.5f);
  EXPECT_EQ(audio_->ChannelsAllocated(), 0u);
  EXPECT_EQ(audio_->ChannelsInUse(), 0u);
}

TEST_F(MixerAudioTest, FreedVoicesHandTheirChannelsOn) {
  for (int voice = 1; voice <= 200; ++voice) {
    audio_->Play(voice, "music", 1.0f, true);
    EXPECT_TRUE(audio_->IsSounding(voice));
    audio_->FreeVoice(voice);
    EXPECT_FALSE(audio_->IsSounding(voice));
  }
  EXPECT_EQ(audio_->ChannelsAllocated(), 1u);
  EXPECT_EQ(audio_->ChannelsInUse(), 0u);
  audio_->FreeVoice(999);  // never played
  EXPECT_EQ(audio_->ChannelsInUse(), 0u);
}

// A defined clip whose maker waits until the test lets it finish, and counts its runs.
class HeldMaker {
 public:
  host::ClipDef Def(const std::string& name) {
    // The worker may reach the maker after the test has let go of it, so what the maker
    // touches is shared with the worker rather than owned by the test.
    return {name, 22050, 22050, [state = state_] {
              ++state->runs;
              state->released.wait();
              return Tone("made", 22050, 1.0).samples;
            }};
  }
  void Release() { state_->release.set_value(); }
  int Runs() const { return state_->runs; }

 private:
  struct State {
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<int> runs{0};
  };
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

// Updates, as frames would, until no voice waits; false if that takes more than a few
// seconds, which a clip made in no time never should.
bool UpdateUntilNoneWait(MixerAudio& audio) {
  for (int frame = 0; frame < 5000 && audio.VoicesWaiting() != 0; ++frame) {
    audio.Update();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return audio.VoicesWaiting() == 0;
}

TEST_F(MixerAudioTest, AVoicePlayedBeforeItsClipIsMadeSoundsAtOnceAndStartsOnceItIsMade) {
  HeldMaker maker;
  audio_->DefineClip(maker.Def("tune"));
  EXPECT_EQ(audio_->ClipsToLoad(), 1u);
  audio_->Play(3, "tune", 1.0f, true);
  EXPECT_TRUE(audio_->IsSounding(3)) << "the game must see it playing from the Play on";
  EXPECT_EQ(audio_->VoicesWaiting(), 1u);
  EXPECT_EQ(audio_->ChannelsInUse(), 0u);

  // A frame goes on while the clip is still being made: an update that waited for it would
  // never come back, the maker being held until it does.
  audio_->Update();
  EXPECT_EQ(audio_->VoicesWaiting(), 1u);
  EXPECT_EQ(audio_->ChannelsInUse(), 0u);
  EXPECT_TRUE(audio_->IsSounding(3));

  maker.Release();
  ASSERT_TRUE(UpdateUntilNoneWait(*audio_));
  EXPECT_EQ(audio_->ChannelsInUse(), 1u);
  EXPECT_TRUE(audio_->IsSounding(3));
  EXPECT_EQ(audio_->ClipsToLoad(), 0u);

  audio_->Play(4, "tune", 1.0f, true);
  EXPECT_EQ(audio_->VoicesWaiting(), 0u) << "a made clip plays straight away";
  EXPECT_EQ(audio_->ChannelsInUse(), 2u);
  EXPECT_EQ(maker.Runs(), 1);
}

TEST_F(MixerAudioTest, AWaitingVoiceStoppedOrFreedNeverStarts) {
  HeldMaker maker;
  audio_->DefineClip(maker.Def("tune"));
  audio_->Play(1, "tune", 1.0f, true);
  audio_->Play(2, "tune", 1.0f, true);
  audio_->Stop(1);
  audio_->FreeVoice(2);
  EXPECT_FALSE(audio_->IsSounding(1));
  EXPECT_FALSE(audio_->IsSounding(2));
  maker.Release();
  audio_->Update();
  EXPECT_FALSE(audio_->IsSounding(1));
  EXPECT_FALSE(audio_->IsSounding(2));
  EXPECT_EQ(audio_->ChannelsInUse(), 0u);
}

TEST_F(MixerAudioTest, AClipWantedNowIsMadeBeforeThoseQueuedAheadOfIt) {
  HeldMaker slow;
  audio_->DefineClip(slow.Def("slow"));
  std::mutex mutex;
  std::vector<std::string> order;
  auto maker = [&mutex, &order](std::string name) {
    return [&mutex, &order, name] {
      const std::lock_guard<std::mutex> lock(mutex);
      order.push_back(name);
      return std::vector<std::int16_t>(2205, 100);
    };
  };
  audio_->DefineClip({"later", 22050, 2205, maker("later")});
  audio_->DefineClip({"wanted", 22050, 2205, maker("wanted")});
  // Once the worker is busy with the slow clip, both wait in its queue.
  for (int i = 0; i < 5000 && slow.Runs() == 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_EQ(slow.Runs(), 1);
  audio_->Play(1, "wanted", 1.0f, true);
  audio_->Update();
  EXPECT_EQ(audio_->VoicesWaiting(), 1u) << "nothing is made on the frame's thread";
  slow.Release();
  ASSERT_TRUE(UpdateUntilNoneWait(*audio_));
  EXPECT_EQ(audio_->ChannelsInUse(), 1u);
  EXPECT_TRUE(audio_->IsSounding(1));
  audio_->Play(2, "later", 1.0f, true);
  ASSERT_TRUE(UpdateUntilNoneWait(*audio_));
  const std::lock_guard<std::mutex> lock(mutex);
  EXPECT_EQ(order, (std::vector<std::string>{"wanted", "later"}));
}

// What holds a channel of a full pool when one more voice comes to play.
struct Holder {
  enum class State { Playing, Paused, Stopped };
  bool loop;
  State state;
};

struct PoolCase {
  const char* name;
  std::vector<Holder> holders;  // in the order they started; one channel each
  int cut;                      // the holder whose channel the newcomer takes; -1 for none
};

class MixerPoolTest : public ::testing::TestWithParam<PoolCase> {};

TEST_P(MixerPoolTest, AFullPoolGivesUpTheRightChannel) {
  const PoolCase& c = GetParam();
  const int size = static_cast<int>(c.holders.size());
  auto audio = MixerAudio::Create(size);
  ASSERT_NE(audio->GetMode(), MixerAudio::Mode::Silent) << audio->Describe();
  // Far longer than the test takes, so that a short sound is still sounding when it matters.
  audio->RegisterClip(Tone("long", 8000, 10.0));
  for (int i = 0; i < size; ++i) {
    const Holder& h = c.holders[static_cast<std::size_t>(i)];
    audio->Play(i + 1, "long", 1.0f, h.loop);
    if (h.state == Holder::State::Paused) audio->Pause(i + 1);
    if (h.state == Holder::State::Stopped) audio->Stop(i + 1);
  }
  std::vector<bool> before;
  for (int i = 0; i < size; ++i) before.push_back(audio->IsSounding(i + 1));

  constexpr int NEWCOMER = 100;
  audio->Play(NEWCOMER, "long", 1.0f, false);

  EXPECT_EQ(audio->ChannelsAllocated(), static_cast<std::size_t>(size));
  EXPECT_EQ(audio->IsSounding(NEWCOMER), c.cut >= 0);
  for (int i = 0; i < size; ++i) {
    if (i == c.cut) {
      EXPECT_FALSE(audio->IsSounding(i + 1)) << "holder " << i << " kept its channel";
    } else {
      EXPECT_EQ(audio->IsSounding(i + 1), before[static_cast<std::size_t>(i)]) << "holder " << i;
    }
  }
  // A voice that lost its channel plays again once one is free.
  if (c.cut >= 0) {
    audio->FreeVoice(NEWCOMER);
    audio->Play(c.cut + 1, "long", 1.0f, false);
    EXPECT_TRUE(audio->IsSounding(c.cut + 1));
  }
}

using State = Holder::State;
INSTANTIATE_TEST_SUITE_P(
    MixerAudio, MixerPoolTest,
    ::testing::Values(
        PoolCase{"AStoppedVoiceGoesFirst", {{false, State::Playing}, {false, State::Stopped}}, 1},
        PoolCase{"ThenTheOldestShortSound", {{false, State::Playing}, {false, State::Playing}}, 0},
        PoolCase{"MusicIsNeverCut", {{true, State::Playing}, {false, State::Playing}}, 1},
        PoolCase{"NorAPausedSound", {{false, State::Paused}, {false, State::Playing}}, 1},
        PoolCase{"NothingToCutLeavesTheNewcomerSilent",
                 {{true, State::Playing}, {false, State::Paused}},
                 -1}),
    [](const ::testing::TestParamInfo<PoolCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace backends
