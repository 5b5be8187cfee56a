/*
 * Formats the drawn bounds of the object's transform to two decimals and writes them as one log
 * line when the object begins.
 */
#include "decor/PlaneScript.h"

#include <cstdio>
#include <string>

namespace game {

void PlaneScript::onBegin() {
  const host::Vec3 size = GetGameObject().GetTransform().GetDrawnBounds().size;
  char text[96];
  std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)", static_cast<double>(size.x),
                static_cast<double>(size.y), static_cast<double>(size.z));
  GetHost().GetLog().Write(std::string("Plane size: ") + text);
}

}  // namespace game
