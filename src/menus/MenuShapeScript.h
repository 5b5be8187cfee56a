#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "core/Shape.h"
#include "host/Host.h"

namespace game {

/// The spinning shape behind a menu button. A menu makes it from the template "CircleMenu",
/// names the object (its hit test compares that name), sets the two colours, then calls
/// UploadSprite, UploadPosition and BuildGUI and makes it clickable, all before onBegin. It
/// spins with a speed that swells and ebbs, and plays its click on any press on a collider
/// while clickable; the menu itself decides what the press means.
class MenuShapeScript final : public host::SceneBehaviour {
 public:
  /// Scene content's answer to a new sprite on the object, e.g. a collider of the new outline.
  using SpriteChanged = std::function<void(host::GameObject& object, const host::Sprite& sprite)>;

  /// The button's resting colour; held here, applied by the menu.
  host::Color mainColor;
  /// The colour the menu shows while the button is pressed.
  host::Color flashColor;
  /// Whether a press plays the click; false until the menu has set the button up.
  bool isClickable = false;

  /// Set by the template, before UploadSprite is first called; may stay empty.
  void SetSpriteChangedListener(SpriteChanged listener) { spriteChanged = std::move(listener); }

  /// Tints the sprite with `c` and remembers it.
  void UploadColor(host::Color c);
  /// Shows the sprite named `spriteName` and, for a menu shape sprite ("Circle2",
  /// "Triangle2", "Square2", "Hexagon"), takes on its kind; any other name keeps the kind.
  void UploadSprite(std::string_view spriteName);
  /// Puts the shape's centre on the screen point (x × screenWidth, y × screenHeight), x and y
  /// being fractions of the safe area.
  void UploadPosition(double x, double y);
  /// Prepares the word label; it is never drawn, so this has no visible effect. Safe to call
  /// before a kind is chosen.
  void BuildGUI();
  /// The word for the label BuildGUI prepares.
  void SetWord(const std::string& newWord) { word = newWord; }
  /// Degrees added to the rotation on each frame.
  void SetSpinningSpeed(float speed) { spinningSpeed = speed; }
  /// The body's world position now.
  float GetX() const;
  float GetY() const;

  /// The speed in degrees per frame that the next frame will start from.
  float GetSpinningSpeed() const { return spinningSpeed; }
  /// The kind chosen by UploadSprite, or nullptr before one was chosen.
  const core::Shape* GetShape() const { return shape.get(); }
  /// Screen pixels of the body's centre after UploadPosition.
  host::Vec2 GetMenuShapeScreenPosition() const { return menuShapeScreenPosition; }

  void onBegin() override;
  void onFrame() override;

 private:
  void PlayAudio();

  host::Color color;
  std::unique_ptr<core::Shape> shape;
  host::Vec2 menuShapeScreenPosition;
  float spinningSpeed = 0.0f;
  float minSpeed = 0.0f;
  float maxSpeed = 0.0f;
  bool increaseSpeed = false;

  std::string word;
  host::GuiStyle wordStyle;
  host::Rect wordRect;
  SpriteChanged spriteChanged;
};

/// What a menu gives one of its buttons.
struct MenuButtonSetup {
  std::string name;
  host::Color mainColor;
  host::Color flashColor;
  std::string_view sprite;
  double x = 0.5;  ///< Fraction of the safe area's width.
  double y = 0.5;  ///< Fraction of the safe area's height.
};

/// Makes a menu button from the template "CircleMenu" at the world origin and sets it up in
/// the order the button expects: name, colours, sprite, position, label, clickable. Leaves
/// the tint to the caller. The template must be registered.
MenuShapeScript& CreateMenuButton(host::Host& host, const MenuButtonSetup& setup);

/// Says that a scene to come will make the button CreateMenuButton makes of `setup`, tinted
/// `tint` and turning, so that its picture can be made in the slack before that scene (see
/// host::World::ForeseeSprite). Makes nothing.
void ForeseeMenuButton(host::Host& host, const MenuButtonSetup& setup, host::Color tint);

/// Tints a button's sprite.
void TintMenuButton(MenuShapeScript& button, host::Color color);

/// The object whose collider lies under the pointer in a frame in which the pointer went
/// down, or nullptr (no press this frame, or nothing there). The menus' hit test.
host::GameObject* PressedObject(host::Host& host);

/// Sizes an icon square and puts its centre on the screen point (x × screenWidth,
/// y × screenHeight), where its button stands.
void PlaceButtonIcon(host::Widget& icon, float side, double x, double y);

}  // namespace game
