#pragma once
#include <functional>
#include <vector>

#include "host/Host.h"
#include "menus/MenuShapeScript.h"

namespace game {

/// A screen's menu buttons, each with the icon laid over it and the action it starts. One
/// press at most is taken: the action that takes it disarms every button of the screen for the
/// rest of the scene, since until the scene changes a second tap on it or on another one would
/// start a second load of a scene already on its way.
class MenuButtons {
 public:
  /// Makes a button as CreateMenuButton does and lays `icon`, a square of side `iconSide`,
  /// over it. `action` runs when a press on the button's object is taken, and should start
  /// with Take. Call in onBegin; the button lives as long as its scene.
  MenuShapeScript& Add(host::Host& host, const MenuButtonSetup& setup, host::Widget& icon,
                       float iconSide, std::function<void()> action);

  /// Makes the Back key start `button`'s action, as a press on it would; `button` must be one
  /// of these.
  void SetBackButton(const MenuShapeScript& button) { backButton = &button; }

  /// Pass every app event the screen gets: Back is kept for the next Press, so that the key and
  /// the button take one path, where the frame's taps are.
  void OnAppEvent(host::AppEvent event);

  /// Runs the back button's action if Back came since the last call, then the action of the
  /// button that `pressed` is named after (nothing for nullptr or any other name). Pass
  /// PressedObject, once a frame.
  void Press(const host::GameObject* pressed);

  /// The start of every button's action: false, with nothing done, once `button` is no longer
  /// clickable; otherwise every button of the screen is disarmed and `button` shows its flash
  /// colour.
  bool Take(MenuShapeScript& button);
  /// The start of an action that leaves the screen by some other control than these buttons
  /// (a button among the widgets): false, with nothing done, once any action has been taken;
  /// otherwise every button of the screen is disarmed.
  bool TakeAll();

 private:
  struct Entry {
    MenuShapeScript* button;
    std::function<void()> action;
  };
  std::vector<Entry> entries;
  const MenuShapeScript* backButton = nullptr;
  bool backAsked = false;
  bool taken = false;
};

}  // namespace game
