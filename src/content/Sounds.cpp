#include "content/Sounds.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

namespace content {
namespace {

constexpr double PI = std::numbers::pi;
// Partials above this are left out: they would fold back as harsh tones.
constexpr double HIGHEST_PARTIAL_HZ = 18000.0;

// The music needs millions of sines; a table with straight steps between entries is far
// finer than 16-bit samples can show. It runs a quarter turn past one full turn, so a cosine
// is a look-up a quarter turn on without wrapping.
class SineTable {
 public:
  SineTable() {
    for (int i = 0; i < static_cast<int>(table_.size()); ++i) {
      table_[i] = static_cast<float>(std::sin(2.0 * PI * i / SIZE));
    }
  }

  // The sine of `turns`, from 0 up to 1.25 turns.
  float operator()(double turns) const {
    const double position = turns * SIZE;
    const int index = static_cast<int>(position);
    const float step = static_cast<float>(position - index);
    return table_[index] + (table_[index + 1] - table_[index]) * step;
  }

  float Cosine(double turns) const { return (*this)(turns + 0.25); }

 private:
  static constexpr int SIZE = 4096;
  std::array<float, SIZE + SIZE / 4 + 2> table_{};
};

// Rises smoothly from 0 to 1 as `u` goes from 0 to 1 (a half cosine).
float Ease(const SineTable& sine, double u) {
  const float s = sine(0.25 * u);
  return s * s;
}

// Loudness over a note's life, in seconds: a smooth rise, a fall towards the sustain level,
// and a smooth fade that reaches silence exactly at the note's end, so no note clicks.
struct Envelope {
  double attack;
  double decay;  ///< time constant of the fall towards `sustain`
  double sustain;
  double release;
};

// How a note sounds: the loudness of its partials (fundamental first), an optional second copy
// slightly sharp for width, and a pitch glide from start to end.
struct Voice {
  std::array<float, 8> partials{1.0f};
  Envelope envelope{0.01, 0.2, 0.5, 0.05};
  double detune = 0.0;
  double glide = 1.0;
};

double MidiToHz(int note) {
  return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

class Mixer {
 public:
  Mixer(const SineTable& sine, std::size_t length) : sine_(sine), mix_(length, 0.0f) {}

  // Adds a note starting at sample `start`, `length` samples long; a note running past the
  // clip's end is shortened and still fades out in the time left.
  void Note(const Voice& voice, double frequency, double amplitude, std::size_t start,
            std::size_t length) {
    if (start >= mix_.size() || length == 0) return;
    length = std::min(length, mix_.size() - start);
    Partial(voice, frequency, amplitude, start, length);
    if (voice.detune != 0.0)
      Partial(voice, frequency * (1.0 + voice.detune), amplitude, start, length);
  }

  void NoteSeconds(const Voice& voice, double frequency, double amplitude, double start,
                   double length) {
    Note(voice, frequency, amplitude, static_cast<std::size_t>(std::lround(start * SAMPLE_RATE)),
         static_cast<std::size_t>(std::lround(length * SAMPLE_RATE)));
  }

  // Scales the mix so its loudest sample sits at `peak` of full scale.
  host::SoundClip Finish(const char* name, double peak) const {
    float loudest = 0.0f;
    for (const float v : mix_) loudest = std::max(loudest, std::abs(v));
    const double scale = loudest > 0.0f ? peak * 32767.0 / loudest : 0.0;
    host::SoundClip clip;
    clip.name = name;
    clip.sampleRate = SAMPLE_RATE;
    clip.samples.reserve(mix_.size());
    for (const float v : mix_) {
      clip.samples.push_back(static_cast<std::int16_t>(std::lround(v * scale)));
    }
    return clip;
  }

 private:
  void Partial(const Voice& voice, double frequency, double amplitude, std::size_t start,
               std::size_t length) {
    const Envelope& env = voice.envelope;
    const double dt = 1.0 / SAMPLE_RATE;
    const double duration = static_cast<double>(length) * dt;
    const double glideStep = std::pow(voice.glide, 1.0 / static_cast<double>(length));
    const double decayStep = std::exp(-dt / env.decay);
    const double highest = frequency * std::max(1.0, voice.glide);
    int partials = 0;
    for (int k = 0; k < static_cast<int>(voice.partials.size()); ++k) {
      if (voice.partials[k] != 0.0f && highest * (k + 1) < HIGHEST_PARTIAL_HZ) partials = k + 1;
    }
    double phase = 0.0;
    double hz = frequency;
    double fall = 1.0;
    for (std::size_t i = 0; i < length; ++i) {
      const double t = static_cast<double>(i) * dt;
      double level;
      if (t < env.attack) {
        level = Ease(sine_, t / env.attack);
      } else {
        level = env.sustain + (1.0 - env.sustain) * fall;
        fall *= decayStep;
      }
      const double left = duration - t;
      if (left < env.release) level *= Ease(sine_, left / env.release);
      // sin(k x) by the recurrence s[k+1] = 2 cos(x) s[k] - s[k-1]: two look-ups per sample
      // whatever the number of partials.
      const float s1 = sine_(phase);
      const float twoCos = 2.0f * sine_.Cosine(phase);
      float previous = 0.0f;
      float current = s1;
      float sum = 0.0f;
      for (int k = 0; k < partials; ++k) {
        sum += voice.partials[k] * current;
        const float next = twoCos * current - previous;
        previous = current;
        current = next;
      }
      mix_[start + i] += static_cast<float>(amplitude * level) * sum;
      phase += hz * dt;
      if (phase >= 1.0) phase -= 1.0;
      hz *= glideStep;
    }
  }

  const SineTable& sine_;
  std::vector<float> mix_;
};

// The loops end in silence and start from it, every note inside its own envelope, so the
// repeat has no click; their peaks stay at this share of full scale under the effects.
constexpr double MUSIC_PEAK = 0.45;

// Samples in a music loop of `meter`: whole beats, so the loop repeats in time.
std::size_t LoopLength(LoopMeter meter) {
  const std::size_t beat = static_cast<std::size_t>(BarSamples(meter)) / meter.beatsPerBar;
  return beat * meter.beatsPerBar * meter.bars;
}

// Seconds of each sound effect.
constexpr double CLICK_SECONDS = 0.04;
constexpr double MENU_TAP_SECONDS = 0.09;
constexpr double CORRECT_SECONDS = 0.25;
constexpr double INCORRECT_SECONDS = 0.25;

std::size_t EffectLength(double seconds) {
  return static_cast<std::size_t>(seconds * SAMPLE_RATE);
}

struct Chord {
  std::array<int, 3> notes;
  int bass;
};

host::SoundClip MenuMusic(const SineTable& sine) {
  const std::size_t beat =
      static_cast<std::size_t>(BarSamples(MENU_MUSIC_METER)) / MENU_MUSIC_METER.beatsPerBar;
  const std::size_t bar = beat * MENU_MUSIC_METER.beatsPerBar;
  Mixer mixer(sine, LoopLength(MENU_MUSIC_METER));

  // C, A minor, F, G: soft pads under a C-major pentatonic melody.
  const std::array<Chord, 4> chords{
      {{{48, 55, 64}, 36}, {{45, 52, 60}, 33}, {{41, 48, 57}, 29}, {{43, 50, 59}, 31}}};
  Voice pad;
  pad.partials = {1.0f, 0.22f, 0.06f};
  pad.envelope = {0.45, 1.5, 0.75, 0.7};
  pad.detune = 0.004;
  Voice bass;
  bass.partials = {1.0f, 0.3f, 0.08f};
  bass.envelope = {0.04, 0.8, 0.55, 0.3};
  // Each pad runs a beat into the next bar to cross-fade; the last one fades out quickly right
  // at the loop's end, so the repeat barely dips.
  Voice closingPad = pad;
  closingPad.envelope.release = 0.3;
  for (std::size_t b = 0; b < chords.size(); ++b) {
    const bool last = b + 1 == chords.size();
    for (const int note : chords[b].notes) {
      mixer.Note(last ? closingPad : pad, MidiToHz(note), 0.12, b * bar, last ? bar : bar + beat);
    }
    mixer.Note(bass, MidiToHz(chords[b].bass), 0.22, b * bar, bar - beat / 8);
  }

  struct Step {
    double beat;
    double beats;
    int note;
  };
  constexpr std::array<Step, 14> MELODY{{{0.0, 1.0, 76},
                                         {1.0, 1.0, 79},
                                         {2.0, 1.5, 81},
                                         {3.5, 0.5, 79},
                                         {4.0, 1.0, 76},
                                         {5.0, 1.0, 72},
                                         {6.0, 2.0, 69},
                                         {8.0, 1.0, 72},
                                         {9.0, 1.0, 74},
                                         {10.0, 1.0, 76},
                                         {11.0, 1.0, 79},
                                         {12.0, 1.5, 74},
                                         {13.5, 0.5, 76},
                                         {14.0, 1.75, 74}}};
  Voice bell;
  bell.partials = {1.0f, 0.25f, 0.1f, 0.04f};
  bell.envelope = {0.012, 0.35, 0.3, 0.22};
  for (const Step& step : MELODY) {
    mixer.Note(bell, MidiToHz(step.note), 0.3, static_cast<std::size_t>(step.beat * beat),
               static_cast<std::size_t>(step.beats * beat));
  }
  return mixer.Finish(MENU_MUSIC_CLIP, MUSIC_PEAK);
}

host::SoundClip GameMusic(const SineTable& sine) {
  const std::size_t beat =
      static_cast<std::size_t>(BarSamples(GAME_MUSIC_METER)) / GAME_MUSIC_METER.beatsPerBar;
  const std::size_t sixteenth = beat / 4;
  const std::size_t bar = beat * GAME_MUSIC_METER.beatsPerBar;
  Mixer mixer(sine, LoopLength(GAME_MUSIC_METER));

  // A minor, F, C, G, arpeggiated in sixteenths over a bass in eighths and a soft thump.
  const std::array<Chord, 4> chords{
      {{{57, 60, 64}, 33}, {{53, 57, 60}, 29}, {{48, 52, 55}, 36}, {{55, 59, 62}, 31}}};
  constexpr std::array<int, 16> ARPEGGIO{0, 1, 2, 3, 2, 1, 2, 3, 0, 1, 2, 3, 4, 3, 2, 1};
  Voice pluck;
  pluck.partials = {1.0f, 0.45f, 0.2f, 0.1f, 0.05f};
  pluck.envelope = {0.002, 0.09, 0.0, 0.02};
  Voice bass;
  bass.partials = {1.0f, 0.35f, 0.1f};
  bass.envelope = {0.005, 0.15, 0.5, 0.05};
  Voice thump;
  thump.envelope = {0.002, 0.05, 0.0, 0.03};
  thump.glide = 45.0 / 140.0;
  const std::size_t pluckLength = sixteenth * 5 / 3;
  for (std::size_t b = 0; b < chords.size(); ++b) {
    const Chord& chord = chords[b];
    // Root, third, fifth, octave and the third above it.
    const std::array<int, 5> tones{chord.notes[0] + 12, chord.notes[1] + 12, chord.notes[2] + 12,
                                   chord.notes[0] + 24, chord.notes[1] + 24};
    for (std::size_t s = 0; s < ARPEGGIO.size(); ++s) {
      // Off-beat sixteenths a little softer, so the pulse is felt.
      const double accent = s % 2 == 0 ? 0.2 : 0.15;
      mixer.Note(pluck, MidiToHz(tones[ARPEGGIO[s]]), accent, b * bar + s * sixteenth, pluckLength);
    }
    for (std::size_t e = 0; e < 8; ++e) {
      const int note = chord.bass + (e % 2 == 0 ? 0 : 12);
      mixer.Note(bass, MidiToHz(note), 0.28, b * bar + e * (beat / 2), beat / 2 - beat / 16);
    }
    for (std::size_t q = 0; q < 4; ++q) {
      mixer.Note(thump, 140.0, 0.35, b * bar + q * beat, beat / 3);
    }
  }
  return mixer.Finish(GAME_MUSIC_CLIP, MUSIC_PEAK);
}

// A short bright tick for buttons.
host::SoundClip Click(const SineTable& sine) {
  Mixer mixer(sine, EffectLength(CLICK_SECONDS));
  Voice tick;
  tick.partials = {1.0f, 0.2f};
  tick.envelope = {0.001, 0.012, 0.0, 0.01};
  tick.glide = 1400.0 / 2200.0;
  mixer.NoteSeconds(tick, 2200.0, 1.0, 0.0, CLICK_SECONDS);
  return mixer.Finish(CLICK_CLIP, 0.5);
}

// A soft falling bloop for the spinning menu shapes.
host::SoundClip MenuTap(const SineTable& sine) {
  Mixer mixer(sine, EffectLength(MENU_TAP_SECONDS));
  Voice pop;
  pop.partials = {1.0f, 0.15f};
  pop.envelope = {0.003, 0.03, 0.0, 0.02};
  pop.glide = 0.5;
  mixer.NoteSeconds(pop, 700.0, 1.0, 0.0, MENU_TAP_SECONDS);
  return mixer.Finish(MENU_TAP_CLIP, 0.55);
}

// Two bell notes a fifth apart, the higher one following closely.
host::SoundClip Correct(const SineTable& sine) {
  Mixer mixer(sine, EffectLength(CORRECT_SECONDS));
  Voice chime;
  chime.partials = {1.0f, 0.3f, 0.12f, 0.05f};
  chime.envelope = {0.003, 0.1, 0.15, 0.05};
  mixer.NoteSeconds(chime, MidiToHz(84), 0.8, 0.0, CORRECT_SECONDS);
  mixer.NoteSeconds(chime, MidiToHz(91), 1.0, 0.08, 0.17);
  return mixer.Finish(CORRECT_CLIP, 0.6);
}

// A low buzz sliding down; only odd partials falling off fast, so it stays soft.
host::SoundClip Incorrect(const SineTable& sine) {
  Mixer mixer(sine, EffectLength(INCORRECT_SECONDS));
  Voice buzz;
  buzz.partials = {1.0f, 0.0f, 0.25f, 0.0f, 0.09f, 0.0f, 0.04f};
  buzz.envelope = {0.005, 0.15, 0.6, 0.06};
  buzz.detune = 0.003;
  buzz.glide = 130.0 / 220.0;
  mixer.NoteSeconds(buzz, 220.0, 1.0, 0.0, INCORRECT_SECONDS);
  return mixer.Finish(INCORRECT_CLIP, 0.5);
}

}  // namespace

void RegisterSounds(host::SoundLibrary& sounds) {
  // Only the lengths are needed now. The samples are made when a clip is first played, or
  // ahead on a worker where the host has one; a run without sound never makes them. Each
  // maker has a table of its own, so that makers may run side by side.
  const auto define = [&](const char* name, std::size_t length,
                          host::SoundClip (*make)(const SineTable&)) {
    sounds.Define({name, SAMPLE_RATE, length, [make] { return make(SineTable()).samples; }});
  };
  define(MENU_MUSIC_CLIP, LoopLength(MENU_MUSIC_METER), MenuMusic);
  define(GAME_MUSIC_CLIP, LoopLength(GAME_MUSIC_METER), GameMusic);
  define(CLICK_CLIP, EffectLength(CLICK_SECONDS), Click);
  define(MENU_TAP_CLIP, EffectLength(MENU_TAP_SECONDS), MenuTap);
  define(CORRECT_CLIP, EffectLength(CORRECT_SECONDS), Correct);
  define(INCORRECT_CLIP, EffectLength(INCORRECT_SECONDS), Incorrect);
}

}  // namespace content
