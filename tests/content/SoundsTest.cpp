/*
 * Makes the game's sound clips through content::RegisterSounds and checks their samples by
 * measurement: length, loudness, quiet ends, rough pitch and whole bars in the music loops. The
 * SoundsTest fixture makes the clips once and its tests read them from a shared library, measuring
 * with Peak and CrossingsPerSecond. A second library keeps clips unmade, to compare the length
 * each one promises with the length it gets. The CLIPS and LOOPS tables hold what is expected.
 */
#include "content/Sounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

class RecordingSounds : public host::SoundLibrary {
 public:
  void Register(const host::SoundClip& clip) override {
    // Counts every call, since two clips of one name would share a single map entry and go
    // unnoticed there.
    ++registrations;
    clips[clip.name] = clip;
  }

  std::map<std::string, host::SoundClip> clips;
  int registrations = 0;
};

class SoundsTest : public ::testing::Test {
 protected:
  // Runs once for the whole suite. The tests only read the clips, so they can run in any order.
  static void SetUpTestSuite() {
    library = new RecordingSounds();
    content::RegisterSounds(*library);
  }
  static void TearDownTestSuite() {
    delete library;
    library = nullptr;
  }

  static const host::SoundClip& Clip(const std::string& name) {
    const auto it = library->clips.find(name);
    EXPECT_NE(it, library->clips.end()) << name;
    return it->second;
  }

  static RecordingSounds* library;
};

RecordingSounds* SoundsTest::library = nullptr;

// The largest 16-bit sample; the limits below are shares of it.
constexpr int FULL_SCALE = 32767;
// A first or last sample above this would click when the clip starts, ends or repeats.
constexpr int SEAM_LIMIT = FULL_SCALE / 100;

// The loudest sample from `from` up to but not including `to`, as a distance from zero. An empty
// range gives 0, and `to` must not pass the end. Widening to int first lets -32768 become 32768,
// which a 16-bit value cannot hold.
int Peak(const std::vector<std::int16_t>& samples, std::size_t from, std::size_t to) {
  int peak = 0;
  for (std::size_t i = from; i < to; ++i) peak = std::max(peak, std::abs(int{samples[i]}));
  return peak;
}

// Sign changes per second between two times: a rough pitch for a clip with a clear tone.
double CrossingsPerSecond(const host::SoundClip& clip, double from, double to) {
  const auto first = static_cast<std::size_t>(from * clip.sampleRate);
  const auto last = static_cast<std::size_t>(to * clip.sampleRate);
  int crossings = 0;
  for (std::size_t i = first + 1; i < last; ++i) {
    // Zero counts as positive, so 5, 0, -3, -1, 2 has two crossings. A plain tone crosses twice a
    // cycle, about 880 times a second at 440 Hz; the tests compare two stretches of one clip, so
    // that factor of two drops out.
    if ((clip.samples[i - 1] < 0) != (clip.samples[i] < 0)) ++crossings;
  }
  return crossings / (to - from);
}

struct ClipShape {
  const char* name;
  double shortestSeconds;
  double longestSeconds;
  double peakShare;  ///< of full scale, at most
};

// In the order RegisterSounds defines the clips, because the definitions test compares by
// position. Music is held to half of full scale, the short effects to 0.8.
constexpr ClipShape CLIPS[] = {
    {content::MENU_MUSIC_CLIP, 7.0, 9.0, 0.5}, {content::GAME_MUSIC_CLIP, 7.0, 9.0, 0.5},
    {content::CLICK_CLIP, 0.02, 0.06, 0.8},    {content::MENU_TAP_CLIP, 0.06, 0.12, 0.8},
    {content::CORRECT_CLIP, 0.2, 0.3, 0.8},    {content::INCORRECT_CLIP, 0.2, 0.3, 0.8},
};

TEST_F(SoundsTest, RegistersEveryClipAudibleWithinItsLevelAndWithoutClicks) {
  EXPECT_EQ(library->registrations, static_cast<int>(std::size(CLIPS)));
  for (const ClipShape& expected : CLIPS) {
    SCOPED_TRACE(expected.name);
    ASSERT_TRUE(library->clips.count(expected.name));
    const host::SoundClip& clip = Clip(expected.name);
    EXPECT_EQ(clip.sampleRate, content::SAMPLE_RATE);
    const double seconds = static_cast<double>(clip.samples.size()) / clip.sampleRate;
    EXPECT_GE(seconds, expected.shortestSeconds);
    EXPECT_LE(seconds, expected.longestSeconds);
    const int peak = Peak(clip.samples, 0, clip.samples.size());
    EXPECT_LE(peak, expected.peakShare * FULL_SCALE);
    // A floor beside the ceiling above: a peak of 6553 or less would pass for well behaved while
    // being too faint.
    EXPECT_GT(peak, FULL_SCALE / 5);
    // Both ends must be within 327 of silence. For a loop the last sample is followed by the
    // first, so this also bounds the jump at the repeat to 654.
    EXPECT_LE(std::abs(int{clip.samples.front()}), SEAM_LIMIT);
    EXPECT_LE(std::abs(int{clip.samples.back()}), SEAM_LIMIT);
  }
}

