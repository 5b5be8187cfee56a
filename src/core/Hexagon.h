#pragma once
#include "core/ShapeKind.h"

namespace core {

/// The hexagon; only menu buttons show it.
class Hexagon final : public ShapeKind {
 public:
  /// `random` must outlive this shape; `CreateRandomSize` draws from it.
  explicit Hexagon(host::FloatRandom& random) : ShapeKind(random, DIMENSIONS) {}

 private:
  static constexpr float SMALLEST_SHAPE_SIZE = 0.2f;
  static constexpr float LARGEST_SHAPE_SIZE = 0.4f;
  static constexpr Dimensions DIMENSIONS{SMALLEST_SHAPE_SIZE, LARGEST_SHAPE_SIZE, 0.4f, 86, 2.0f};
};

}  // namespace core
