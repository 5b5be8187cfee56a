/*
 * Maps presses and the Back key to the actions of a screen's buttons. Press looks up the action,
 * the action asks Take or TakeAll for leave to go on, and the shared `taken` flag grants that to
 * the first caller and refuses later ones.
 */
#include "menus/MenuButtons.h"

#include <utility>

namespace game {

MenuShapeScript& MenuButtons::Add(host::Host& host, const MenuButtonSetup& setup,
                                  host::Widget& icon, float iconSide,
                                  std::function<void()> action) {
  MenuShapeScript& button = CreateMenuButton(host, setup);
  PlaceButtonIcon(icon, iconSide, setup.x, setup.y);
  entries.push_back({&button, std::move(action)});
  return button;
}

void MenuButtons::OnAppEvent(host::AppEvent event) {
  if (host::IsBack(event)) backAsked = true;
}

void MenuButtons::Press(const host::GameObject* pressed) {
  // The request is cleared before the action runs, so one Back event is answered by one Press.
  if (std::exchange(backAsked, false)) {
    for (const Entry& entry : entries) {
      if (entry.button == backButton) entry.action();
    }
  }
  if (pressed == nullptr) return;
  for (const Entry& entry : entries) {
    // By name, as the screens have always told their buttons apart.
    if (pressed->Name() == entry.button->GetGameObject().Name()) entry.action();
  }
}

bool MenuButtons::Take(MenuShapeScript& button) {
  // The clickable test comes first, so a disarmed button is refused before TakeAll can set
  // `taken`.
  if (!button.isClickable || !TakeAll()) return false;
  TintMenuButton(button, button.flashColor);
  return true;
}

bool MenuButtons::TakeAll() {
  if (taken) return false;
  taken = true;
  for (const Entry& entry : entries) entry.button->isClickable = false;
  return true;
}

}  // namespace game
