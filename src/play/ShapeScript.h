#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "core/Equation.h"
#include "core/Shape.h"
#include "host/Host.h"

namespace game {

/// One answer shape of the game scene: a tinted sprite on a 2D body that drifts to and fro
/// across the middle of the screen, turns back beyond a central band and wears its equation
/// as a screen-space label. `Main` makes four per round from the template "Circle", sets each
/// up between onCreate and onBegin, and destroys them all after any tap.
class ShapeScript final : public host::SceneBehaviour {
 public:
  /// The template's sprite; only its name is read (`GetSpriteName`). Set by the template.
  const host::Sprite* sprite = nullptr;
  /// Sounds for a right and a wrong tap; set by the template, owned by the object.
  host::SoundSource* corr = nullptr;
  host::SoundSource* incorr = nullptr;
  /// The body the object should carry while it shows the sprite of a given name. Set by the
  /// template, so that the collider always matches the outline on show; when empty the body
  /// made by the template stays.
  std::function<host::BodyDef(const std::string& spriteName)> bodyForSprite;

  /// The question carried; set by `UpdateEq` before `BuildGUI`.
  std::optional<core::Equation> eq;

  /// Draws the directions and speeds from the shape's own generator and the host's.
  void onCreate() override;
  /// Draws the size from the kind, sets the sound volumes and shows the main colour.
  void onBegin() override;
  /// Drifts, frozen while paused, and on every fourth frame turns beyond the band's edges.
  void onPhysicsStep() override;
  /// Draws the equation centred on the shape, unless paused.
  void onDrawGui() override;
  /// Lets contacts turn the shape from the first one on.
  void onContact(host::GameObject& other) override;

  // Set-up calls, in the order the round builder makes them right after instancing.

  /// Tints the sprite with `c` and keeps it as the main colour, shown from onBegin on.
  void UploadColor(host::Color c);
  /// Tints the sprite with `c` and keeps it as the colour a tap flashes.
  void UploadColorAfterClick(host::Color c);
  /// Shows the sprite of that name and takes the shape kind that goes with it ("Circle",
  /// "Triangle", "Square"); any other name changes the sprite but keeps the kind. A name no
  /// sprite bears keeps the sprite on show.
  void UploadSprite(const std::string& spriteName);
  /// Puts the body at once at the fractions `x`, `y` of the safe area's width and height.
  void UploadPosition(float x, float y);
  /// Holds `e` and tells the shape kind how many characters its text has.
  void UpdateEq(const core::Equation& e);
  /// Sets the vertical direction: true moves up the screen.
  void SetUp(bool up);
  /// Makes the label's content, style, size and rectangle; needs a kind and an equation.
  void BuildGUI();

  // Calls of the running game.

  /// True while paused: the body sleeps and the label is hidden.
  void SetIsPaused(bool paused);
  /// Whether the carried equation is the round's right one.
  bool IsCorrect() const;
  /// Shows the flash colour of a tap.
  void FlashShape();
  /// The edge rule on a viewport point (0..1): false from 0.7 on, true up to 0.3, otherwise
  /// the current direction. Updates the direction and returns it.
  bool GoToRight(host::Vec2 p);
  /// The same rule for the vertical direction on the point's y.
  bool GoUp(host::Vec2 p);

  // Further operations; the game flow does not use them.

  /// Plays the right or wrong sound by the equation and writes which to the debug log.
  void PlaySound();
  /// Sets the horizontal direction: true moves right.
  void SetRight(bool right);
  /// The carried equation; legal after `UpdateEq`.
  const core::Equation& GetEquation() const { return *eq; }
  /// The body's world position.
  float GetX() const;
  float GetY() const;
  /// Keeps a text and a flag for callers of their own; the shape shows neither.
  void UpdateEquation(std::string text) { equation = std::move(text); }
  void UpdateCorrectOrNot(bool isCorrect) { correct = isCorrect; }
  /// Regenerates the carried equation for a new level, correctness and answer; the label
  /// shows the new text from the next label pass on. Legal after `UpdateEq`.
  core::Equation UpdateEqu(int level, bool isCorrect, int answer);
  /// The size drawn in onBegin (0 before).
  double GetShapeLength() const { return shapeLength; }
  /// The name of the template's sprite; empty without one.
  std::string GetSpriteName() const;
  /// The label's font size for the current kind, in units of a 1440-pixel-wide screen.
  double UploadFontSize();

  // Read-only views for tests and tools.

  /// The current directions.
  bool IsGoingRight() const { return right; }
  bool IsGoingUp() const { return up; }
  bool IsPaused() const { return isPaused; }
  /// Speeds in world units per second: current (0 while paused) and as drawn at creation.
  float GetVelocityX() const { return velocityX; }
  float GetVelocityY() const { return velocityY; }
  float GetOriginalVelocityX() const { return originalVelocityX; }
  float GetOriginalVelocityY() const { return originalVelocityY; }
  /// The main colour and the flash colour as uploaded.
  host::Color GetColor() const { return color; }
  host::Color GetColorAfterClick() const { return colorAfterClick; }
  /// Body position in screen pixels as of the last physics step; (0, 0) before the first.
  host::Vec2 GetShapeScreenPosition() const { return shapeScreenPosition; }
  /// The label's style and rectangle (label-pass coordinates) as last computed.
  const host::GuiStyle& GetLabelStyle() const { return labelStyle; }
  host::Rect GetWordRect() const { return wordRect; }
  /// The shape kind on show, or nullptr before `UploadSprite` found one.
  const core::Shape* GetShape() const { return shape.get(); }

 private:
  void BuildLabelContent();
  void BuildLabelStyle();
  void CalculateSize();
  void CreateWordRect();

  host::Color color;
  host::Color colorAfterClick;
  float velocityX = 0;
  float velocityY = 0;
  float originalVelocityX = 0;
  float originalVelocityY = 0;
  bool right = false;
  bool up = false;
  std::string equation;
  bool correct = false;
  double shapeLength = 0;
  host::Vec2 shapeScreenPosition;
  std::unique_ptr<core::Shape> shape;
  bool isPaused = false;
  std::string labelContent;
  /// × and ÷ on the label for * and /, as the player chose.
  bool schoolSigns = false;
  host::GuiStyle labelStyle;
  host::Vec2 size;
  host::Rect wordRect;
  std::optional<host::Random> random;
  host::Camera* mainCamera = nullptr;
  host::Body2D* body = nullptr;
  // Frames between two edge tests: the viewport conversion is the costly part of a step.
  int interval = 4;
  host::Vec2 viewportPoint;
  host::Vec2 bodyPosition;
};

}  // namespace game
