#pragma once
#include "host/Types.h"

namespace host {

/// The scene's main camera: orthographic, looking along +z at the x-y plane, with the
/// world origin at the centre of the screen. Screen points are pixels from the lower-left
/// corner with y up; viewport points are 0..1 across the view from its lower-left corner. The
/// z of a screen or viewport point is its distance in front of the camera, in world units.
class Camera {
 public:
  virtual ~Camera() = default;

  /// Screen pixels (with depth in z) to a world point.
  virtual Vec3 ScreenToWorld(Vec3 screenPoint) const = 0;
  /// World point to screen pixels (depth in z).
  virtual Vec3 WorldToScreen(Vec3 worldPoint) const = 0;
  /// World point to viewport (0..1 in x and y, depth in z).
  virtual Vec3 WorldToViewport(Vec3 worldPoint) const = 0;
  /// Viewport point to screen pixels.
  virtual Vec3 ViewportToScreen(Vec3 viewportPoint) const = 0;
  /// The ray through a screen point; its direction is (0, 0, 1), so its x and y are zero.
  virtual Ray ScreenPointToRay(Vec3 screenPoint) const = 0;

  /// Width and height of the camera's view in screen pixels.
  virtual float PixelWidth() const = 0;
  virtual float PixelHeight() const = 0;
  /// Half the height of the view in world units.
  virtual float OrthographicSize() const = 0;
};

}  // namespace host
