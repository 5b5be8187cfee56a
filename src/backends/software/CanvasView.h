#pragma once
// The game lays out on one portrait canvas, fixed for the run; a window or a browser viewport of
// any size shows it scaled to fit and centred, with the spare bands in the background's colour.
// This is the one place that knows the mapping, so drawing and input agree on it.
#include <optional>

#include "host/Types.h"

namespace backends {

/// Narrowest and widest canvas shapes, width over height: a tall phone (9:21) is filled edge to
/// edge, and anything squarer than 9:16 gets 9:16.
constexpr float CANVAS_MIN_ASPECT = 9.0f / 21.0f;
constexpr float CANVAS_MAX_ASPECT = 9.0f / 16.0f;

/// The canvas a run gets from its first output of `output` pixels: the largest portrait
/// rectangle between 9:21 and 9:16 that fits inside it, in whole pixels (at least 1 x 1).
host::Vec2 CanvasFor(host::Vec2 output);

/// How a canvas of `canvas` pixels is shown on an output of `output` device pixels. Both are in
/// pixels with the origin at the top-left corner and y down.
struct CanvasView {
  host::Vec2 canvas{1.0f, 1.0f};
  host::Vec2 output{1.0f, 1.0f};
  /// Device pixels per canvas pixel.
  float scale = 1.0f;
  /// Device position of the canvas's top-left corner.
  host::Vec2 offset;

  /// The canvas scaled uniformly to fit `output`, centred. Sizes below one pixel count as one.
  static CanvasView Fit(host::Vec2 canvas, host::Vec2 output);

  /// A canvas point in device pixels.
  host::Vec2 ToDevice(host::Vec2 canvasPoint) const {
    return {offset.x + canvasPoint.x * scale, offset.y + canvasPoint.y * scale};
  }
  /// A canvas rectangle (x, y, width, height) in device pixels.
  host::Rect ToDevice(const host::Rect& canvasRect) const {
    return {offset.x + canvasRect.x * scale, offset.y + canvasRect.y * scale,
            canvasRect.width * scale, canvasRect.height * scale};
  }
  /// A device point on the canvas, or nothing when it lies in a band outside it.
  std::optional<host::Vec2> ToCanvas(host::Vec2 devicePoint) const;
  /// A device point on the canvas, clamped to its edges (for releases outside it).
  host::Vec2 ToCanvasClamped(host::Vec2 devicePoint) const;
  /// Where the canvas lies on the output, in device pixels.
  host::Rect CanvasRect() const { return {offset.x, offset.y, canvas.x * scale, canvas.y * scale}; }

  friend bool operator==(const CanvasView&, const CanvasView&) = default;
};

/// The colours of the bands beside a canvas: `top` level with its top edge, `bottom` with its
/// bottom edge, so that a backdrop's vertical gradient runs on into them.
struct BandColors {
  host::Color top;
  host::Color bottom;

  /// The colour beside the device row whose top is at `y` on `view`: blended between the edges,
  /// held beyond them.
  host::Color AtRow(const CanvasView& view, float y) const;

  friend bool operator==(const BandColors&, const BandColors&) = default;
};

}  // namespace backends
