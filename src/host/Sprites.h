#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "host/Types.h"

namespace host {

/// A picture known by name. Pixels are straight-alpha RGBA, 8 bits each, rows top to bottom.
/// `worldWidth` is the width the picture covers at scale 1, in world units; its height follows
/// from the pixel aspect.
struct SpriteImage {
  std::string name;
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
  float worldWidth = 1.0f;
};

/// A picture known by its size before it is drawn: the host calls `draw` only when the pixels
/// are first needed, so a run pays only for the pictures it shows.
struct SpriteDef {
  std::string name;
  int width = 0;   ///< Pixels across of the picture `draw` makes.
  int height = 0;  ///< Pixels down of the picture `draw` makes.
  float worldWidth = 1.0f;
  /// Makes the picture, `width` x `height` and named `name`. Called on the main thread, at
  /// most once per registration, and never in a run that draws nothing.
  std::function<SpriteImage()> draw;
};

/// A loaded sprite. Owned by the host's sprite library; valid for the whole run.
class Sprite {
 public:
  virtual ~Sprite() = default;
  /// The name the sprite was registered under.
  virtual const std::string& Name() const = 0;
  /// Size in world units at scale 1.
  virtual Vec2 WorldSize() const = 0;
};

/// The named sprites of the run.
class SpriteLibrary {
 public:
  virtual ~SpriteLibrary() = default;

  /// Registers a picture under its name, replacing one of the same name. Any time on the
  /// main thread; scene content registers its art before the first scene loads.
  virtual const Sprite* Register(const SpriteImage& image) = 0;

  /// Defines a picture by its size and the way to draw it, under the same rules as
  /// Register. The sprite and its world size exist at once; the pixels are made when first
  /// needed, at the latest just before the sprite is first drawn. This default draws at once.
  virtual const Sprite* Define(SpriteDef def) { return Register(def.draw()); }

  /// The sprite registered under `name`, or nullptr when there is none.
  virtual const Sprite* Find(std::string_view name) const = 0;
};

/// Draws one sprite at its object's transform, tinted by a colour.
class SpriteDrawer {
 public:
  virtual ~SpriteDrawer() = default;

  /// The sprite shown; nullptr draws nothing.
  virtual void SetSprite(const Sprite* sprite) = 0;
  virtual const Sprite* GetSprite() const = 0;

  /// Multiplies the sprite's pixels; white shows them as drawn.
  virtual void SetColor(Color color) = 0;
  virtual Color GetColor() const = 0;

  /// Lower orders are drawn first.
  virtual void SetOrder(int order) = 0;
};

}  // namespace host
