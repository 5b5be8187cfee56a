#pragma once
#include "host/Host.h"

namespace game {

/// Plays the common click of buttons and switches on every screen.
/// One instance lives for the whole run: copies that later scene loads bring along remove
/// themselves, so the registered player's sound goes on undisturbed.
class SoundPlayer final : public host::SceneBehaviour {
 public:
  ~SoundPlayer() override;

  /// The registered player, or nullptr before the first one has been created.
  static SoundPlayer* Instance() { return soundPlayer; }

  /// The player's sound source; legal from onCreate on.
  host::SoundSource& Sound() const;

  void onCreate() override;
  void onBegin() override;

 private:
  static inline SoundPlayer* soundPlayer = nullptr;
};

}  // namespace game
