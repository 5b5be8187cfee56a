#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace host {

/// A sound known by name: mono 16-bit samples.
struct SoundClip {
  std::string name;
  int sampleRate = 44100;
  std::vector<std::int16_t> samples;
};

/// A clip known by its length before it is made: the host calls `make` only when the samples
/// are first needed, so a run that makes no sound (headless) never synthesises it.
struct ClipDef {
  std::string name;
  int sampleRate = 44100;
  std::size_t sampleCount = 0;  ///< Samples `make` returns; the clip lasts this / sampleRate s.
  /// Makes the samples. At most once per registration, on the main thread or on a worker of
  /// the host's, so it must share nothing unguarded with other code.
  std::function<std::vector<std::int16_t>()> make;
};

/// One sound source on an object. State changes take effect at once, also headless, where
/// the host keeps the same state without making a sound.
class SoundSource {
 public:
  virtual ~SoundSource() = default;

  /// 0 silent to 1 full; values outside are passed on as they are and clamped by the mixer.
  virtual void SetVolume(float volume) = 0;
  virtual float GetVolume() const = 0;

  /// Starts the clip from its beginning (also when it was playing or paused).
  virtual void Play() = 0;
  /// Stops and rewinds; a stopped source is not playing.
  virtual void Stop() = 0;
  /// Holds the clip where it is; a paused source is not playing.
  virtual void Pause() = 0;
  /// Goes on from where Pause held it; does nothing unless paused.
  virtual void Resume() = 0;
  /// True while the clip sounds: played, not paused, stopped or finished.
  virtual bool IsPlaying() const = 0;

  virtual void SetLoop(bool loop) = 0;
  virtual bool IsLooping() const = 0;

  /// The clip this source plays, by name; an unknown name leaves it silent.
  virtual void SetClip(const std::string& clipName) = 0;
};

/// The named sound clips of the run.
class SoundLibrary {
 public:
  virtual ~SoundLibrary() = default;
  /// Registers a clip under its name, replacing one of the same name.
  virtual void Register(const SoundClip& clip) = 0;
  /// Defines a clip by its length and the way to make it, under the same rules as
  /// Register; its duration counts at once. This default makes it at once.
  virtual void Define(ClipDef def) { Register({def.name, def.sampleRate, def.make()}); }
};

}  // namespace host
