/*
 * Queues labels between BeginPass and EndPass and replays them in order through the renderer; Draw
 * leaves the queue intact, and the next BeginPass empties it.
 */
#include "engine/GuiPass.h"

namespace engine {

host::Vec2 GuiPass::CalcSize(const host::GuiStyle& style, std::string_view text) {
  return measure_.Measure(std::string(text), style.fontSize);
}

void GuiPass::Label(const host::Rect& rect, std::string_view text, const host::GuiStyle& style) {
  if (!inPass_) return;
  // Copied, because the caller's view may be gone by Draw.
  commands_.push_back({rect, std::string(text), style.fontSize, style.textColor});
}

void GuiPass::BeginPass() {
  commands_.clear();
  inPass_ = true;
}

void GuiPass::Draw(Renderer& renderer) const {
  for (const Command& c : commands_) {
    renderer.DrawText(c.text, c.rect.x, c.rect.y, c.fontSize, c.color);
  }
}

}  // namespace engine
