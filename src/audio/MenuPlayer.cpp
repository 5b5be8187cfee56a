/*
 * Registers one menu player for the run and sets its volume from the stored menu preference when
 * it begins.
 */
#include "audio/MenuPlayer.h"

#include "audio/PersistentPlayer.h"
#include "core/PreferenceKeys.h"

namespace game {

MenuPlayer::~MenuPlayer() {
  // A late copy being destroyed must leave the registered player in place.
  if (menuPlayer == this) menuPlayer = nullptr;
}

host::SoundSource& MenuPlayer::Sound() const {
  return PlayerSound(*this);
}

void MenuPlayer::onCreate() {
  KeepOneInstance(*this, menuPlayer);
}

void MenuPlayer::onBegin() {
  Sound().SetVolume(GetHost().GetPrefs().GetFloat(core::PreferenceKeys::MENU_VOLUME, 0.0f));
}

}  // namespace game
