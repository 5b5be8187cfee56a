#pragma once
#include "core/ShapeKind.h"

namespace core {

/// The round figure; answer shapes and menu buttons.
class Circle final : public ShapeKind {
 public:
  /// `random` must outlive this shape; `CreateRandomSize` draws from it.
  explicit Circle(host::FloatRandom& random) : ShapeKind(random, DIMENSIONS) {}

 private:
  static constexpr float SMALLEST_SHAPE_SIZE = 0.2f;
  static constexpr float LARGEST_SHAPE_SIZE = 0.3f;
  static constexpr Dimensions DIMENSIONS{SMALLEST_SHAPE_SIZE, LARGEST_SHAPE_SIZE, 0.48f, 84, 2.0f};
};

}  // namespace core
