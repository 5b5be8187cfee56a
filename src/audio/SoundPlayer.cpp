/*
 * Keeps one click player registered across scene loads and gives it the stored sound volume when
 * it begins.
 */
#include "audio/SoundPlayer.h"

#include "audio/PersistentPlayer.h"
#include "core/PreferenceKeys.h"

namespace game {

SoundPlayer::~SoundPlayer() {
  // Without this check, a discarded copy would unregister the player still in use.
  if (soundPlayer == this) soundPlayer = nullptr;
}

host::SoundSource& SoundPlayer::Sound() const {
  return PlayerSound(*this);
}

void SoundPlayer::onCreate() {
  KeepOneInstance(*this, soundPlayer);
}

void SoundPlayer::onBegin() {
  Sound().SetVolume(GetHost().GetPrefs().GetFloat(core::PreferenceKeys::SOUND_VOLUME, 0.0f));
}

}  // namespace game
