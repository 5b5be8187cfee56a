#pragma once
// Plain value types shared by the game and its host.

namespace host {

/// A colour: red, green, blue and alpha, each 0..1 in single precision.
/// Equality is exact, component by component: colours compared this way must come from the
/// same single-precision values.
struct Color {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  float a = 1.0f;

  friend bool operator==(const Color&, const Color&) = default;
};

/// Two single-precision floats; a point or an offset in whichever space the caller names.
struct Vec2 {
  float x = 0.0f;
  float y = 0.0f;

  friend bool operator==(const Vec2&, const Vec2&) = default;
};

/// Three single-precision floats; world points carry depth in z.
struct Vec3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  friend bool operator==(const Vec3&, const Vec3&) = default;
};

/// A rectangle by its corner, width and height. In the label pass the corner is the top-left
/// one and y grows downward; elsewhere the space is named by the caller.
struct Rect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  friend bool operator==(const Rect&, const Rect&) = default;
};

/// A ray in world space, as the main camera casts it through a screen point.
struct Ray {
  Vec3 origin;
  Vec3 direction;
};

}  // namespace host
