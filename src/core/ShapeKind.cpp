#include "core/ShapeKind.h"

#include <cmath>

namespace core {

int ShapeKind::GenerateFontSize() {
  // The subtraction runs in double and the scaling in single precision, as the label sizes
  // were tuned; a size exactly at the float bound must give growth 0, and one a hair above
  // it must already round the growth up.
  const float smallest = dimensions.smallestShapeSize;
  const double aboveSmallest = shapeLength - static_cast<double>(smallest);
  const float growth = static_cast<float>(aboveSmallest) * 7.0f / smallest;
  return static_cast<int>(std::ceil(growth)) + dimensions.fontBase - equationLength;
}

float ShapeKind::MoveToLeftBy(float x) {
  return -x / 2.0f;
}

float ShapeKind::MoveUpBy(float y) {
  return -y / dimensions.labelTopDivisor;
}

void ShapeKind::SetShapeLength(double newShapeLength) {
  shapeLength = newShapeLength;
}

void ShapeKind::SetEquationLength(int newEquationLength) {
  equationLength = newEquationLength;
}

float ShapeKind::CreateRandomSize() {
  return random->Range(dimensions.smallestShapeSize, dimensions.largestShapeSize);
}

float ShapeKind::CreateForMenu() {
  return dimensions.menuSize;
}

}  // namespace core
