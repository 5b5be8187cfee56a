#pragma once
#include "host/Host.h"

namespace game {

/// Reports the drawn size of a backdrop plane to the debug log when it begins, which is how a
/// scene author checks that the backdrop covers what it should.
class PlaneScript final : public host::SceneBehaviour {
 public:
  void onBegin() override;
};

}  // namespace game
