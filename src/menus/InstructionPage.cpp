/*
 * Places a page's title, text and picture once, at construction, and from then on only switches
 * the three visible or hidden together.
 */
#include "menus/InstructionPage.h"

#include "core/Constants.h"

namespace game {

namespace {

host::Vec2 ViewportPoint(const host::Camera& camera, float x, float y) {
  const host::Vec3 screen = camera.ViewportToScreen({x, y, 0.0f});
  return {screen.x, screen.y};
}

}  // namespace

InstructionPage::InstructionPage(host::Label& title, host::Label& guidelines,
                                 host::Image& instructionIcon, const host::Camera& camera)
    : title(&title), guidelines(&guidelines), instructionIcon(&instructionIcon) {
  // Sizes derive from these constants, so they must be set before a page is built: a width of 600
  // gives a title font of 60 and a 100 by 100 picture.
  const float w = core::Constants::screenWidth;
  const float h = core::Constants::screenHeight;
  // Here `title` is the reference parameter, which hides the pointer member of the same name.
  title.SetPosition(ViewportPoint(camera, 0.3f, 0.8f));
  title.SetFontSize(w / 10.0f);
  title.SetWidth(0.25f * w);
  title.SetHeight(w / 10.0f);
  guidelines.SetPosition(ViewportPoint(camera, 0.5f, 0.5f));
  guidelines.SetFontSize(w / 20.0f);
  guidelines.SetWidth(w);
  guidelines.SetHeight(h / 5.0f);
  instructionIcon.SetPosition(ViewportPoint(camera, 0.7f, 0.8f));
  instructionIcon.SetWidth(w / 6.0f);
  instructionIcon.SetHeight(w / 6.0f);
  // InstructionsManager builds all its pages first and then enables one, so each has to start
  // hidden.
  DisableInstructionPage();
}

void InstructionPage::EnableInstructionPage() {
  SetVisible(true);
}

void InstructionPage::DisableInstructionPage() {
  SetVisible(false);
}

void InstructionPage::SetVisible(bool visible) {
  title->SetVisible(visible);
  guidelines->SetVisible(visible);
  instructionIcon->SetVisible(visible);
}

}  // namespace game
