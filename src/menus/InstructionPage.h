#pragma once
#include "host/Camera.h"
#include "host/Widgets.h"

namespace game {

/// One page of the instructions: a title, a text and a picture from the scene. Every page is
/// laid out at the same places, so the pages overlap and only the one shown is seen. The
/// widgets belong to the scene; the page only points at them.
class InstructionPage {
 public:
  /// Lays the three widgets out through `camera` and hides them. They must outlive the page.
  InstructionPage(host::Label& title, host::Label& guidelines, host::Image& instructionIcon,
                  const host::Camera& camera);

  /// Shows the page's three widgets.
  void EnableInstructionPage();
  /// Hides them; they stay in the scene.
  void DisableInstructionPage();

 private:
  void SetVisible(bool visible);

  host::Label* title;
  host::Label* guidelines;
  host::Image* instructionIcon;
};

}  // namespace game
