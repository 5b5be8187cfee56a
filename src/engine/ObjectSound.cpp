/*
 * Drives one device voice, held from construction to destruction, from state kept in the object.
 * Clip and loop changes reach the device only with the next Play, while a volume change is passed
 * on at once.
 */
#include "engine/ObjectSound.h"

namespace engine {

ObjectSound::ObjectSound(SoundVoices& voices, const host::SoundDef& def)
    : voices_(voices),
      voice_(voices.Acquire()),
      clip_(def.clip),
      reportAs_(def.reportAs),
      volume_(def.volume),
      loop_(def.loop) {}

ObjectSound::~ObjectSound() {
  voices_.Release(voice_);
}

void ObjectSound::SetVolume(float volume) {
  volume_ = volume;
  voices_.Audio().SetVolume(voice_, volume);
}

void ObjectSound::Play() {
  voices_.Audio().Play(voice_, clip_, volume_, loop_);
  started_ = true;
  paused_ = false;
  Report("play");
}

void ObjectSound::Stop() {
  voices_.Audio().Stop(voice_);
  started_ = false;
  paused_ = false;
  Report("stop");
}

// Repeated calls reach the device once, but each call is still reported.
void ObjectSound::Pause() {
  if (started_ && !paused_) {
    voices_.Audio().Pause(voice_);
    paused_ = true;
  }
  Report("pause");
}

void ObjectSound::Resume() {
  if (started_ && paused_) {
    voices_.Audio().Resume(voice_);
    paused_ = false;
  }
  Report("resume");
}

bool ObjectSound::IsPlaying() const {
  // The flags alone are not enough: started_ stays true when a clip ends by itself, so the device
  // is asked too.
  return started_ && !paused_ && voices_.Audio().IsSounding(voice_);
}

void ObjectSound::Report(const char* op) {
  if (!reportAs_.empty()) voices_.Report(reportAs_, op);
}

}  // namespace engine
