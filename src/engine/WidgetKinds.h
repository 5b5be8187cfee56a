/*
 * Keeps the state of each kind of widget, draws it and turns pointer calls into changes of value.
 * Rectangles and pointer positions are in screen pixels with y up; each Draw flips its rectangle
 * to y down just before drawing. Most setters only store a value for the next Draw to read, while
 * changes to a slider or toggle and clicks on a button run their listeners before returning.
 * Labels and sketches keep their computed lines and triangles in mutable caches, which the const
 * drawing methods refill when the inputs differ.
 */
#pragma once
// The kinds of widget WidgetSystem makes, each implementing its host interface once. Only
// WidgetSystem.cpp includes this; the game sees the host interfaces alone.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/ShapeDrawing.h"
#include "engine/TextLayout.h"
#include "engine/WidgetSystem.h"
#include "host/Sprites.h"

namespace engine {

// Alpha is left alone, so a darkened widget does not also turn more transparent.
inline host::Color Shade(host::Color c, float factor) {
  return {c.r * factor, c.g * factor, c.b * factor, c.a};
}

// Implements host::Widget once for every kind of widget.
template <class Interface>
class WidgetBase : public Interface, public AnyWidget {
 public:
  // AnyWidget is not itself a host::Widget; the conversion is possible only here, where both bases
  // meet.
  host::Widget& AsWidget() override { return *this; }
  const std::string& Name() const override { return name; }
  // The position is the widget's centre on the screen. ScreenRect does not add the parent's
  // position, so moving a parent leaves its children where they are.
  void SetPosition(host::Vec2 p) override { position = p; }
  host::Vec2 GetPosition() const override { return position; }
  void SetWidth(float pixels) override { size.x = pixels; }
  void SetHeight(float pixels) override { size.y = pixels; }
  host::Vec2 GetSize() const override { return size; }
  void SetScale(host::Vec3 s) override { scale = s; }
  host::Vec3 GetScale() const override { return scale; }
  void SetVisible(bool v) override { visible = v; }
  bool IsVisible() const override { return visible; }
  // Unlike IsVisible, which gives the widget's own flag, this is false as well when a parent is
  // hidden.
  bool IsShown() const override { return Shown(); }
};

// A text laid out once and kept until something it depends on changes: wrapping measures
// every word.
class CachedLayout {
 public:
  // The reference points into the cache, and a later call with other inputs overwrites what it
  // refers to. The alignment is not compared, so one cache must be asked with one alignment only;
  // LabelWidget keeps to this because its alignment is fixed at construction.
  const TextLayout& Get(const std::string& text, int fontSize, const host::Rect& box,
                        host::TextAlign align, TextMeasure& measure) {
    // The position of the box counts as well as its size, because the lines hold absolute places:
    // a label that only moves is laid out again. The measure is compared by address.
    const bool same = valid_ && text_ == text && fontSize_ == fontSize && measure_ == &measure &&
                      box_.x == box.x && box_.y == box.y && box_.width == box.width &&
                      box_.height == box.height;
    if (!same) {
      valid_ = true;
      text_ = text;
      fontSize_ = fontSize;
      measure_ = &measure;
      box_ = box;
      layout_ = LayOutText(text, fontSize, box, align, measure);
    }
    return layout_;
  }

 private:
  bool valid_ = false;
  std::string text_;
  int fontSize_ = 0;
  const TextMeasure* measure_ = nullptr;
  host::Rect box_;
  TextLayout layout_;
};

// A text drawn in its box at the size it was fitted to, or at a smaller one when it shares its
// size with other labels. WidgetSystem sets the shared size before each drawing, from the
// OwnLayout of every label in the set.
class LabelWidget final : public WidgetBase<host::Label> {
 public:
  LabelWidget(std::string text, float fontSize, host::TextAlign align, host::Color color)
      : text_(std::move(text)), fontSize_(fontSize), align_(align), color_(color) {}
  void SetText(std::string text) override { text_ = std::move(text); }
  const std::string& GetText() const override { return text_; }
  void SetFontSize(float pixels) override { fontSize_ = pixels; }
  float GetFontSize() const override { return fontSize_; }
  void SetColor(host::Color color) override { color_ = color; }
  void SetMargins(float horizontal, float vertical) override {
    margins_ = {std::max(0.0f, horizontal), std::max(0.0f, vertical)};
  }

