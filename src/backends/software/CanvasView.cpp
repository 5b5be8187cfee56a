/*
 * Sizes a portrait canvas for an output, then fits it with one uniform scale and offset that the
 * inverse mappings and the band gradient all share, so they agree on where the canvas lies.
 */
#include "backends/software/CanvasView.h"

#include <algorithm>
#include <cmath>

namespace backends {

host::Vec2 CanvasFor(host::Vec2 output) {
  const float width = std::max(1.0f, std::floor(output.x));
  const float height = std::max(1.0f, std::floor(output.y));
  if (width > height * CANVAS_MAX_ASPECT) {
    // A 1920 x 1080 output allows 1080 * 9/16 = 607.5, rounded to a 608 x 1080 canvas.
    return {std::max(1.0f, std::round(height * CANVAS_MAX_ASPECT)), height};
  }
  if (width < height * CANVAS_MIN_ASPECT) {
    return {width, std::max(1.0f, std::round(width / CANVAS_MIN_ASPECT))};
  }
  return {width, height};
}

CanvasView CanvasView::Fit(host::Vec2 canvas, host::Vec2 output) {
  CanvasView view;
  view.canvas = {std::max(1.0f, canvas.x), std::max(1.0f, canvas.y)};
  view.output = {std::max(1.0f, output.x), std::max(1.0f, output.y)};
  // The smaller ratio fits both axes; the larger would push the other axis past the output.
  view.scale = std::min(view.output.x / view.canvas.x, view.output.y / view.canvas.y);
  // Whole-pixel offsets keep a canvas shown at scale 1 pixel-exact.
  view.offset = {std::floor((view.output.x - view.canvas.x * view.scale) / 2.0f),
                 std::floor((view.output.y - view.canvas.y * view.scale) / 2.0f)};
  return view;
}

std::optional<host::Vec2> CanvasView::ToCanvas(host::Vec2 devicePoint) const {
  const host::Vec2 p{(devicePoint.x - offset.x) / scale, (devicePoint.y - offset.y) / scale};
  // The far edges are exclusive: x equal to canvas.x already counts as outside.
  if (p.x < 0.0f || p.y < 0.0f || p.x >= canvas.x || p.y >= canvas.y) return std::nullopt;
  return p;
}

host::Color BandColors::AtRow(const CanvasView& view, float y) const {
  const float height = view.canvas.y * view.scale;
  // Half a pixel moves the sample to the row's centre: the first of 100 canvas rows gets 0.005,
  // not 0.
  const float t = std::clamp((y + 0.5f - view.offset.y) / height, 0.0f, 1.0f);
  return {top.r + (bottom.r - top.r) * t, top.g + (bottom.g - top.g) * t,
          top.b + (bottom.b - top.b) * t, top.a + (bottom.a - top.a) * t};
}

host::Vec2 CanvasView::ToCanvasClamped(host::Vec2 devicePoint) const {
  // Unlike in ToCanvas, the far edge itself can be returned, so a result may equal canvas.x or
  // canvas.y.
  return {std::clamp((devicePoint.x - offset.x) / scale, 0.0f, canvas.x),
          std::clamp((devicePoint.y - offset.y) / scale, 0.0f, canvas.y)};
}

}  // namespace backends
