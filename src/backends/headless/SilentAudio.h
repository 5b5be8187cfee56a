#pragma once
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>

#include "engine/Backend.h"

namespace backends {

/// An audio device that makes no sound but keeps every voice's state on a given clock, so a
/// headless run hears clips start, pause and end exactly when a real run would.
class SilentAudio final : public engine::AudioDevice {
 public:
  /// What one voice was last asked to do.
  struct VoiceState {
    std::string clip;
    float volume = 1.0f;
    bool loop = false;
    double startedAt = 0.0;  ///< Clock seconds of the last Play.
    bool paused = false;
    bool playing = false;  ///< Played and not stopped since (it may have run out).
  };

  /// `now` gives the current time in seconds (a virtual or real clock); it must stay callable
  /// for the device's lifetime and never run backwards.
  explicit SilentAudio(std::function<double()> now) : now_(std::move(now)) {}

  void RegisterClip(const host::SoundClip& clip) override;
  void Play(int voice, const std::string& clip, float volume, bool loop) override;
  void Stop(int voice) override;
  void Pause(int voice) override;
  void Resume(int voice) override;
  void SetVolume(int voice, float volume) override;
  /// True after Play until Stop; a non-looping clip also ends once its duration has passed on
  /// the clock, paused stretches not counted. An unknown clip never sounds.
  bool IsSounding(int voice) override;
  /// Drops the voice's state; a freed voice reads as never used.
  void FreeVoice(int voice) override;
  /// Suspended time counts for no voice, as if each one were paused meanwhile.
  void SetSuspended(bool suspended) override;
  bool IsSuspended() const { return suspended_; }

  /// The voice's state, or nothing for a voice never used.
  std::optional<VoiceState> FindVoice(int voice) const;
  /// Voices whose state is kept: those used and not freed since.
  std::size_t KeptVoiceCount() const { return voices_.size(); }

 private:
  struct Voice {
    VoiceState state;
    double duration = 0.0;    ///< Seconds of the clip played; negative when unknown.
    bool still = false;       ///< Paused by the game or held by a suspension.
    double stillSince = 0.0;  ///< Clock seconds when the current still stretch began.
    double stillTotal = 0.0;  ///< Seconds spent still since Play, current stretch excluded.
  };

  double Elapsed(const Voice& voice) const;
  /// Starts or ends the voice's still stretch after a change of its own or of the suspension.
  void Settle(Voice& voice);

  std::function<double()> now_;
  std::unordered_map<std::string, double> durations_;
  std::unordered_map<int, Voice> voices_;
  bool suspended_ = false;
};

}  // namespace backends
