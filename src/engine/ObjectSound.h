#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <utility>

#include "engine/Backend.h"
#include "host/GameObject.h"
#include "host/Sound.h"

namespace engine {

/// The voices of the audio device that the run's sound sources drive: each source gets one of
/// its own for its lifetime, and an id is never handed out twice.
class SoundVoices final {
 public:
  /// Hears every play, stop, pause and resume of a source with a name to report it by.
  using Reporter = std::function<void(const std::string& source, const char* op)>;

  /// `audio` outlives this.
  SoundVoices(AudioDevice& audio, Reporter report) : audio_(audio), report_(std::move(report)) {}

  /// A fresh voice for a new source.
  int Acquire() {
    ++live_;
    return next_++;
  }
  /// Called as a source is destroyed: the device lets go of its voice.
  void Release(int voice) {
    audio_.FreeVoice(voice);
    --live_;
  }
  /// Voices handed out whose source still exists.
  std::size_t LiveCount() const { return live_; }
  AudioDevice& Audio() { return audio_; }
  void Report(const std::string& source, const char* op) const {
    if (report_) report_(source, op);
  }

 private:
  AudioDevice& audio_;
  Reporter report_;
  int next_ = 1;
  std::size_t live_ = 0;
};

/// A sound source: keeps its own state and drives one voice of the audio device.
class ObjectSound final : public host::SoundSource {
 public:
  ObjectSound(SoundVoices& voices, const host::SoundDef& def);
  ~ObjectSound() override;

  void SetVolume(float volume) override;
  float GetVolume() const override { return volume_; }
  void Play() override;
  void Stop() override;
  void Pause() override;
  void Resume() override;
  bool IsPlaying() const override;
  void SetLoop(bool loop) override { loop_ = loop; }
  bool IsLooping() const override { return loop_; }
  void SetClip(const std::string& clipName) override { clip_ = clipName; }

 private:
  void Report(const char* op);

  SoundVoices& voices_;
  int voice_;
  std::string clip_;
  std::string reportAs_;
  float volume_;
  bool loop_;
  bool started_ = false;
  bool paused_ = false;
};

}  // namespace engine