  // Within the rectangle less the margins, y down.
  host::Rect TextBox(float screenHeight) const {
    const host::Rect r = draw::ToYDown(ScreenRect(), screenHeight);
    // Margins grow with the widget's scale and stop at half the rectangle, so the box cannot get a
    // negative size: a margin of 60 in a width of 100 becomes 50 and leaves a width of 0.
    const float x = std::min(margins_.x * scale.x, r.width * 0.5f);
    const float y = std::min(margins_.y * scale.y, r.height * 0.5f);
    return {r.x + x, r.y + y, r.width - 2.0f * x, r.height - 2.0f * y};
  }

  // The text fitted from its own font size, as if it shared its size with no other label.
  const TextLayout& OwnLayout(TextMeasure& measure, float screenHeight) const {
    // The larger of the two scales decides: a font size of 20 at scale 1.5 by 1 asks for 30
    // pixels.
    const int px = static_cast<int>(std::lround(fontSize_ * std::max(scale.x, scale.y)));
    return own_.Get(text_, px, TextBox(screenHeight), align_, measure);
  }

  // Fitted once, so that the measures the fitting takes are remembered by the time the label
  // itself is first drawn.
  bool Prepare(Renderer&, TextMeasure& measure, float screenHeight) const override {
    OwnLayout(measure, screenHeight);
    return true;
  }

  // The most a set that this label shares its size with lets it take; 0 for no limit.
  void SetSharedSize(int pixels) { sharedSize_ = pixels; }

  // The shared size can only make the text smaller. With a shared size of 18, a label that fits at
  // 24 is laid out again from 18, while one that fits at 16 keeps its own layout.
  const TextLayout& Layout(TextMeasure& measure, float screenHeight) const {
    const TextLayout& own = OwnLayout(measure, screenHeight);
    if (sharedSize_ <= 0 || own.fontSize <= sharedSize_) return own;
    return shared_.Get(text_, sharedSize_, TextBox(screenHeight), align_, measure);
  }

  void Draw(Renderer& renderer, TextMeasure& measure, float screenHeight) const override {
    const TextLayout& layout = Layout(measure, screenHeight);
    for (const TextLine& line : layout.lines) {
      if (!line.text.empty()) {
        // The size comes from the layout, not from fontSize_, because the fitting may have reduced
        // it.
        renderer.DrawText(line.text, line.topLeft.x, line.topLeft.y, layout.fontSize, color_);
      }
    }
  }

 private:
  std::string text_;
  float fontSize_;
  host::TextAlign align_;
  host::Color color_;
  host::Vec2 margins_;
  // Two caches, because a label limited by its set needs both layouts in each frame; a single one
  // would be overwritten twice a frame and never be of use.
  mutable CachedLayout own_;
  mutable CachedLayout shared_;
  int sharedSize_ = 0;
};

class ImageWidget final : public WidgetBase<host::Image> {
 public:
  ImageWidget(const host::Sprite* sprite, host::Color color) : sprite_(sprite), color_(color) {}
  void SetSprite(const host::Sprite* sprite) override { sprite_ = sprite; }
  const host::Sprite* GetSprite() const override { return sprite_; }
  void SetColor(host::Color color) override { color_ = color; }

  void Draw(Renderer& renderer, TextMeasure&, float screenHeight) const override {
    const host::Rect r = draw::ToYDown(ScreenRect(), screenHeight);
    if (sprite_ != nullptr) {
      draw::SpriteRect(renderer, sprite_, r, color_);
    } else {
      // Without a sprite the image is a plain panel, its corners rounded by 8% of the shorter
      // side: 4 pixels for 200 by 50.
      draw::FillRoundedRect(renderer, r, std::min(r.width, r.height) * 0.08f, color_);
    }
  }

