/*
 * Makes and owns the widgets, sends the pointer to one of them at a time and draws them all.
 * Created widgets go into widgets_, whose order is the order of drawing and, read backwards, of
 * taking a press; foreseen ones wait in a queue of their own until prepared. Parents, the captured
 * widget and the sets of labels are bare pointers into widgets_, which hold because widgets are
 * removed only all together, in Clear. Shared font sizes must be settled before any label is laid
 * out for drawing, so Draw and LayOutLabels both begin with that.
 */
#include "engine/WidgetSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/WidgetKinds.h"

namespace engine {

// The corner is the lower left one, as y points up: size 100 by 40 at scale 2 by 1 around (300,
// 200) gives x 200, y 180, width 200, height 40.
host::Rect AnyWidget::ScreenRect() const {
  const float w = size.x * scale.x;
  const float h = size.y * scale.y;
  return {position.x - w * 0.5f, position.y - h * 0.5f, w, h};
}

template <class T, class... Args>
std::unique_ptr<T> WidgetSystem::Make(const host::WidgetDef& def, Args&&... args) {
  auto widget = std::make_unique<T>(std::forward<Args>(args)...);
  widget->name = def.name;
  widget->position = def.position;
  widget->size = def.size;
  widget->visible = def.visible;
  return widget;
}

template <class T, class... Args>
T& WidgetSystem::Add(const host::WidgetDef& def, Args&&... args) {
  std::unique_ptr<T> widget = Make<T>(def, std::forward<Args>(args)...);
  // A cast across from the host interface; a parent that is not an AnyWidget gives nullptr, and
  // the widget then counts as having none.
  widget->parent = def.parent != nullptr ? dynamic_cast<AnyWidget*>(def.parent) : nullptr;
  // The widget lives on the heap, so this reference stays good when the vector grows, until Clear.
  T& ref = *widget;
  widgets_.push_back(std::move(widget));
  return ref;
}

host::Label& WidgetSystem::CreateLabel(const host::WidgetDef& def, std::string text, float fontSize,
                                       host::TextAlign align, host::Color color) {
  return Add<LabelWidget>(def, std::move(text), fontSize, align, color);
}

host::Image& WidgetSystem::CreateImage(const host::WidgetDef& def, const host::Sprite* sprite,
                                       host::Color color) {
  return Add<ImageWidget>(def, sprite, color);
}

host::Button& WidgetSystem::CreateButton(const host::WidgetDef& def, const host::Sprite* sprite) {
  return Add<ButtonWidget>(def, sprite);
}

host::Slider& WidgetSystem::CreateSlider(const host::WidgetDef& def, float minValue, float maxValue,
                                         float value) {
  return Add<SliderWidget>(def, minValue, maxValue, value);
}

host::Toggle& WidgetSystem::CreateToggle(const host::WidgetDef& def, bool on) {
  return Add<ToggleWidget>(def, on);
}

host::Sketch& WidgetSystem::CreateSketch(const host::WidgetDef& def) {
  return Add<SketchWidget>(def);
}

void WidgetSystem::ForeseeImage(const host::WidgetDef& def, const host::Sprite* sprite,
                                host::Color color) {
  if (sprite != nullptr) foreseen_.push_back(Make<ImageWidget>(def, sprite, color));
}

void WidgetSystem::ForeseeLabel(const host::WidgetDef& def, const std::string& text, float fontSize,
                                host::TextAlign align) {
  if (!text.empty()) {
    // The colour plays no part in the layout, so a default one does for preparing.
    foreseen_.push_back(Make<LabelWidget>(def, text, fontSize, align, host::Color{}));
  }
}

bool WidgetSystem::PrepareForeseen(Renderer& renderer, TextMeasure& measure, float screenHeight) {
  if (foreseen_.empty()) return false;
  // A widget stays at the front until its Prepare returns true, so one picture may take several
  // calls. The call that empties the queue still returns true.
  if (foreseen_.front()->Prepare(renderer, measure, screenHeight)) foreseen_.pop_front();
  return true;
}

void WidgetSystem::ShareFontSize(const std::vector<host::Label*>& labels) {
  std::vector<LabelWidget*> set;
  for (host::Label* label : labels) {
    auto* widget = dynamic_cast<LabelWidget*>(label);
    if (widget == nullptr) continue;
    // A label belongs to one set at most; in two, the set fitted last would overwrite the size
    // from the other.
    for (std::vector<LabelWidget*>& earlier : sharedSizes_) std::erase(earlier, widget);
    set.push_back(widget);
  }
  // Not std::erase_if: see SceneWorld::ApplyDestroyRequests.
  sharedSizes_.erase(std::remove_if(sharedSizes_.begin(), sharedSizes_.end(),
                                    [](const auto& earlier) { return earlier.empty(); }),
                     sharedSizes_.end());
  // A label passed alone leaves its earlier set and is then limited only by its own fit.
  if (!set.empty()) sharedSizes_.push_back(std::move(set));
}

void WidgetSystem::FitSharedSizes(TextMeasure& measure, float screenHeight) const {
  for (const std::vector<LabelWidget*>& set : sharedSizes_) {
    // 0 means no label with text yet. Fits of 24 and 18 beside an empty label give 18 to all
    // three.
    int size = 0;
    for (const LabelWidget* label : set) {
      if (label->GetText().empty()) continue;
      // Layout would already be limited by the size settled last time, and the set could never
      // grow again.
      const int own = label->OwnLayout(measure, screenHeight).fontSize;
      size = size == 0 ? own : std::min(size, own);
    }
    for (LabelWidget* label : set) label->SetSharedSize(size);
  }
}

bool WidgetSystem::HandlePointer(const PointerEvent& event) {
  switch (event.kind) {
    case PointerEvent::Kind::Down: {
      captured_ = nullptr;
      // The last made is drawn on top, so it gets the press.
      for (auto it = widgets_.rbegin(); it != widgets_.rend(); ++it) {
        AnyWidget& w = **it;
        // Widgets that are not interactive are passed over, so an image on top of a button does
        // not block it.
        if (w.Interactive() && w.Shown() && draw::Contains(w.ScreenRect(), event.position)) {
          captured_ = &w;
          break;
        }
      }
      if (captured_ == nullptr) return false;
      captured_->PointerDown(event.position);
      return true;
    }
    case PointerEvent::Kind::Move:
      if (captured_ == nullptr) return false;
      captured_->PointerDrag(event.position);
      return true;
    case PointerEvent::Kind::Up: {
      if (captured_ == nullptr) return false;
      AnyWidget* w = captured_;
      // Released first, because PointerUp may run listeners that call back into this system.
      captured_ = nullptr;
      // A widget hidden during the press counts as released outside, so it is not clicked.
      w->PointerUp(event.position, w->Shown() && draw::Contains(w->ScreenRect(), event.position));
      return true;
    }
  }
  return false;
}

void WidgetSystem::Draw(Renderer& renderer, TextMeasure& measure, float screenHeight) const {
  FitSharedSizes(measure, screenHeight);
  for (const auto& w : widgets_) {
    if (w->Shown()) w->Draw(renderer, measure, screenHeight);
  }
}

void WidgetSystem::Clear() {
  // The bare pointers go before the widgets they point to.
  captured_ = nullptr;
  sharedSizes_.clear();
  widgets_.clear();
  foreseen_.clear();
}

std::vector<WidgetSystem::LabelLayout> WidgetSystem::LayOutLabels(TextMeasure& measure,
                                                                  float screenHeight) const {
  FitSharedSizes(measure, screenHeight);
  std::vector<LabelLayout> labels;
  for (const auto& w : widgets_) {
    if (const auto* label = dynamic_cast<const LabelWidget*>(w.get())) {
      // The layout is copied, so the result does not change when the label's cache is refilled.
      labels.push_back({label, label->TextBox(screenHeight), label->Layout(measure, screenHeight)});
    }
  }
  return labels;
}

host::Widget* WidgetSystem::Find(const std::string& name) const {
  for (const auto& w : widgets_) {
    // Names need not be unique; the widget made earliest wins.
    if (w->name == name) return &w->AsWidget();
  }
  return nullptr;
}

}  // namespace engine
