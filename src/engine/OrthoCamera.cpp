/*
 * Converts between screen pixels, viewport fractions and world units, using the screen size held
 * at the time of the call, so a resize affects the next conversion.
 */
#include "engine/OrthoCamera.h"

namespace engine {

OrthoCamera::OrthoCamera(float screenWidth, float screenHeight, float orthographicSize)
    : width_(screenWidth), height_(screenHeight), size_(orthographicSize) {}

void OrthoCamera::SetScreenSize(float width, float height) {
  width_ = width;
  height_ = height;
}

host::Vec3 OrthoCamera::ScreenToWorld(host::Vec3 p) const {
  const float ppu = PixelsPerUnit();
  // On an 800 by 600 screen with size 5, one unit is 60 pixels, so pixel (700, 300) with depth 10
  // becomes (5, 0, 0).
  return {(p.x - width_ * 0.5f) / ppu, (p.y - height_ * 0.5f) / ppu, CAMERA_Z + p.z};
}

host::Vec3 OrthoCamera::WorldToScreen(host::Vec3 w) const {
  const float ppu = PixelsPerUnit();
  return {w.x * ppu + width_ * 0.5f, w.y * ppu + height_ * 0.5f, w.z - CAMERA_Z};
}

host::Vec3 OrthoCamera::WorldToViewport(host::Vec3 w) const {
  const host::Vec3 s = WorldToScreen(w);
  return {s.x / width_, s.y / height_, s.z};
}

host::Vec3 OrthoCamera::ViewportToScreen(host::Vec3 v) const {
  return {v.x * width_, v.y * height_, v.z};
}

host::Ray OrthoCamera::ScreenPointToRay(host::Vec3 p) const {
  return {ScreenToWorld({p.x, p.y, NEAR_CLIP}), {0.0f, 0.0f, 1.0f}};
}

}  // namespace engine
