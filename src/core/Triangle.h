#pragma once
#include "core/ShapeKind.h"

namespace core {

/// The triangle. Its label sits a third of its height above the centre, not a half, so the
/// text lands in the wider lower part of the figure.
class Triangle final : public ShapeKind {
 public:
  /// `random` must outlive this shape; `CreateRandomSize` draws from it.
  explicit Triangle(host::FloatRandom& random) : ShapeKind(random, DIMENSIONS) {}

 private:
  static constexpr float SMALLEST_SHAPE_SIZE = 0.35f;
  static constexpr float LARGEST_SHAPE_SIZE = 0.45f;
  static constexpr Dimensions DIMENSIONS{SMALLEST_SHAPE_SIZE, LARGEST_SHAPE_SIZE, 0.2f, 78, 3.0f};
};

}  // namespace core
