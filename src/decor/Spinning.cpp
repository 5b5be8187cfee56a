/*
 * Scales degrees per second by the frame's seconds: 90 over 0.5 gives 45.
 */
#include "decor/Spinning.h"

namespace game {

void Spinning::onFrame() {
  const float dt = GetHost().GetTime().DeltaTime();
  GetGameObject().GetTransform().Rotate({speedRot.x * dt, speedRot.y * dt, speedRot.z * dt});
}

}  // namespace game
