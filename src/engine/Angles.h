#pragma once
#include <numbers>

namespace engine {

// The host speaks degrees, as a scene editor does; Box2D and <cmath> speak radians. Each factor
// is rounded once from double, so float and double callers agree with each other.
template <class T>
inline constexpr T RADIANS_PER_DEGREE = static_cast<T>(std::numbers::pi / 180.0);
template <class T>
inline constexpr T DEGREES_PER_RADIAN = static_cast<T>(180.0 / std::numbers::pi);

}  // namespace engine
