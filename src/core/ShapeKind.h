#pragma once
#include "core/Shape.h"
#include "host/Random.h"

namespace core {

/// The shared body of the shape kinds, which differ only in their numbers. Holds the figure's
/// size and text length (both 0 until set) and borrows the host's float generator.
class ShapeKind : public Shape {
 public:
  /// The operations of `Shape`, worked out from the kind's `Dimensions`.
  int GenerateFontSize() override;
  float MoveToLeftBy(float x) override;
  float MoveUpBy(float y) override;
  void SetShapeLength(double newShapeLength) override;
  void SetEquationLength(int newEquationLength) override;
  float CreateRandomSize() override;
  float CreateForMenu() override;

 protected:
  /// The numbers one kind is made of.
  struct Dimensions {
    /// Smallest and largest random size (both can come out), as uniform scale factors.
    float smallestShapeSize;
    float largestShapeSize;
    /// Size on a menu, as a scale factor.
    float menuSize;
    /// Font size of a label at the smallest size, before one unit per character comes off.
    int fontBase;
    /// The label's top edge sits its height divided by this above the figure's centre.
    float labelTopDivisor;
  };

  /// `random` must outlive this shape; it is only read by `CreateRandomSize`.
  ShapeKind(host::FloatRandom& random, const Dimensions& dimensions)
      : random(&random), dimensions(dimensions) {}

 private:
  host::FloatRandom* random;
  Dimensions dimensions;
  double shapeLength = 0;
  int equationLength = 0;
};

}  // namespace core