  // Must ask for the same rectangle and colour as Draw, or the picture made ahead would not be the
  // one drawn. Without a sprite there is nothing to make, so it is done at once.
  bool Prepare(Renderer& renderer, TextMeasure&, float screenHeight) const override {
    return sprite_ == nullptr ||
           renderer.PrepareSprite(sprite_, draw::ToYDown(ScreenRect(), screenHeight), 0.0f, color_);
  }

 private:
  // Not owned: the sprite must outlive its use here.
  const host::Sprite* sprite_;
  host::Color color_;
};

class ButtonWidget final : public WidgetBase<host::Button> {
 public:
  explicit ButtonWidget(const host::Sprite* sprite) : sprite_(sprite) {}
  void SetSprite(const host::Sprite* sprite) override { sprite_ = sprite; }
  const host::Sprite* GetSprite() const override { return sprite_; }
  void SetColor(host::Color color) override { color_ = color; }
  void AddClickListener(std::function<void()> listener) override {
    listeners_.push_back(std::move(listener));
  }
  void Click() override {
    // Copy first: a listener may add listeners.
    const auto listeners = listeners_;
    // A listener added during this loop runs from the next click on.
    for (const auto& listener : listeners) listener();
  }

  bool Interactive() const override { return true; }
  void PointerDown(host::Vec2) override { pressed_ = true; }
  void PointerUp(host::Vec2, bool inside) override {
    // Cleared on a release outside too: that cancels the click, but the pressed tint must still
    // go.
    pressed_ = false;
    if (inside) Click();
  }

  void Draw(Renderer& renderer, TextMeasure&, float screenHeight) const override {
    const host::Rect r = draw::ToYDown(ScreenRect(), screenHeight);
    const host::Color tint = pressed_ ? Shade(color_, 0.8f) : color_;
    if (sprite_ != nullptr) {
      draw::SpriteRect(renderer, sprite_, r, tint);
    } else {
      draw::FillRoundedRect(renderer, r, std::min(r.width, r.height) * 0.2f, tint);
    }
  }

 private:
  const host::Sprite* sprite_;
  host::Color color_{1, 1, 1, 1};
  bool pressed_ = false;
  std::vector<std::function<void()>> listeners_;
};

// A value kept between min_ and max_, set by code or by dragging the knob. Both ways end in
// SetValue, so clamping and the calls to listeners happen in one place.
class SliderWidget final : public WidgetBase<host::Slider> {
 public:
  // std::clamp requires that minValue is not greater than maxValue.
  SliderWidget(float minValue, float maxValue, float value)
      : min_(minValue), max_(maxValue), value_(std::clamp(value, minValue, maxValue)) {}

  float GetValue() const override { return value_; }
  void SetValue(float value) override {
    const float clamped = std::clamp(value, min_, max_);
    // The clamped value is compared, so setting 12 on a slider from 0 to 10 that already stands at
    // 10 tells nobody.
    if (clamped == value_) return;
    value_ = clamped;
    const auto listeners = listeners_;
    // The field is read anew for each call: when a listener sets another value, the listeners
    // after it get that newer one.
    for (const auto& listener : listeners) listener(value_);
  }
  void AddValueChangedListener(std::function<void(float)> listener) override {
    listeners_.push_back(std::move(listener));
  }

  bool Interactive() const override { return true; }
  void PointerDown(host::Vec2 p) override {
    // The knob jumps to the pointer on the press itself, before any drag.
    dragging_ = true;
    Follow(p);
  }
  void PointerDrag(host::Vec2 p) override {
    if (dragging_) Follow(p);
  }
  void PointerUp(host::Vec2 p, bool) override {
    // The place of release counts even outside the widget, where Follow clamps it to an end of the
    // track.
    if (dragging_) Follow(p);
    dragging_ = false;
  }

