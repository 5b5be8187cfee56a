#pragma once
#include "host/Host.h"

namespace game {

/// Turns its object steadily about the object's own axes, at the same speed whatever the
/// frame rate.
class Spinning final : public host::SceneBehaviour {
 public:
  /// Degrees per second about the object's own x, y and z axes; set by the scene.
  host::Vec3 speedRot;

  void onFrame() override;
};

}  // namespace game
