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

  /// Runs the action of the button that `pressed` is named after; nothing for nullptr or for
  /// any other name. Pass PressedObject, once a frame.
  void Press(const host::GameObject* pressed) const;

  /// The start of every button's action: false, with nothing done, once `button` is no longer
  /// clickable; otherwise every button of the screen is disarmed and `button` shows its flash
  /// colour.
  bool Take(MenuShapeScript& button) const;

 private:
  struct Entry {
    MenuShapeScript* button;
    std::function<void()> action;
  };
  std::vector<Entry> entries;
};

}  // namespace game