  void Draw(Renderer& renderer, TextMeasure&, float screenHeight) const override {
    const host::Rect r = draw::ToYDown(ScreenRect(), screenHeight);
    const float trackH = r.height * 0.3f;
    const float knobR = r.height * 0.45f;
    // The track is shortened by the knob's radius at both ends, so the knob stays within the
    // rectangle. At 200 by 40 the radius is 18 and the track runs from 18 to 182.
    const host::Rect track{r.x + knobR, r.y + (r.height - trackH) * 0.5f, r.width - 2 * knobR,
                           trackH};
    draw::FillRoundedRect(renderer, track, trackH * 0.5f, {0.82f, 0.84f, 0.9f, 1});
    // An empty range would divide by zero; the knob then rests at the left end.
    const float t = max_ > min_ ? (value_ - min_) / (max_ - min_) : 0.0f;
    const host::Rect fill{track.x, track.y, track.width * t, trackH};
    if (fill.width > 0)
      draw::FillRoundedRect(renderer, fill, trackH * 0.5f, {0.2f, 0.55f, 0.95f, 1});
    const host::Vec2 knob{track.x + track.width * t, r.y + r.height * 0.5f};
    draw::FillCircle(renderer, knob, knobR, {0.15f, 0.2f, 0.35f, 1});
    draw::FillCircle(renderer, knob, knobR * 0.8f, {1, 1, 1, 1});
  }

 private:
  // Reverses the placing of the knob in Draw, so its factor 0.45 must match the one there. At 200
  // by 40 with the left edge at 0, a pointer at x = 100 gives (100 - 18) / 164 = 0.5, which is 5
  // in a range from 0 to 10. Only x matters, so no flip of y is needed.
  void Follow(host::Vec2 p) {
    const host::Rect r = ScreenRect();
    const float knobR = r.height * 0.45f;
    const float span = r.width - 2 * knobR;
    // A widget too narrow for its knob has no track left, and every pointer position then gives
    // the lowest value.
    const float t = span > 0 ? std::clamp((p.x - r.x - knobR) / span, 0.0f, 1.0f) : 0.0f;
    SetValue(min_ + (max_ - min_) * t);
  }

  float min_, max_, value_;
  bool dragging_ = false;
  std::vector<std::function<void(float)>> listeners_;
};

class ToggleWidget final : public WidgetBase<host::Toggle> {
 public:
  explicit ToggleWidget(bool on) : on_(on) {}
  bool IsOn() const override { return on_; }
  void SetIsOn(bool on) override {
    // Setting the state it already has runs no listeners.
    if (on == on_) return;
    on_ = on;
    const auto listeners = listeners_;
    for (const auto& listener : listeners) listener(on_);
  }
  void AddValueChangedListener(std::function<void(bool)> listener) override {
    listeners_.push_back(std::move(listener));
  }

  bool Interactive() const override { return true; }
  void PointerUp(host::Vec2, bool inside) override {
    // No press needs to be remembered: WidgetSystem sends the release only to the widget that took
    // the press.
    if (inside) SetIsOn(!on_);
  }

  void Draw(Renderer& renderer, TextMeasure&, float screenHeight) const override {
    const host::Rect r = draw::ToYDown(ScreenRect(), screenHeight);
    // The pill is at most 0.6 times as high as wide and centred vertically: in 100 by 100 it is 60
    // high and starts 20 below the top.
    const float h = std::min(r.height, r.width * 0.6f);
    const host::Rect pill{r.x, r.y + (r.height - h) * 0.5f, r.width, h};
    draw::FillRoundedRect(
        renderer, pill, h * 0.5f,
        on_ ? host::Color{0.2f, 0.75f, 0.35f, 1} : host::Color{0.7f, 0.72f, 0.78f, 1});
    const float knobR = h * 0.4f;
    // The knob's centre is that of the rounded end, half a height in; its radius of 0.4 heights
    // leaves a rim of a tenth.
    const float cx = on_ ? pill.x + pill.width - h * 0.5f : pill.x + h * 0.5f;
    draw::FillCircle(renderer, {cx, pill.y + h * 0.5f}, knobR, {1, 1, 1, 1});
  }

