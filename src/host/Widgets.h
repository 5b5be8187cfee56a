#pragma once
#include <functional>
#include <string>
#include <vector>

#include "host/Types.h"

namespace host {

class Sprite;

/// How a label's text sits in its rectangle.
enum class TextAlign { Left, Center, Right };

/// A retained widget of the current scene, owned by the host and removed with the scene.
/// Positions are the widget's pivot (its centre) in screen pixels, origin at the lower-left
/// corner, y up. The drawn size is the size times the scale's x and y.
class Widget {
 public:
  virtual ~Widget() = default;

  virtual const std::string& Name() const = 0;

  virtual void SetPosition(Vec2 screenPixels) = 0;
  virtual Vec2 GetPosition() const = 0;

  /// Sets the width (height) about the widget's anchors, keeping its pivot where it is.
  virtual void SetWidth(float pixels) = 0;
  virtual void SetHeight(float pixels) = 0;
  virtual Vec2 GetSize() const = 0;

  virtual void SetScale(Vec3 scale) = 0;
  virtual Vec3 GetScale() const = 0;

  /// A hidden widget, and every widget under it, is neither drawn nor operated.
  virtual void SetVisible(bool visible) = 0;
  virtual bool IsVisible() const = 0;
  /// True when this widget and every parent are visible.
  virtual bool IsShown() const = 0;
};

/// Text in a rectangle, never drawn outside it: the text wraps at spaces to the rectangle's
/// width and, when it is then too tall or a word too wide, is drawn smaller than its font
/// size. Font size in pixels.
class Label : public Widget {
 public:
  virtual void SetText(std::string text) = 0;
  virtual const std::string& GetText() const = 0;
  /// The largest size the text is drawn at.
  virtual void SetFontSize(float pixels) = 0;
  virtual float GetFontSize() const = 0;
  virtual void SetColor(Color color) = 0;
  /// Room kept free of text inside the rectangle, in pixels before the scale: `horizontal`
  /// at the left and at the right, `vertical` at the top and at the bottom. 0 at first.
  virtual void SetMargins(float horizontal, float vertical) = 0;
};

/// A picture stretched over the widget's rectangle.
class Image : public Widget {
 public:
  virtual void SetSprite(const Sprite* sprite) = 0;
  virtual const Sprite* GetSprite() const = 0;
  virtual void SetColor(Color color) = 0;
};

/// A picture that clicks when the pointer goes down and comes up again on it.
class Button : public Widget {
 public:
  virtual void SetSprite(const Sprite* sprite) = 0;
  virtual const Sprite* GetSprite() const = 0;
  virtual void SetColor(Color color) = 0;
  /// Listeners run on the main thread, in the order added, during input handling.
  virtual void AddClickListener(std::function<void()> listener) = 0;
  /// Runs the listeners as a click would.
  virtual void Click() = 0;
};

/// Plain shapes in a rectangle, drawn at the size they are shown: plots and bars. Positions
/// are fractions of the widget's rectangle, (0, 0) its lower-left corner and (1, 1) its
/// upper-right, so the drawing goes wherever the widget is placed and sized; thicknesses and
/// radii are pixels before the scale. Shapes are drawn in the order added.
class Sketch : public Widget {
 public:
  virtual void Clear() = 0;
  /// An upright rectangle from `lowerLeft` to `upperRight`.
  virtual void AddRect(Vec2 lowerLeft, Vec2 upperRight, Color color) = 0;
  /// A straight line with square ends.
  virtual void AddLine(Vec2 from, Vec2 to, float thickness, Color color) = 0;
  /// A filled circle.
  virtual void AddDot(Vec2 centre, float radius, Color color) = 0;
};

/// A value between a minimum and a maximum that follows a drag across the widget.
class Slider : public Widget {
 public:
  virtual float GetValue() const = 0;
  /// Clamps to the range; raises value-changed exactly when the stored value changes.
  virtual void SetValue(float value) = 0;
  /// Listeners receive the new value, in the order added.
  virtual void AddValueChangedListener(std::function<void(float)> listener) = 0;
};

/// An on-off switch that a tap flips.
class Toggle : public Widget {
 public:
  virtual bool IsOn() const = 0;
  /// Raises value-changed exactly when the state changes.
  virtual void SetIsOn(bool on) = 0;
  virtual void AddValueChangedListener(std::function<void(bool)> listener) = 0;
};

/// What a scene author gives a new widget. Position and size in pixels of the current screen.
struct WidgetDef {
  std::string name;
  Vec2 position;
  Vec2 size{100.0f, 100.0f};
  Widget* parent = nullptr;  ///< Hidden with its parent.
  bool visible = true;
};

/// Makes the widgets of the scene being built. Widgets made here belong to the current
/// scene; the host removes them when the scene is replaced.
class Ui {
 public:
  virtual ~Ui() = default;

  virtual Label& CreateLabel(const WidgetDef& def, std::string text, float fontSize,
                             TextAlign align = TextAlign::Center,
                             Color color = Color{0.1f, 0.1f, 0.15f, 1.0f}) = 0;
  virtual Image& CreateImage(const WidgetDef& def, const Sprite* sprite,
                             Color color = Color{1.0f, 1.0f, 1.0f, 1.0f}) = 0;
  virtual Button& CreateButton(const WidgetDef& def, const Sprite* sprite) = 0;
  virtual Slider& CreateSlider(const WidgetDef& def, float minValue, float maxValue,
                               float value) = 0;
  virtual Toggle& CreateToggle(const WidgetDef& def, bool on) = 0;
  /// An empty sketch.
  virtual Sketch& CreateSketch(const WidgetDef& def) = 0;

  /// Draws `labels` at one size: the largest at which every one of their texts fits its own
  /// rectangle, shown or not, and no larger than the smallest of their font sizes. For labels
  /// that take turns in one place, such as a set of page titles, which should not change size
  /// from one to the next. A label is in one such set at most: a later set takes it from an
  /// earlier one. Labels with no text take no part.
  virtual void ShareFontSize(const std::vector<Label*>& labels) = 0;

  /// Says that a scene still to come will show an image such as CreateImage(def, sprite,
  /// color) makes, so that the host may make its picture at the size shown in the slack
  /// between frames, rather than in that scene's first frame. Makes no widget and changes
  /// nothing drawn; `def.parent` and `def.visible` are not looked at. What the scene being
  /// built has foreseen is forgotten, done or not, when it is replaced. This default does
  /// nothing.
  virtual void ForeseeImage(const WidgetDef& /*def*/, const Sprite* /*sprite*/,
                            Color /*color*/ = Color{1.0f, 1.0f, 1.0f, 1.0f}) {}
  /// The same for a label such as CreateLabel(def, text, fontSize, align) makes: the host may
  /// measure what fitting its text to `def.size` takes ahead. Only the size of `def` counts.
  /// This default does nothing.
  virtual void ForeseeLabel(const WidgetDef& /*def*/, const std::string& /*text*/,
                            float /*fontSize*/, TextAlign /*align*/ = TextAlign::Center) {}
};

}  // namespace host
