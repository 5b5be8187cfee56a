#pragma once
// The game's pictures, drawn in code: the shape tokens, the icons, the panels and the
// backdrops.

#include <memory>
#include <string_view>

#include "host/Physics.h"
#include "host/Sprites.h"

namespace content {

/// Width in world units that every shape sprite covers at scale 1: the full width of the
/// portrait screen, whose camera shows 5 units of height at 9:16. Shapes are scaled down from
/// it in the game.
constexpr float SHAPE_WORLD_WIDTH = 2.8125f;

/// The backdrop's gradient, top to bottom, and its mean: the colour behind the scenes. The bands
/// beside the canvas on a screen of another shape go on with the gradient.
constexpr host::Color BACKGROUND_TOP{0.86f, 0.93f, 1.0f, 1.0f};
constexpr host::Color BACKGROUND_BOTTOM{0.93f, 0.88f, 0.99f, 1.0f};
constexpr host::Color BACKGROUND_MEAN{(BACKGROUND_TOP.r + BACKGROUND_BOTTOM.r) / 2.0f,
                                      (BACKGROUND_TOP.g + BACKGROUND_BOTTOM.g) / 2.0f,
                                      (BACKGROUND_TOP.b + BACKGROUND_BOTTOM.b) / 2.0f, 1.0f};

class Easel;

/// Defines every sprite of the game, each drawn when the library first needs its pixels, or
/// taken from `easel` when given and drawn there already: the shapes "Circle", "Square",
/// "Triangle", the menu shapes "Circle2", "Square2", "Triangle2", "Hexagon" (512 x 512 px,
/// drawn white to be tinted), the 256 x 256 "Icon.*" pictures, and "Panel", "Button", "Title",
/// "Background" and "Plane". Call once before the first scene loads; defining again replaces
/// them.
void RegisterArt(host::SpriteLibrary& sprites, Easel* easel = nullptr);

/// The pictures of one run that an ArtAhead draws ahead of it, each kept until the run first
/// asks for it: whoever comes first draws a picture, the ArtAhead or the run, and the other
/// takes it or never draws it. Make one for a run that draws ahead, before the ArtAhead and
/// the sprite library it serves, and keep it until both are gone. Any thread.
class Easel {
 public:
  Easel();
  ~Easel();
  Easel(const Easel&) = delete;
  Easel& operator=(const Easel&) = delete;

 private:
  friend void RegisterArt(host::SpriteLibrary& sprites, Easel* easel);
  friend class ArtAhead;
  struct Slots;
  std::unique_ptr<Slots> slots_;
};

/// Draws the game's pictures onto `easel` on a thread of its own from its making on, so that a
/// window's first frames find them drawn: the main menu's first, the others once
/// FirstFrameShown is called. A picture that the run asks for before the thread has it is
/// drawn where it is asked for, and each is drawn once. Make one, at most, for an easel, and
/// only where there are threads (not in a browser). Its end waits for the picture in hand and
/// drops those never asked for.
class ArtAhead {
 public:
  explicit ArtAhead(Easel& easel);
  ~ArtAhead();
  /// The first frame is on the screen: the pictures of the other screens may be drawn now.
  void FirstFrameShown();
  ArtAhead(const ArtAhead&) = delete;
  ArtAhead& operator=(const ArtAhead&) = delete;

 private:
  struct Worker;
  std::unique_ptr<Worker> worker_;
};

/// The outline of the figure drawn on the shape sprite `spriteName`, in the sprite's local
/// world units at scale 1 with the origin at the sprite's centre and y up: a circle for
/// "Circle"/"Circle2", the square's 4 corners, the triangle's 3 or the hexagon's 6 points as a
/// convex counter-clockwise polygon. Any other name gets the circle of "Circle".
host::ColliderDef ShapeCollider(std::string_view spriteName);

}  // namespace content
