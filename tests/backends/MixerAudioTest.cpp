#include "backends/sdl/MixerAudio.h"

#include <gtest/gtest.h>

#include <cmath>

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

}  // namespace
}  // namespace backends
