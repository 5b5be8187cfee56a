#pragma once
#include "host/Host.h"

namespace game {

/// Plays the game music from the instructions through the game to the game-over screen.
/// One instance lives for the whole run: copies that later scene loads bring along remove
/// themselves, so the registered player's sound goes on undisturbed.
class MusicPlayer final : public host::SceneBehaviour {
 public:
  ~MusicPlayer() override;

  /// The registered player, or nullptr before the first one has been created.
  static MusicPlayer* Instance() { return musicPlayer; }

  /// The player's sound source; legal from onCreate on.
  host::SoundSource& Sound() const;

  void onCreate() override;
  void onBegin() override;

 private:
  static inline MusicPlayer* musicPlayer = nullptr;
};

}  // namespace game
