#pragma once
#include <string_view>

#include "core/PreferenceKeys.h"
#include "host/Host.h"

namespace game {

/// The keep-one-instance rule of the persistent players. `slot` is the player class's
/// registered instance. Returns false when `self` is a late copy (one that a reloaded scene
/// brought along) and has asked to be destroyed; otherwise registers `self` in `slot` and keeps
/// its object across scene loads.
bool KeepOneInstance(host::SceneBehaviour& self, host::SceneBehaviour*& slot);

/// A player whose sound runs on from one screen to the next. One instance lives for the whole
/// run: copies that later scene loads bring along remove themselves, so the registered
/// player's sound goes on undisturbed. `Role` is the player class itself, which names the
/// preference its volume is read from when it begins.
template <class Role>
class PersistentPlayer : public host::SceneBehaviour {
 public:
  ~PersistentPlayer() override {
    if (instance == this) instance = nullptr;
  }

  /// The registered player, or nullptr before the first one has been created.
  static Role* Instance() { return static_cast<Role*>(instance); }

  /// The player's sound source, the first one on its object; legal from onCreate on.
  host::SoundSource& Sound() const { return *GetGameObject().GetSound(0); }

  void onCreate() override { KeepOneInstance(*this, instance); }
  void onBegin() override {
    Sound().SetVolume(GetHost().GetPrefs().GetFloat(Role::VOLUME_KEY, 0.0f));
  }

 private:
  static inline host::SceneBehaviour* instance = nullptr;
};

/// Plays the menu music across the menu screens.
class MenuPlayer final : public PersistentPlayer<MenuPlayer> {
 public:
  static constexpr std::string_view VOLUME_KEY = core::PreferenceKeys::MENU_VOLUME;
};

/// Plays the game music from the instructions through the game to the game-over screen.
class MusicPlayer final : public PersistentPlayer<MusicPlayer> {
 public:
  static constexpr std::string_view VOLUME_KEY = core::PreferenceKeys::GAME_VOLUME;
};

/// Plays the common click of buttons and switches on every screen.
class SoundPlayer final : public PersistentPlayer<SoundPlayer> {
 public:
  static constexpr std::string_view VOLUME_KEY = core::PreferenceKeys::SOUND_VOLUME;

  /// Plays the click on the registered player; nothing before one exists (a scene started on
  /// its own, as tests and tools do, has none).
  static void PlayClick() {
    if (SoundPlayer* player = Instance()) player->Sound().Play();
  }
};

}  // namespace game
