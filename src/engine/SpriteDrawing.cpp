/*
 * Projects sprites from world units through the camera into renderer pixels, flipping y on the way
 * because the camera's screen has y up. PrepareObjectSprite works out the same size as the flat
 * path of DrawObjectSprites, so the two must change together for a picture made ahead to fit the
 * later draw.
 */
#include "engine/SpriteDrawing.h"

#include <cmath>

#include "engine/Angles.h"

namespace engine {

void DrawObjectSprites(Renderer& renderer, const std::vector<const SceneObject*>& objects,
                       const OrthoCamera& camera, host::Vec2 screen) {
  const float ppu = camera.PixelsPerUnit();
  std::vector<Vertex> quad(6);
  for (const SceneObject* object : objects) {
    const ObjectSpriteDrawer* drawer = object->Drawer();
    // Each object must have a drawer with a sprite, as those from SceneWorld::DrawList do.
    const host::Vec2 size = drawer->GetSprite()->WorldSize();
    const host::Vec3 scale = object->Transform().GetLocalScale();
    const float hx = size.x * 0.5f * scale.x, hy = size.y * 0.5f * scale.y;
    const Rotation rotation = object->Transform().CurrentRotation();
    const host::Vec3 centre = object->Transform().GetPosition();
    const host::Color tint = drawer->GetColor();
    // With the quaternion's x and y near zero the turn is about z alone, so the sprite stays a
    // flat rectangle.
    if (std::fabs(rotation.x) < 1e-6f && std::fabs(rotation.y) < 1e-6f) {
      const host::Vec3 s = camera.WorldToScreen(centre);
      const float w = 2.0f * hx * ppu, h = 2.0f * hy * ppu;
      // For a pure z turn the quaternion holds the sine and cosine of half the angle: z and w both
      // 0.7071 give 2 * 45 = 90 degrees. The renderer counts clockwise, hence the minus sign
      // below.
      const float counterClockwise =
          2.0f * std::atan2(rotation.z, rotation.w) * DEGREES_PER_RADIAN<float>;
      renderer.DrawSprite(drawer->GetSprite(), {s.x - w * 0.5f, screen.y - s.y - h * 0.5f, w, h},
                          -counterClockwise, tint);
      continue;
    }
    // Turns a corner given relative to the sprite's centre, moves it into the world and projects
    // it; u and v run from the picture's upper left.
    auto corner = [&](float lx, float ly, float u, float v) {
      const host::Vec3 r = rotation.Apply({lx, ly, 0});
      const host::Vec3 s = camera.WorldToScreen({centre.x + r.x, centre.y + r.y, centre.z + r.z});
      return Vertex{s.x, screen.y - s.y, u, v, tint};
    };
    const Vertex tl = corner(-hx, hy, 0, 0), tr = corner(hx, hy, 1, 0);
    const Vertex br = corner(hx, -hy, 1, 1), bl = corner(-hx, -hy, 0, 1);
    quad = {tl, tr, br, tl, br, bl};
    renderer.DrawTriangles(drawer->GetSprite(), quad);
  }
}

bool PrepareObjectSprite(Renderer& renderer, const host::Sprite* sprite, host::Vec2 scale,
                         host::Color tint, bool turned, const OrthoCamera& camera) {
  const float ppu = camera.PixelsPerUnit();
  const host::Vec2 size = sprite->WorldSize();
  // Only the size, the tint and whether it is turned choose the picture, not where or how far.
  constexpr float SOME_TURN = 45.0f;
  return renderer.PrepareSprite(sprite,
                                {0.0f, 0.0f, size.x * scale.x * ppu, size.y * scale.y * ppu},
                                turned ? SOME_TURN : 0.0f, tint);
}

}  // namespace engine