 private:
  bool on_;
  std::vector<std::function<void(bool)>> listeners_;
};

// Shapes are kept as fractions of the rectangle and turned into triangles in renderer pixels when
// drawn, so they stretch with the widget. Every change to the shapes must mark the cache invalid,
// since Draw compares only the rectangle and the scale.
class SketchWidget final : public WidgetBase<host::Sketch> {
 public:
  void Clear() override {
    shapes_.clear();
    cache_.valid = false;
  }
  void AddRect(host::Vec2 lowerLeft, host::Vec2 upperRight, host::Color color) override {
    Add({Shape::Kind::Rect, lowerLeft, upperRight, 0.0f, color});
  }
  void AddLine(host::Vec2 from, host::Vec2 to, float thickness, host::Color color) override {
    Add({Shape::Kind::Line, from, to, thickness, color});
  }
  void AddDot(host::Vec2 centre, float radius, host::Color color) override {
    Add({Shape::Kind::Dot, centre, centre, radius, color});
  }

  void Draw(Renderer& renderer, TextMeasure&, float screenHeight) const override {
    const host::Rect r = draw::ToYDown(ScreenRect(), screenHeight);
    // The triangles follow the rectangle, so they are made again only when it moves.
    if (!cache_.valid || !(cache_.rect == r) || cache_.scale != std::max(scale.x, scale.y)) {
      // The scale is kept beside the rectangle because thickness and radius depend on it alone:
      // size 100 at scale 2 and size 200 at scale 1 give the same rectangle but different lines.
      cache_ = {true, r, std::max(scale.x, scale.y), Triangles(r, std::max(scale.x, scale.y))};
    }
    if (!cache_.vertices.empty()) renderer.DrawTriangles(nullptr, cache_.vertices);
  }

 private:
  struct Shape {
    enum class Kind { Rect, Line, Dot };
    Kind kind;
    host::Vec2 a, b;
    // The thickness of a line or the radius of a dot, in pixels before scaling; not used for a
    // rectangle.
    float size;
    host::Color color;
  };
  struct Cache {
    bool valid = false;
    host::Rect rect;
    float scale = 1.0f;
    std::vector<Vertex> vertices;
  };

  void Add(const Shape& shape) {
    shapes_.push_back(shape);
    cache_.valid = false;
  }

  std::vector<Vertex> Triangles(const host::Rect& r, float pixelScale) const {
    // Fractions of the rectangle, y up, to renderer pixels, y down.
    auto at = [&r](host::Vec2 p) -> host::Vec2 {
      // In a rectangle of 200 by 100 at the origin, (0.25, 0.75) becomes (50, 25).
      return {r.x + p.x * r.width, r.y + (1.0f - p.y) * r.height};
    };
    std::vector<Vertex> vertices;
    for (const Shape& shape : shapes_) {
      const host::Vec2 a = at(shape.a);
      const host::Vec2 b = at(shape.b);
      switch (shape.kind) {
        case Shape::Kind::Rect:
          // The flip puts the lower left corner at the greater y, and callers may give the corners
          // in any order, so the top left is found by minimum and the size by absolute difference.
          draw::AddRect(
              vertices,
              {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)},
              shape.color);
          break;
        case Shape::Kind::Line: {
          const float dx = b.x - a.x;
          const float dy = b.y - a.y;
          const float length = std::hypot(dx, dy);
          // Two equal points give no direction, and dividing by the length would fail, so nothing
          // is drawn.
          if (length <= 0.0f) break;
          const float half = 0.5f * shape.size * pixelScale;
          // Square ends: the bar reaches half a thickness past each point, so joined lines meet
          // without a notch.
          draw::AddBar(vertices, {(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f},
                       {dx / length, dy / length}, 0.5f * length + half, half, shape.color);
          break;
        }
        case Shape::Kind::Dot:
          draw::AddDisc(vertices, a, shape.size * pixelScale, shape.color);
          break;
      }
    }
    return vertices;
  }

  std::vector<Shape> shapes_;
  mutable Cache cache_;
};

}  // namespace engine
