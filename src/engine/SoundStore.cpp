/*
 * Passes each sound clip on to the audio device and notes its length in seconds by name, which is
 * what Has looks up.
 */
#include "engine/SoundStore.h"

#include <utility>

namespace engine {

void SoundStore::Register(const host::SoundClip& clip) {
  // A rate of zero or less gives length 0 instead of a division by zero.
  const double seconds =
      clip.sampleRate > 0 ? static_cast<double>(clip.samples.size()) / clip.sampleRate : 0.0;
  durations_[clip.name] = seconds;
  audio_.RegisterClip(clip);
}

void SoundStore::Define(host::ClipDef def) {
  // Noted before `def` is moved from below.
  durations_[def.name] =
      def.sampleRate > 0 ? static_cast<double>(def.sampleCount) / def.sampleRate : 0.0;
  audio_.DefineClip(std::move(def));
}

}  // namespace engine
