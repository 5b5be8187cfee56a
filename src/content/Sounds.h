#pragma once
// The game's music and sound effects, synthesised in code.

#include "host/Sound.h"

namespace content {

/// Samples per second of every clip.
inline constexpr int SAMPLE_RATE = 44100;

/// Clip names, as the sound sources ask for them.
inline constexpr const char* MENU_MUSIC_CLIP = "MenuMusic";
inline constexpr const char* GAME_MUSIC_CLIP = "GameMusic";
inline constexpr const char* CLICK_CLIP = "Click";
inline constexpr const char* CORRECT_CLIP = "Correct";
inline constexpr const char* INCORRECT_CLIP = "Incorrect";
inline constexpr const char* MENU_TAP_CLIP = "MenuTap";

/// Tempo and length of a music loop. Its clip holds exactly `bars` bars, so it repeats in time.
struct LoopMeter {
  int beatsPerMinute;
  int beatsPerBar;
  int bars;
};

/// The calm menu tune: 4 bars of 4/4 at 120 beats a minute, 8 s.
inline constexpr LoopMeter MENU_MUSIC_METER{120, 4, 4};
/// The livelier game tune: 4 bars of 4/4 at 125 beats a minute, 7.68 s.
inline constexpr LoopMeter GAME_MUSIC_METER{125, 4, 4};

/// Samples in one bar of `meter`; both meters above divide the minute into whole samples.
constexpr int BarSamples(LoopMeter meter) {
  return SAMPLE_RATE * 60 * meter.beatsPerBar / meter.beatsPerMinute;
}

/// Defines the clips "MenuMusic", "GameMusic" (loops, peak at most half of full scale),
/// "Click", "MenuTap", "Correct" and "Incorrect": 44100 Hz mono, each synthesised when the
/// library first asks for its samples. Call once before the first scene loads; defining again
/// replaces them.
void RegisterSounds(host::SoundLibrary& sounds);

}  // namespace content