// Keeps what it is given to make later, and makes nothing itself.
class DefinitionSounds : public host::SoundLibrary {
 public:
  // Counts calls so that the test can show that no clip was made while they were being defined.
  void Register(const host::SoundClip&) override { ++registrations; }
  void Define(host::ClipDef def) override { defs.push_back(std::move(def)); }

  std::vector<host::ClipDef> defs;
  int registrations = 0;
};

TEST(SoundDefinitions, EveryClipIsDefinedUnmadeWithTheLengthItIsMadeAt) {
  DefinitionSounds library;
  content::RegisterSounds(library);
  EXPECT_EQ(library.registrations, 0);
  ASSERT_EQ(library.defs.size(), std::size(CLIPS));
  for (std::size_t i = 0; i < library.defs.size(); ++i) {
    const host::ClipDef& def = library.defs[i];
    SCOPED_TRACE(def.name);
    EXPECT_EQ(def.name, CLIPS[i].name);
    EXPECT_EQ(def.sampleRate, content::SAMPLE_RATE);
    ASSERT_TRUE(def.make);
    // The sample count is given before the clip exists, so anything sized by it depends on the
    // made clip having exactly that many.
    EXPECT_EQ(def.make().size(), def.sampleCount);
  }
}

// Ties a music clip to the meter its length is checked against.
struct Loop {
  const char* name;
  content::LoopMeter meter;
};

constexpr Loop LOOPS[] = {{content::MENU_MUSIC_CLIP, content::MENU_MUSIC_METER},
                          {content::GAME_MUSIC_CLIP, content::GAME_MUSIC_METER}};

TEST_F(SoundsTest, MusicLoopsHoldWholeBars) {
  for (const Loop& loop : LOOPS) {
    SCOPED_TRACE(loop.name);
    const content::LoopMeter meter = loop.meter;
    // The check multiplies out instead of dividing, so rounding cannot hide a remainder. At 44100
    // samples a second and 4 beats a bar, 120 beats a minute gives 88200 samples, and 88200 * 120
    // equals 44100 * 60 * 4. At 130 the bar would be 81415.38 samples, and no whole number fits.
    const int bar = content::BarSamples(meter);
    // A bar that is not a whole number of samples would drift against the beat on every repeat.
    EXPECT_EQ(static_cast<long long>(bar) * meter.beatsPerMinute,
              static_cast<long long>(content::SAMPLE_RATE) * 60 * meter.beatsPerBar);
    EXPECT_EQ(Clip(loop.name).samples.size(), static_cast<std::size_t>(bar) * meter.bars);
  }
}

TEST_F(SoundsTest, GameMusicIsInTheLivelyTempo) {
  EXPECT_GE(content::GAME_MUSIC_METER.beatsPerMinute, 120);
  EXPECT_LE(content::GAME_MUSIC_METER.beatsPerMinute, 130);
  EXPECT_GT(content::GAME_MUSIC_METER.beatsPerMinute, content::MENU_MUSIC_METER.beatsPerMinute);
}

// The loops keep sounding right up to the seam, rather than fading out long before it.
TEST_F(SoundsTest, MusicKeepsPlayingUntilCloseToTheLoopPoint) {
  for (const Loop& loop : LOOPS) {
    SCOPED_TRACE(loop.name);
    const std::vector<std::int16_t>& samples = Clip(loop.name).samples;
    // Listens to the first quarter second and to the one before last, from 7.5 to 7.75 seconds in
    // a clip of 8. The very last quarter is left out because the clip must come down to near
    // silence there. The clip must last at least half a second, or the unsigned subtraction would
    // wrap.
    const std::size_t quarterSecond = content::SAMPLE_RATE / 4;
    EXPECT_GT(Peak(samples, 0, quarterSecond), FULL_SCALE / 10);
    EXPECT_GT(Peak(samples, samples.size() - 2 * quarterSecond, samples.size() - quarterSecond),
              FULL_SCALE / 10);
  }
}

TEST_F(SoundsTest, CorrectRisesAndIncorrectFalls) {
  const host::SoundClip& correct = Clip(content::CORRECT_CLIP);
  // Compares a late stretch with an early one that skips the first hundredth of a second. If the
  // early part crosses 1200 times a second, the late part must exceed 1440. The falling sound
  // below must likewise drop under 0.85 of its start, so small wobbles in the measure do not
  // decide either result.
  EXPECT_GT(CrossingsPerSecond(correct, 0.12, 0.22), 1.2 * CrossingsPerSecond(correct, 0.01, 0.07));
  const host::SoundClip& incorrect = Clip(content::INCORRECT_CLIP);
  EXPECT_LT(CrossingsPerSecond(incorrect, 0.15, 0.23),
            0.85 * CrossingsPerSecond(incorrect, 0.01, 0.09));
}

}  // namespace
