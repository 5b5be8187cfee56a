#pragma once
#include "host/Camera.h"

namespace engine {

/// The main camera: orthographic, at (0, 0, -10) looking along +z, centred on the world
/// origin, showing `orthographicSize` world units above and below the centre. The width
/// follows from the screen's aspect, so a taller screen shows more of the world sideways.
class OrthoCamera final : public host::Camera {
 public:
  static constexpr float CAMERA_Z = -10.0f;
  static constexpr float NEAR_CLIP = 0.3f;

  OrthoCamera(float screenWidth, float screenHeight, float orthographicSize);

  void SetScreenSize(float width, float height);

  host::Vec3 ScreenToWorld(host::Vec3 screenPoint) const override;
  host::Vec3 WorldToScreen(host::Vec3 worldPoint) const override;
  host::Vec3 WorldToViewport(host::Vec3 worldPoint) const override;
  host::Vec3 ViewportToScreen(host::Vec3 viewportPoint) const override;
  host::Ray ScreenPointToRay(host::Vec3 screenPoint) const override;
  float PixelWidth() const override { return width_; }
  float PixelHeight() const override { return height_; }
  float OrthographicSize() const override { return size_; }

  /// Screen pixels per world unit.
  float PixelsPerUnit() const { return height_ / (2.0f * size_); }

 private:
  float width_;
  float height_;
  float size_;
};

}  // namespace engine
