#pragma once
#include <string>
#include <vector>

#include "engine/Backend.h"
#include "host/Gui.h"

namespace engine {

/// The immediate-mode label drawer. Labels asked for during the label pass are kept as
/// commands and drawn after the scene; outside the pass Label does nothing.
class GuiPass final : public host::Gui {
 public:
  explicit GuiPass(TextMeasure& measure) : measure_(measure) {}

  host::Vec2 CalcSize(const host::GuiStyle& style, std::string_view text) override;
  void Label(const host::Rect& rect, std::string_view text, const host::GuiStyle& style) override;

  void BeginPass();
  void EndPass() { inPass_ = false; }

  struct Command {
    host::Rect rect;
    std::string text;
    int fontSize;
    host::Color color;
  };
  /// The labels of the last pass, in the order drawn.
  const std::vector<Command>& Commands() const { return commands_; }
  void Draw(Renderer& renderer) const;

 private:
  TextMeasure& measure_;
  bool inPass_ = false;
  std::vector<Command> commands_;
};

}  // namespace engine
