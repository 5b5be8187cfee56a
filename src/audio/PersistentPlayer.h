#pragma once
#include <string_view>

#include "host/Host.h"

namespace game {

/// The keep-one-instance rule that the three persistent players share. `slot` is the
/// player class's registered instance. Returns false when `self` is a late copy (one that a
/// reloaded scene brought along) and has asked to be destroyed.
template <class Player>
bool KeepOneInstance(Player& self, Player*& slot) {
  host::World& world = self.GetHost().GetWorld();
  // An instance registered by another host (a test process may run several, one after
  // another) is no instance of this run's.
  if (slot != nullptr && slot != &self && &slot->GetHost() == &self.GetHost() &&
      world.Exists(slot->GetGameObject().Id())) {
    world.Destroy(self.GetGameObject());
    return false;
  }
  slot = &self;
  world.DontDestroyOnLoad(self.GetGameObject());
  return true;
}

/// The sound source on a player's object: the first one it carries.
inline host::SoundSource& PlayerSound(const host::SceneBehaviour& player) {
  return *player.GetGameObject().GetSound(0);
}

}  // namespace game
