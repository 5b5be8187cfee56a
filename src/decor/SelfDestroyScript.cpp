/*
 * Hands the delay to the world's Destroy, so no countdown runs here.
 */
#include "decor/SelfDestroyScript.h"

namespace game {

void SelfDestroyScript::onBegin() {
  GetHost().GetWorld().Destroy(GetGameObject(), LIFETIME_SECONDS);
}

}  // namespace game
