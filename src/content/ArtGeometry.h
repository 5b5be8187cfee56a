#pragma once
// The plane geometry and colour arithmetic the game's pictures are drawn with: points in
// pixels, signed distances to outlines, and opacity from distance.

#include <algorithm>
#include <cmath>
#include <numbers>

namespace content::art {

constexpr float PI = std::numbers::pi_v<float>;
constexpr float SQRT2 = std::numbers::sqrt2_v<float>;
constexpr float SQRT3 = std::numbers::sqrt3_v<float>;

struct Vec {
  float x = 0.0f;
  float y = 0.0f;
};

inline Vec operator+(Vec a, Vec b) {
  return {a.x + b.x, a.y + b.y};
}
inline Vec operator-(Vec a, Vec b) {
  return {a.x - b.x, a.y - b.y};
}
inline Vec operator*(Vec a, float s) {
  return {a.x * s, a.y * s};
}
inline float Dot(Vec a, Vec b) {
  return a.x * b.x + a.y * b.y;
}
inline float Length(Vec a) {
  return std::sqrt(Dot(a, a));
}
inline Vec Rotate(Vec a, float radians) {
  const float c = std::cos(radians);
  const float s = std::sin(radians);
  return {a.x * c - a.y * s, a.x * s + a.y * c};
}
// A point at `angle` counter-clockwise from +x as seen on screen, where y grows downward.
inline Vec Polar(Vec centre, float radius, float angle) {
  return {centre.x + radius * std::cos(angle), centre.y - radius * std::sin(angle)};
}

struct Rgb {
  float r = 1.0f;
  float g = 1.0f;
  float b = 1.0f;
};

constexpr Rgb WHITE{1.0f, 1.0f, 1.0f};

inline Rgb Grey(float v) {
  return {v, v, v};
}
inline Rgb Mix(Rgb a, Rgb b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
inline Rgb Shade(Rgb c, float s) {
  return {c.r * s, c.g * s, c.b * s};
}

inline float Clamp01(float v) {
  return std::clamp(v, 0.0f, 1.0f);
}
inline float SmoothStep(float edge0, float edge1, float v) {
  const float t = Clamp01((v - edge0) / (edge1 - edge0));
  return t * t * (3.0f - 2.0f * t);
}
// Opacity at signed distance `d` in pixels from an outline (negative inside); the edge fades
// over `soft` pixels, which is what keeps the figures smooth without supersampling.
inline float Coverage(float d, float soft = 1.25f) {
  return SmoothStep(soft * 0.5f, -soft * 0.5f, d);
}

// Signed distances in pixels, negative inside.
inline float SdCircle(Vec p, Vec centre, float radius) {
  return Length(p - centre) - radius;
}

inline float SdBox(Vec p, Vec centre, Vec half, float round) {
  const Vec q{std::abs(p.x - centre.x) - half.x + round, std::abs(p.y - centre.y) - half.y + round};
  const Vec outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
  return Length(outside) + std::min(std::max(q.x, q.y), 0.0f) - round;
}

inline float SdCapsule(Vec p, Vec a, Vec b, float radius) {
  const Vec pa = p - a;
  const Vec ba = b - a;
  const float h = Clamp01(Dot(pa, ba) / Dot(ba, ba));
  return Length(pa - ba * h) - radius;
}

// Any simple polygon, either winding: the sign comes from counting edge crossings.
inline float SdPolygon(Vec p, const Vec* v, int n) {
  float nearest = Dot(p - v[0], p - v[0]);
  float sign = 1.0f;
  for (int i = 0, j = n - 1; i < n; j = i, ++i) {
    const Vec e = v[j] - v[i];
    const Vec w = p - v[i];
    const Vec b = w - e * Clamp01(Dot(w, e) / Dot(e, e));
    nearest = std::min(nearest, Dot(b, b));
    const bool above = p.y >= v[i].y;
    const bool below = p.y < v[j].y;
    const bool left = e.x * w.y > e.y * w.x;
    if ((above && below && left) || (!above && !below && !left)) sign = -sign;
  }
  return sign * std::sqrt(nearest);
}

// A stroke along a circle from `fromAngle` sweeping counter-clockwise, with round ends.
inline float SdArc(Vec p, Vec centre, float radius, float fromAngle, float sweep, float halfWidth) {
  const Vec d = p - centre;
  float along = std::atan2(-d.y, d.x) - fromAngle;
  along -= 2.0f * PI * std::floor(along / (2.0f * PI));
  if (along <= sweep) return std::abs(Length(d) - radius) - halfWidth;
  const float toStart = Length(p - Polar(centre, radius, fromAngle));
  const float toEnd = Length(p - Polar(centre, radius, fromAngle + sweep));
  return std::min(toStart, toEnd) - halfWidth;
}

inline float Union(float a, float b) {
  return std::min(a, b);
}
inline float Cut(float shape, float hole) {
  return std::max(shape, -hole);
}

inline float Cross(Vec p, Vec centre, float reach, float halfWidth) {
  return Union(SdCapsule(p, centre + Vec{-reach, -reach}, centre + Vec{reach, reach}, halfWidth),
               SdCapsule(p, centre + Vec{reach, -reach}, centre + Vec{-reach, reach}, halfWidth));
}

}  // namespace content::art
