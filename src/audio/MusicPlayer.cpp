/*
 * Keeps one game music player registered across scene loads and gives it the stored game volume
 * when it begins.
 */
#include "audio/MusicPlayer.h"

#include "audio/PersistentPlayer.h"
#include "core/PreferenceKeys.h"

namespace game {

MusicPlayer::~MusicPlayer() {
  // Only the registered player empties the slot; a discarded copy leaves it alone.
  if (musicPlayer == this) musicPlayer = nullptr;
}

host::SoundSource& MusicPlayer::Sound() const {
  return PlayerSound(*this);
}

void MusicPlayer::onCreate() {
  KeepOneInstance(*this, musicPlayer);
}

void MusicPlayer::onBegin() {
  Sound().SetVolume(GetHost().GetPrefs().GetFloat(core::PreferenceKeys::GAME_VOLUME, 0.0f));
}

}  // namespace game
