#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "backends/headless/SilentAudio.h"
#include "engine/Backend.h"

struct Mix_Chunk;

namespace backends {

/// Sound through SDL2_mixer, one mixer channel per engine voice. Without a sound card it
/// retries on SDL's dummy driver, and failing that runs silent on the real clock: the game
/// never stops for want of audio. Main thread only.
class MixerAudio final : public engine::AudioDevice {
 public:
  /// How the device ended up making sound.
  enum class Mode { Device, Dummy, Silent };

  /// Starts SDL's audio subsystem and opens the mixer; never fails (see Mode).
  static std::unique_ptr<MixerAudio> Create();

  ~MixerAudio() override;
  MixerAudio(const MixerAudio&) = delete;
  MixerAudio& operator=(const MixerAudio&) = delete;

  void RegisterClip(const host::SoundClip& clip) override;
  void Play(int voice, const std::string& clip, float volume, bool loop) override;
  void Stop(int voice) override;
  void Pause(int voice) override;
  void Resume(int voice) override;
  void SetVolume(int voice, float volume) override;
  /// True while the voice's channel plays, also while paused.
  bool IsSounding(int voice) override;
  void SetSuspended(bool suspended) override;

  Mode GetMode() const { return mode_; }
  /// One line for the log: the driver and format in use, or why the game is silent.
  std::string Describe() const { return description_; }

 private:
  struct Clip {
    std::vector<std::uint8_t> pcm;  ///< In the device's format; the chunk points into it.
    Mix_Chunk* chunk = nullptr;
  };

  MixerAudio() = default;
  bool Open(std::string& error);
  /// The mixer channel of `voice`, allocating one on first use; -1 when it cannot.
  int ChannelFor(int voice);
  int FindChannel(int voice) const;

  Mode mode_ = Mode::Silent;
  std::string description_;
  bool ownsSubsystem_ = false;
  int deviceFrequency_ = 0;
  std::uint16_t deviceFormat_ = 0;
  int deviceChannels_ = 0;
  std::unordered_map<std::string, std::unique_ptr<Clip>> clips_;
  std::unordered_map<int, int> channels_;
  /// Voices the game paused; a suspension's end must leave them paused.
  std::unordered_set<int> paused_;
  bool suspended_ = false;
  std::unique_ptr<SilentAudio> silent_;
};

}  // namespace backends
