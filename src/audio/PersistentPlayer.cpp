#include "audio/PersistentPlayer.h"

namespace game {

bool KeepOneInstance(host::SceneBehaviour& self, host::SceneBehaviour*& slot) {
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

}  // namespace game
