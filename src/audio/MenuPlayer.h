#pragma once
#include "host/Host.h"

namespace game {

/// Plays the menu music across the menu screens.
/// One instance lives for the whole run: copies that later scene loads bring along remove
/// themselves, so the registered player's sound goes on undisturbed.
class MenuPlayer final : public host::SceneBehaviour {
 public:
  ~MenuPlayer() override;

  /// The registered player, or nullptr before the first one has been created.
  static MenuPlayer* Instance() { return menuPlayer; }

  /// The player's sound source; legal from onCreate on.
  host::SoundSource& Sound() const;

  void onCreate() override;
  void onBegin() override;

 private:
  static inline MenuPlayer* menuPlayer = nullptr;
};

}  // namespace game
