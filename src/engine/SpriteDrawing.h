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

/// Makes a share of the picture that DrawObjectSprites would draw an object from, were it to
/// show `sprite` at local scale `scale` with `tint`, turned in the screen's plane or not; true
/// once it is made, or when there is nothing to make.
bool PrepareObjectSprite(Renderer& renderer, const host::Sprite* sprite, host::Vec2 scale,
                         host::Color tint, bool turned, const OrthoCamera& camera);

}  // namespace engine
