/*
 * Cuts the insets off the backend's current screen size, holding width and height at zero when the
 * insets exceed it.
 */
#include "engine/ApplicationState.h"

#include <algorithm>

namespace engine {

host::Rect ApplicationState::SafeArea() const {
  const host::Vec2 screen = backend_.ScreenSize();
  return {insets_.left, insets_.bottom, std::max(0.0f, screen.x - insets_.left - insets_.right),
          std::max(0.0f, screen.y - insets_.top - insets_.bottom)};
}

}  // namespace engine
