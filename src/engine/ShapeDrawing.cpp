/*
 * Turns plain shapes into triangles, in pixels with y down. The Add functions append to the
 * caller's list and draw nothing, while the Fill functions build such a list and hand it to the
 * renderer at once without a sprite. A rounded rectangle is put together from several Fill calls,
 * so it costs several renderer calls.
 */
#include "engine/ShapeDrawing.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine::draw {

bool Contains(const host::Rect& rect, host::Vec2 point) {
  return point.x >= rect.x && point.x < rect.x + rect.width && point.y >= rect.y &&
         point.y < rect.y + rect.height;
}

// The rectangle's top edge becomes its y: on a screen 800 high, y 100 with height 50 gives 800 -
// 150 = 650. Applying it twice gives back the original.
host::Rect ToYDown(const host::Rect& rectYUp, float screenHeight) {
  return {rectYUp.x, screenHeight - (rectYUp.y + rectYUp.height), rectYUp.width, rectYUp.height};
}

void AddTriangle(std::vector<Vertex>& out, host::Vec2 a, host::Vec2 b, host::Vec2 c,
                 host::Color color) {
  out.push_back({a.x, a.y, 0.0f, 0.0f, color});
  out.push_back({b.x, b.y, 0.0f, 0.0f, color});
  out.push_back({c.x, c.y, 0.0f, 0.0f, color});
}

void AddRect(std::vector<Vertex>& out, const host::Rect& rect, host::Color top,
             host::Color bottom) {
  const float left = rect.x;
  const float right = rect.x + rect.width;
  const float upper = rect.y;
  const float lower = rect.y + rect.height;
  // The two triangles share the diagonal from upper left to lower right. Colour belongs to the
  // corner, so both halves shade alike across that seam.
  out.push_back({left, upper, 0.0f, 0.0f, top});
  out.push_back({right, upper, 0.0f, 0.0f, top});
  out.push_back({right, lower, 0.0f, 0.0f, bottom});
  out.push_back({left, upper, 0.0f, 0.0f, top});
  out.push_back({right, lower, 0.0f, 0.0f, bottom});
  out.push_back({left, lower, 0.0f, 0.0f, bottom});
}

void AddRect(std::vector<Vertex>& out, const host::Rect& rect, host::Color color) {
  AddRect(out, rect, color, color);
}

void AddDisc(std::vector<Vertex>& out, host::Vec2 centre, float radius, host::Color color) {
  const float step = 2.0f * std::numbers::pi_v<float> / CIRCLE_SEGMENTS;
  for (int i = 0; i < CIRCLE_SEGMENTS; ++i) {
    // Angles come from the index instead of a running sum, so one triangle's end is computed just
    // like the next one's start and no crack opens between them. With 32 segments each spans 11.25
    // degrees.
    const float from = step * static_cast<float>(i);
    const float to = step * static_cast<float>(i + 1);
    AddTriangle(out, centre,
                {centre.x + radius * std::cos(from), centre.y + radius * std::sin(from)},
                {centre.x + radius * std::cos(to), centre.y + radius * std::sin(to)}, color);
  }
}

void AddBar(std::vector<Vertex>& out, host::Vec2 centre, host::Vec2 direction, float halfLength,
            float halfThickness, host::Color color) {
  const host::Vec2 along{direction.x * halfLength, direction.y * halfLength};
  // `across` is `direction` given a quarter turn. Direction (1, 0), half length 10 and half
  // thickness 2 give along (10, 0) and across (0, 2): a bar 20 by 4 about the centre. A direction
  // not of unit length would stretch both measures.
  const host::Vec2 across{-direction.y * halfThickness, direction.x * halfThickness};
  const host::Vec2 a{centre.x - along.x - across.x, centre.y - along.y - across.y};
  const host::Vec2 b{centre.x + along.x - across.x, centre.y + along.y - across.y};
  const host::Vec2 c{centre.x + along.x + across.x, centre.y + along.y + across.y};
  const host::Vec2 d{centre.x - along.x + across.x, centre.y - along.y + across.y};
  // The corners a, b, c, d go round the bar in order, so the triangles must split it along a to c.
  AddTriangle(out, a, b, c, color);
  AddTriangle(out, a, c, d, color);
}

void FillRect(Renderer& renderer, const host::Rect& rect, host::Color color) {
  std::vector<Vertex> vertices;
  vertices.reserve(6);
  AddRect(vertices, rect, color);
  renderer.DrawTriangles(nullptr, vertices);
}

void FillCircle(Renderer& renderer, host::Vec2 centre, float radius, host::Color color) {
  std::vector<Vertex> vertices;
  vertices.reserve(CIRCLE_SEGMENTS * 3);
  AddDisc(vertices, centre, radius, color);
  renderer.DrawTriangles(nullptr, vertices);
}

void FillRoundedRect(Renderer& renderer, const host::Rect& r, float radius, host::Color color) {
  // A 100 by 40 rectangle asked for radius 30 gets 20; a negative radius becomes 0 and takes the
  // square path below.
  radius = std::clamp(radius, 0.0f, std::min(r.width, r.height) * 0.5f);
  if (radius < 1.0f) {
    FillRect(renderer, r, color);
    return;
  }
  // A full-height middle and two side strips leave just the corners to the discs. For 100 by 40
  // with radius 10 the middle is 80 by 40 and each side 10 by 20; with radius 20 the sides have no
  // height and the discs form round ends.
  FillRect(renderer, {r.x + radius, r.y, r.width - 2 * radius, r.height}, color);
  FillRect(renderer, {r.x, r.y + radius, radius, r.height - 2 * radius}, color);
  FillRect(renderer, {r.x + r.width - radius, r.y + radius, radius, r.height - 2 * radius}, color);
  FillCircle(renderer, {r.x + radius, r.y + radius}, radius, color);
  FillCircle(renderer, {r.x + r.width - radius, r.y + radius}, radius, color);
  FillCircle(renderer, {r.x + radius, r.y + r.height - radius}, radius, color);
  FillCircle(renderer, {r.x + r.width - radius, r.y + r.height - radius}, radius, color);
}

void SpriteRect(Renderer& renderer, const host::Sprite* sprite, const host::Rect& rect,
                host::Color tint) {
  renderer.DrawSprite(sprite, rect, 0.0f, tint);
}

}  // namespace engine::draw
