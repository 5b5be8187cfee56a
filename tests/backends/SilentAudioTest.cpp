/*
 * Checks the bookkeeping of SilentAudio, which works out from a clock whether a voice would still
 * be heard. The fixture registers a half-second clip and passes a clock that reads now_; tests
 * start voices, add to now_ and ask IsSounding or FindVoice. No real time passes.
 */
#include "backends/headless/SilentAudio.h"

#include <gtest/gtest.h>

namespace backends {
namespace {

// A clock the test moves by hand.
class SilentAudioTest : public ::testing::Test {
 protected:
  // The lambda reads now_ at the moment of the call. now_ is declared before audio_, so it already
  // has its value when audio_ is built.
  SilentAudioTest() : audio_([this] { return now_; }) {
    host::SoundClip clip;
    clip.name = "chime";
    // 4000 samples at 8000 a second last 0.5 s; the steps of 0.49 and 0.02 below straddle that
    // end.
    clip.sampleRate = 8000;
    clip.samples.assign(4000, 0);  // half a second
    audio_.RegisterClip(clip);
  }

  double now_ = 10.0;
  SilentAudio audio_;
};

TEST_F(SilentAudioTest, NonLoopingClipEndsAfterItsDuration) {
  audio_.Play(1, "chime", 0.5f, false);
  now_ += 0.49;
  EXPECT_TRUE(audio_.IsSounding(1));
  now_ += 0.02;
  EXPECT_FALSE(audio_.IsSounding(1));
}

TEST_F(SilentAudioTest, LoopingClipSoundsUntilStopped) {
  audio_.Play(1, "chime", 1.0f, true);
  now_ += 100.0;
  EXPECT_TRUE(audio_.IsSounding(1));
  audio_.Stop(1);
  EXPECT_FALSE(audio_.IsSounding(1));
}

// Played time is 0.3 + 0.19 = 0.49, then 0.51; the 5 s pause is left out.
TEST_F(SilentAudioTest, PausedTimeDoesNotCount) {
  audio_.Play(1, "chime", 1.0f, false);
  now_ += 0.3;
  audio_.Pause(1);
  now_ += 5.0;
  EXPECT_TRUE(audio_.IsSounding(1)) << "a paused voice still reports sounding";
  audio_.Resume(1);
  now_ += 0.19;
  EXPECT_TRUE(audio_.IsSounding(1));
  now_ += 0.02;
  EXPECT_FALSE(audio_.IsSounding(1));
}

// Had the second Pause moved the start, one paused second would count as played and the voice
// would have ended.
TEST_F(SilentAudioTest, RepeatedPauseAndResumeKeepTheFirstPause) {
  audio_.Play(1, "chime", 1.0f, false);
  now_ += 0.2;
  audio_.Pause(1);
  now_ += 1.0;
  audio_.Pause(1);  // already paused: the pause still began at 0.2 s
  now_ += 1.0;
  audio_.Resume(1);
  audio_.Resume(1);  // not paused any more: nothing to do
  now_ += 0.29;
  EXPECT_TRUE(audio_.IsSounding(1));
  now_ += 0.02;
  EXPECT_FALSE(audio_.IsSounding(1));
}

TEST_F(SilentAudioTest, PlayRestartsTheVoice) {
  audio_.Play(1, "chime", 1.0f, false);
  now_ += 0.4;
  audio_.Pause(1);
  audio_.Play(1, "chime", 0.25f, false);
  const auto state = audio_.FindVoice(1);
  ASSERT_TRUE(state.has_value());
  EXPECT_FALSE(state->paused);
  EXPECT_DOUBLE_EQ(state->startedAt, now_);
  EXPECT_FLOAT_EQ(state->volume, 0.25f);
  // 0.8 s after the first Play, but 0.4 s after the second.
  now_ += 0.4;
  EXPECT_TRUE(audio_.IsSounding(1));
}

TEST_F(SilentAudioTest, KeepsVolumeAndLoopState) {
  audio_.Play(2, "chime", 0.5f, true);
  audio_.SetVolume(2, 0.75f);
  const auto state = audio_.FindVoice(2);
  ASSERT_TRUE(state.has_value());
  EXPECT_EQ(state->clip, "chime");
  EXPECT_FLOAT_EQ(state->volume, 0.75f);
  EXPECT_TRUE(state->loop);
  EXPECT_TRUE(state->playing);
  EXPECT_FALSE(audio_.FindVoice(3).has_value());
}

TEST_F(SilentAudioTest, VoicesAreIndependent) {
  audio_.Play(1, "chime", 1.0f, false);
  audio_.Play(2, "chime", 1.0f, true);
  audio_.Pause(2);
  now_ += 1.0;
  EXPECT_FALSE(audio_.IsSounding(1));
  EXPECT_TRUE(audio_.IsSounding(2));
}

TEST_F(SilentAudioTest, AFreedVoiceIsForgotten) {
  audio_.Play(1, "chime", 1.0f, true);
  // Setting a volume is enough for a voice to be kept, even before it is played.
  audio_.SetVolume(2, 0.5f);
  audio_.Play(3, "chime", 1.0f, true);
  ASSERT_EQ(audio_.KeptVoiceCount(), 3u);
  audio_.FreeVoice(1);
  audio_.FreeVoice(2);
  audio_.FreeVoice(7);  // never used
  EXPECT_EQ(audio_.KeptVoiceCount(), 1u);
  EXPECT_FALSE(audio_.FindVoice(1).has_value());
  EXPECT_FALSE(audio_.FindVoice(2).has_value());
  EXPECT_FALSE(audio_.IsSounding(1));
  EXPECT_TRUE(audio_.IsSounding(3));
}

TEST_F(SilentAudioTest, SilentCasesNeverSound) {
  host::SoundClip empty;
  empty.name = "empty";
  audio_.RegisterClip(empty);
  audio_.Play(1, "missing", 1.0f, true);
  audio_.Play(2, "empty", 1.0f, false);
  // Looping a clip without samples gives no sound either.
  audio_.Play(3, "empty", 1.0f, true);
  audio_.Pause(4);  // a voice never played
  audio_.Resume(4);
  for (int voice : {1, 2, 3, 4, 5}) EXPECT_FALSE(audio_.IsSounding(voice)) << voice;
}

}  // namespace
}  // namespace backends
