#pragma once
#include "host/Host.h"

namespace game {

/// Removes its object, with everything on it, three seconds after the object's first frame:
/// for hints and sparkles that should come and go on their own.
class SelfDestroyScript final : public host::SceneBehaviour {
 public:
  /// Seconds the object lives from its first frame.
  static constexpr float LIFETIME_SECONDS = 3.0f;

  void onBegin() override;
};

}  // namespace game
