#pragma once
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Backend.h"
#include "engine/TextLayout.h"
#include "host/Widgets.h"

namespace engine {

class WidgetSystem;
class LabelWidget;

/// What every widget of the system shares, whatever its kind.
class AnyWidget {
 public:
  virtual ~AnyWidget() = default;

  std::string name;
  host::Vec2 position;
  host::Vec2 size;
  host::Vec3 scale{1, 1, 1};
  bool visible = true;
  AnyWidget* parent = nullptr;

  /// True when this and every parent are visible.
  bool Shown() const { return visible && (parent == nullptr || parent->Shown()); }
  /// The drawn rectangle in screen pixels, y up: centre ± size × scale / 2.
  host::Rect ScreenRect() const;

  virtual host::Widget& AsWidget() = 0;
  virtual bool Interactive() const { return false; }
  virtual void PointerDown(host::Vec2) {}
  virtual void PointerDrag(host::Vec2) {}
  virtual void PointerUp(host::Vec2, bool /*inside*/) {}
  virtual void Draw(Renderer& renderer, TextMeasure& measure, float screenHeight) const = 0;
  /// Makes ahead what a first Draw would make (a picture at the size shown); false while there
  /// is more to do in a later call.
  virtual bool Prepare(Renderer& /*renderer*/, TextMeasure& /*measure*/,
                       float /*screenHeight*/) const {
    return true;
  }
};

/// The retained widgets of the scene on show: made through host::Ui, operated by the
/// pointer, drawn in the order made (children after their parents), and all removed when the
/// scene is replaced.
class WidgetSystem final : public host::Ui {
 public:
  host::Label& CreateLabel(const host::WidgetDef& def, std::string text, float fontSize,
                           host::TextAlign align, host::Color color) override;
  host::Image& CreateImage(const host::WidgetDef& def, const host::Sprite* sprite,
                           host::Color color) override;
  host::Button& CreateButton(const host::WidgetDef& def, const host::Sprite* sprite) override;
  host::Slider& CreateSlider(const host::WidgetDef& def, float minValue, float maxValue,
                             float value) override;
  host::Toggle& CreateToggle(const host::WidgetDef& def, bool on) override;
  host::Sketch& CreateSketch(const host::WidgetDef& def) override;
  void ShareFontSize(const std::vector<host::Label*>& labels) override;
  void ForeseeImage(const host::WidgetDef& def, const host::Sprite* sprite,
                    host::Color color) override;
  void ForeseeLabel(const host::WidgetDef& def, const std::string& text, float fontSize,
                    host::TextAlign align) override;

  /// Prepares the widget foreseen earliest of those still waiting, as its first draw would
  /// (through `renderer`, outside any frame), or a share of it; false when none waits.
  bool PrepareForeseen(Renderer& renderer, TextMeasure& measure, float screenHeight);
  /// Foreseen widgets not prepared yet.
  std::size_t ForeseenCount() const { return foreseen_.size(); }

  /// Feeds one pointer event; listeners run from here. Returns true when a widget took it.
  bool HandlePointer(const PointerEvent& event);
  void Draw(Renderer& renderer, TextMeasure& measure, float screenHeight) const;
  void Clear();

  /// A label as Draw lays it out, in renderer pixels (y down): the box its text must keep
  /// to (the rectangle less the margins) and the lines drawn there.
  struct LabelLayout {
    const host::Label* label;
    host::Rect box;
    TextLayout text;
  };
  /// Every label, shown or not, in the order made (tests: what each text looks like in its
  /// box).
  std::vector<LabelLayout> LayOutLabels(TextMeasure& measure, float screenHeight) const;

  /// The first widget with this name, or nullptr (tests and the bot).
  host::Widget* Find(const std::string& name) const;
  std::size_t Count() const { return widgets_.size(); }

 private:
  template <class T, class... Args>
  static std::unique_ptr<T> Make(const host::WidgetDef& def, Args&&... args);
  template <class T, class... Args>
  T& Add(const host::WidgetDef& def, Args&&... args);
  /// Settles each set's shared size before its labels are laid out.
  void FitSharedSizes(TextMeasure& measure, float screenHeight) const;

  std::vector<std::unique_ptr<AnyWidget>> widgets_;
  /// Widgets of scenes to come, made to be prepared and never drawn, in the order foreseen.
  std::deque<std::unique_ptr<AnyWidget>> foreseen_;
  /// The sets of labels drawn at one size, each in the order given.
  std::vector<std::vector<LabelWidget*>> sharedSizes_;
  AnyWidget* captured_ = nullptr;
};

}  // namespace engine
