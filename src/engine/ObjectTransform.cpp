/*
 * Holds an object's position, rotation and scale, with rotations worked out as quaternions. While
 * the owner has a physics body, the body is the source for x, y and the turn about z, and the
 * fields here supply only what a flat body lacks, such as depth. Setters therefore write to both
 * places, and getters ask the body first.
 */
#include "engine/ObjectTransform.h"

#include <algorithm>
#include <cmath>

#include "engine/Angles.h"
#include "engine/PhysicsWorld.h"
#include "engine/SceneObject.h"

namespace engine {

namespace {
constexpr float DEG = RADIANS_PER_DEGREE<float>;
}

Rotation Rotation::FromEuler(host::Vec3 d) {
  // Applied as z, then x, then y about the object's axes, the order a game editor uses.
  const float cx = std::cos(d.x * DEG * 0.5f), sx = std::sin(d.x * DEG * 0.5f);
  const float cy = std::cos(d.y * DEG * 0.5f), sy = std::sin(d.y * DEG * 0.5f);
  const float cz = std::cos(d.z * DEG * 0.5f), sz = std::sin(d.z * DEG * 0.5f);
  const Rotation qx{cx, sx, 0, 0};
  const Rotation qy{cy, 0, sy, 0};
  const Rotation qz{cz, 0, 0, sz};
  // The rightmost factor acts first, so swapping factors changes the result, and ToEuler must then
  // change with it.
  return qy * qx * qz;
}

Rotation Rotation::operator*(const Rotation& o) const {
  return {w * o.w - x * o.x - y * o.y - z * o.z, w * o.x + x * o.w + y * o.z - z * o.y,
          w * o.y - x * o.z + y * o.w + z * o.x, w * o.z + x * o.y - y * o.x + z * o.w};
}

host::Vec3 Rotation::Apply(host::Vec3 v) const {
  // v' = q v q*
  const Rotation p{0, v.x, v.y, v.z};
  const Rotation conj{w, -x, -y, -z};
  const Rotation r = (*this) * p * conj;
  return {r.x, r.y, r.z};
}

// The clamp matters near x = 90 degrees, where rounding can push the sine just past 1 and asin
// would give NaN. Negative angles are wrapped, so a turn of -30 about z reads back as 330.
host::Vec3 Rotation::ToEuler() const {
  // Inverse of FromEuler's y·x·z order.
  const float sinX = std::clamp(2.0f * (w * x - y * z), -1.0f, 1.0f);
  const float ex = std::asin(sinX);
  const float ey = std::atan2(2.0f * (w * y + x * z), 1.0f - 2.0f * (x * x + y * y));
  const float ez = std::atan2(2.0f * (w * z + x * y), 1.0f - 2.0f * (x * x + z * z));
  auto wrap = [](float deg) { return deg < 0 ? deg + 360.0f : deg; };
  return {wrap(ex / DEG), wrap(ey / DEG), wrap(ez / DEG)};
}

host::Vec3 ObjectTransform::GetPosition() const {
  if (PhysicsBody* body = owner_.Body()) {
    const host::Vec2 p = body->GetPosition();
    return {p.x, p.y, position_.z};
  }
  return position_;
}

void ObjectTransform::SetPosition(host::Vec3 position) {
  position_ = position;
  if (PhysicsBody* body = owner_.Body()) body->SetPosition({position.x, position.y});
}

Rotation ObjectTransform::CurrentRotation() const {
  // With a body, tilt about x and y is ignored, even if SetEulerAngles stored some in rotation_.
  if (PhysicsBody* body = owner_.Body()) return Rotation::FromEuler({0, 0, body->GetRotation()});
  return rotation_;
}

host::Vec3 ObjectTransform::GetEulerAngles() const {
  return CurrentRotation().ToEuler();
}

void ObjectTransform::SetEulerAngles(host::Vec3 degrees) {
  rotation_ = Rotation::FromEuler(degrees);
  if (PhysicsBody* body = owner_.Body()) body->SetRotation(degrees.z);
}

void ObjectTransform::Rotate(host::Vec3 degrees) {
  if (PhysicsBody* body = owner_.Body()) {
    body->SetRotation(body->GetRotation() + degrees.z);
    return;
  }
  // Multiplying on the right turns the object about its own, already rotated axes.
  rotation_ = rotation_ * Rotation::FromEuler(degrees);
}

void ObjectTransform::SetLocalScale(host::Vec3 scale) {
  scale_ = scale;
  owner_.OnScaleChanged();
}

// Rotates the four scaled corners about the origin and takes their extremes, then moves the box to
// the position. A 2 by 1 sprite turned 90 degrees about z gives a box 1 wide and 2 high. Min and
// max also keep the size positive when a negative scale flips the corners.
host::Bounds ObjectTransform::GetDrawnBounds() const {
  const ObjectSpriteDrawer* drawer = owner_.Drawer();
  if (drawer == nullptr || drawer->GetSprite() == nullptr) return {GetPosition(), {}};
  const host::Vec2 size = drawer->GetSprite()->WorldSize();
  const float hx = size.x * 0.5f * scale_.x, hy = size.y * 0.5f * scale_.y;
  const Rotation r = CurrentRotation();
  host::Vec3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
  for (const host::Vec3 corner : {host::Vec3{-hx, -hy, 0}, host::Vec3{hx, -hy, 0},
                                  host::Vec3{hx, hy, 0}, host::Vec3{-hx, hy, 0}}) {
    const host::Vec3 c = r.Apply(corner);
    lo = {std::min(lo.x, c.x), std::min(lo.y, c.y), std::min(lo.z, c.z)};
    hi = {std::max(hi.x, c.x), std::max(hi.y, c.y), std::max(hi.z, c.z)};
  }
  const host::Vec3 p = GetPosition();
  return {{p.x + (lo.x + hi.x) * 0.5f, p.y + (lo.y + hi.y) * 0.5f, p.z + (lo.z + hi.z) * 0.5f},
          {hi.x - lo.x, hi.y - lo.y, hi.z - lo.z}};
}

}  // namespace engine
