#pragma once
#include <string_view>

namespace core {

/// The names the game's pictures are defined and found by, every one of them: scene content
/// draws a picture under its name and the scripts ask for it by the same name. A new picture
/// adds its own here. Never instantiated.
struct SpriteNames {
  SpriteNames() = delete;

  /// The answer shapes; a dealt shape takes its kind from its sprite's name.
  static constexpr std::string_view TRIANGLE = "Triangle";
  static constexpr std::string_view SQUARE = "Square";
  static constexpr std::string_view CIRCLE = "Circle";

  /// The menu shape buttons; a button takes its kind from its sprite's name.
  static constexpr std::string_view MENU_CIRCLE = "Circle2";
  static constexpr std::string_view MENU_TRIANGLE = "Triangle2";
  static constexpr std::string_view MENU_SQUARE = "Square2";
  static constexpr std::string_view MENU_HEXAGON = "Hexagon";

  /// The icons laid over buttons and beside the game's figures.
  static constexpr std::string_view ICON_PLAY = "Icon.Play";
  static constexpr std::string_view ICON_PAUSE = "Icon.Pause";
  static constexpr std::string_view ICON_SOUND_ON = "Icon.SoundOn";
  static constexpr std::string_view ICON_SOUND_OFF = "Icon.SoundOff";
  static constexpr std::string_view ICON_SETTINGS = "Icon.Settings";
  static constexpr std::string_view ICON_STATS = "Icon.Stats";
  static constexpr std::string_view ICON_QUIT = "Icon.Quit";
  static constexpr std::string_view ICON_BACK = "Icon.Back";
  static constexpr std::string_view ICON_MENU = "Icon.Menu";
  static constexpr std::string_view ICON_REPLAY = "Icon.Replay";
  static constexpr std::string_view ICON_CLOSE = "Icon.Close";
  static constexpr std::string_view ICON_NEXT = "Icon.Next";
  static constexpr std::string_view ICON_PREVIOUS = "Icon.Previous";
  static constexpr std::string_view ICON_LEVEL = "Icon.Level";
  static constexpr std::string_view ICON_SCORE = "Icon.Score";
  static constexpr std::string_view ICON_TIME = "Icon.Time";
  static constexpr std::string_view ICON_ANSWER = "Icon.Answer";
  static constexpr std::string_view ICON_SHAPES = "Icon.Shapes";

  /// The pause panel's card, also behind the instruction pages, and the pill behind buttons.
  static constexpr std::string_view PANEL = "Panel";
  static constexpr std::string_view BUTTON = "Button";
  /// The game's name over the main menu.
  static constexpr std::string_view TITLE = "Title";
  /// The backdrop behind every scene, and the loading screen's plane.
  static constexpr std::string_view BACKGROUND = "Background";
  static constexpr std::string_view PLANE = "Plane";
};

}  // namespace core
