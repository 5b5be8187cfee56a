/*
 * Simulates playback by arithmetic on the injected clock: a clip's length is worked out when it is
 * registered, and whether a voice still sounds is computed when asked. Play, Stop, Pause, Resume
 * and SetSuspended end in Settle, which keeps the still time that Elapsed subtracts.
 */
#include "backends/headless/SilentAudio.h"

namespace backends {

void SilentAudio::RegisterClip(const host::SoundClip& clip) {
  durations_[clip.name] =
      clip.sampleRate > 0 ? static_cast<double>(clip.samples.size()) / clip.sampleRate : 0.0;
}

void SilentAudio::Play(int voice, const std::string& clip, float volume, bool loop) {
  Voice& v = voices_[voice];
  const auto known = durations_.find(clip);
  // The length is copied into the voice, so registering the clip again affects later plays, not
  // this one.
  v.duration = known == durations_.end() ? -1.0 : known->second;
  v.state = VoiceState{clip, volume, loop, now_(), false, true};
  v.still = false;
  v.stillTotal = 0.0;
  // During a suspension this opens a still stretch at once, so the clip makes no progress until it
  // is lifted.
  Settle(v);
}

void SilentAudio::Stop(int voice) {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return;
  it->second.state.playing = false;
  it->second.state.paused = false;
  Settle(it->second);
}

void SilentAudio::Pause(int voice) {
  auto it = voices_.find(voice);
  if (it == voices_.end() || !it->second.state.playing || it->second.state.paused) return;
  it->second.state.paused = true;
  Settle(it->second);
}

void SilentAudio::Resume(int voice) {
  auto it = voices_.find(voice);
  if (it == voices_.end() || !it->second.state.paused) return;
  it->second.state.paused = false;
  Settle(it->second);
}

void SilentAudio::SetSuspended(bool suspended) {
  suspended_ = suspended;
  for (auto& [id, voice] : voices_) Settle(voice);
}

void SilentAudio::Settle(Voice& voice) {
  const bool still = voice.state.playing && (voice.state.paused || suspended_);
  // Pausing a voice already held by a suspension changes nothing here, so stillSince keeps the
  // earlier time.
  if (still == voice.still) return;
  if (still) {
    voice.stillSince = now_();
  } else {
    voice.stillTotal += now_() - voice.stillSince;
  }
  voice.still = still;
}

void SilentAudio::SetVolume(int voice, float volume) {
  voices_[voice].state.volume = volume;
}

// Played at 10, paused at 12 and resumed at 15, a voice has at time 16 elapsed 16 - 10 - 3 = 3
// seconds; at time 14 it stood at 12 - 10 = 2.
double SilentAudio::Elapsed(const Voice& voice) const {
  const double until = voice.still ? voice.stillSince : now_();
  return until - voice.state.startedAt - voice.stillTotal;
}

bool SilentAudio::IsSounding(int voice) {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return false;
  const Voice& v = it->second;
  if (!v.state.playing || v.duration < 0.0) return false;
  if (v.state.loop) return v.duration > 0.0;
  return Elapsed(v) < v.duration;
}

void SilentAudio::FreeVoice(int voice) {
  voices_.erase(voice);
}

std::optional<SilentAudio::VoiceState> SilentAudio::FindVoice(int voice) const {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return std::nullopt;
  return it->second.state;
}

}  // namespace backends
