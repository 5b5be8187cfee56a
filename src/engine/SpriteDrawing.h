#pragma once
#include <vector>

#include "engine/Backend.h"
#include "engine/OrthoCamera.h"
#include "engine/SceneObject.h"

namespace engine {

/// Draws the objects' sprites in the order given, each at its transform through `camera`, on a
/// screen of `screen` pixels. An object turned in the screen's plane only is one turned blit; a
/// turn about x or y draws its projected corners as two triangles.
void DrawObjectSprites(Renderer& renderer, const std::vector<const SceneObject*>& objects,
                       const OrthoCamera& camera, host::Vec2 screen);

}  // namespace engine
