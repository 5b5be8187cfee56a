#pragma once
// Plain shapes for the widgets and the ad overlay, in renderer coordinates (pixels, y down),
// and the one rule for whether a screen point falls in a rectangle.
#include <vector>

#include "engine/Backend.h"
#include "host/Sprites.h"
#include "host/Types.h"

namespace engine::draw {

/// Triangles a circle is drawn with; enough that no edge shows at a phone's widest button.
inline constexpr int CIRCLE_SEGMENTS = 32;

/// Whether `point` lies in `rect` (both in the same axes): the low edges are in, the high edges
/// out, so that a point on the edge two touching rectangles share falls in one of them only.
bool Contains(const host::Rect& rect, host::Vec2 point);
/// `rectYUp`, whose origin is the screen's lower-left corner, measured from the upper-left one.
host::Rect ToYDown(const host::Rect& rectYUp, float screenHeight);

// Appending to a vertex list, so that many shapes go to the renderer in one call. Untextured:
// the renderer is given no sprite with them.
void AddTriangle(std::vector<Vertex>& out, host::Vec2 a, host::Vec2 b, host::Vec2 c,
                 host::Color color);
/// Two triangles, shaded from `top` to `bottom`.
void AddRect(std::vector<Vertex>& out, const host::Rect& rectYDown, host::Color top,
             host::Color bottom);
void AddRect(std::vector<Vertex>& out, const host::Rect& rectYDown, host::Color color);
/// CIRCLE_SEGMENTS triangles fanned about the centre.
void AddDisc(std::vector<Vertex>& out, host::Vec2 centreYDown, float radius, host::Color color);
/// A bar from `centre` reaching `halfLength` along `direction` (unit length) both ways.
void AddBar(std::vector<Vertex>& out, host::Vec2 centreYDown, host::Vec2 direction,
            float halfLength, float halfThickness, host::Color color);

// Drawing straight away, one renderer call a shape.
void FillRect(Renderer& renderer, const host::Rect& rectYDown, host::Color color);
void FillCircle(Renderer& renderer, host::Vec2 centreYDown, float radius, host::Color color);
/// Corners rounded by `radius` pixels, at most half the shorter side; under a pixel is square.
void FillRoundedRect(Renderer& renderer, const host::Rect& rectYDown, float radius,
                     host::Color color);
void SpriteRect(Renderer& renderer, const host::Sprite* sprite, const host::Rect& rectYDown,
                host::Color tint);

}  // namespace engine::draw
