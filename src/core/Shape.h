#pragma once

namespace core {

/// What differs between the figures the game draws: their size ranges, their size on a menu,
/// and the size and placement of the text written on them. Owned by the shape object or menu
/// button that shows the figure.
class Shape {
 public:
  virtual ~Shape() = default;

  /// Font size of the figure's label, in units of a screen 1440 pixels wide: larger as the
  /// figure grows from its smallest size, one smaller per character of text. Reads the values
  /// last given to `SetShapeLength` and `SetEquationLength`.
  virtual int GenerateFontSize() = 0;

  /// Horizontal offset in pixels from the figure's centre to the left edge of a label `x`
  /// pixels wide.
  virtual float MoveToLeftBy(float x) = 0;

  /// Vertical offset in pixels, on a screen axis growing downward, from the figure's centre to
  /// the top edge of a label `y` pixels tall.
  virtual float MoveUpBy(float y) = 0;

  /// Records the figure's size, a uniform scale factor (the value `CreateRandomSize` gave).
  virtual void SetShapeLength(double shapeLength) = 0;

  /// Records the number of characters of the text written on the figure.
  virtual void SetEquationLength(int equationLength) = 0;

  /// A new random size for an answer shape, uniform over the kind's closed size range.
  virtual float CreateRandomSize() = 0;

  /// The fixed size of the figure on a menu.
  virtual float CreateForMenu() = 0;
};

}  // namespace core
