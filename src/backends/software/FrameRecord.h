#pragma once
// One frame's drawing as the software renderer recorded it: what each command draws, where,
// and which commands of the next frame repeat it.
#include <cstdint>
#include <string>
#include <vector>

#include "backends/software/CanvasView.h"
#include "backends/software/Raster.h"
#include "backends/software/TriangleRaster.h"
#include "host/Sprites.h"

namespace backends {

/// A sprite as it is drawn, snapped to what the pixels can show, so that two draws that would
/// look the same compare equal.
struct SpriteDraw {
  enum class Mode : std::uint8_t {
    Blit,    ///< The copy at the exact size, unturned, at whole pixel (x, y).
    Turned,  ///< The copy at the exact size, turned and flipped about centre (x, y).
    Level,   ///< A size level scaled to width x height, turned about centre (x, y).
  };
  const host::Sprite* sprite = nullptr;
  std::uint64_t generation = 0;  ///< Which upload of the sprite's pixels.
  Mode mode = Mode::Blit;
  /// Blit and Turned: the copy's size in pixels. Level: the drawn size in quarter pixels.
  int width = 0;
  int height = 0;
  /// Blit: the top-left pixel. Turned and Level: the centre in quarter pixels.
  int x = 0;
  int y = 0;
  int turn = 0;       ///< Clockwise, in steps of a full turn / turnSteps.
  int turnSteps = 1;  ///< A power of two.
  bool flipX = false;
  bool flipY = false;
  Tint tint;

  friend bool operator==(const SpriteDraw&, const SpriteDraw&) = default;
};

/// A DrawTriangles call: vertices [first, first + count) of the frame's pool.
struct TriangleDraw {
  const host::Sprite* sprite = nullptr;
  std::uint64_t generation = 0;
  int level = 0;  ///< The size level sampled.
  std::uint32_t first = 0;
  std::uint32_t count = 0;
};

/// A label at whole pixel (x, y), rasterised at `size` pixels.
struct TextDraw {
  std::string text;
  int size = 0;
  int x = 0;
  int y = 0;
  std::uint32_t color = 0;  ///< Premultiplied, in the target's layout.

  friend bool operator==(const TextDraw&, const TextDraw&) = default;
};

/// One draw call of a frame.
struct Command {
  enum class Kind : std::uint8_t { Sprite, Triangles, Text };
  Kind kind = Kind::Sprite;
  std::uint32_t index = 0;  ///< Into the frame's list of its kind.
  IRect bounds;             ///< Every pixel it may change; inside the canvas.
  IRect cover;              ///< Pixels it makes opaque whatever lay below; may be empty.
  std::uint64_t hash = 0;
  /// Of what it draws, without where: a sprite's picture and tint, whatever it is turned by
  /// or wherever it stands. Other commands have their hash.
  std::uint64_t pictureHash = 0;
};

/// The commands of one frame, in drawing order, and what they draw.
class FrameRecord {
 public:
  /// Forgets the commands, keeping the memory.
  void Clear();

  void AddSprite(const SpriteDraw& draw, Command command);
  void AddTriangles(const TriangleDraw& draw, const std::vector<RasterVertex>& vertices,
                    Command command);
  void AddText(TextDraw draw, Command command);

  const std::vector<Command>& Commands() const { return commands_; }
  const SpriteDraw& Sprite(const Command& c) const { return sprites_[c.index]; }
  const TriangleDraw& Triangles(const Command& c) const { return triangles_[c.index]; }
  const RasterVertex* Vertices(const TriangleDraw& t) const { return vertices_.data() + t.first; }
  const TextDraw& Text(const Command& c) const { return texts_[c.index]; }

  /// Whether command `mine` of this frame draws exactly what `theirs` of `other` does.
  bool Same(const Command& mine, const FrameRecord& other, const Command& theirs) const;
  /// Whether both draw the same sprite's picture at the same size and tint, perhaps turned or
  /// standing elsewhere: the pixels they sample are the same, and only the map differs. Blits
  /// only when they are the same.
  bool SamePicture(const Command& mine, const FrameRecord& other, const Command& theirs) const;

 private:
  std::vector<Command> commands_;
  std::vector<SpriteDraw> sprites_;
  std::vector<TriangleDraw> triangles_;
  std::vector<RasterVertex> vertices_;
  std::vector<TextDraw> texts_;
};

/// How the commands of one frame answer those of the frame before.
struct Pairing {
  /// Per command of the new frame, the one of the frame before that it pairs with, or -1.
  std::vector<int> partner;
  /// Per command of the new frame: it draws exactly what its partner did.
  std::vector<bool> same;
  /// Per command of the frame before: it has a partner.
  std::vector<bool> paired;
};

/// Pairs the commands of `now` with those of `before` that draw the same, or else the same
/// picture through another map, keeping their order (the longest such chain, found by way of
/// equal hashes; exact partners are chosen first). A pixel that no unpaired command of either
/// frame covers sees commands in the same order in both, each pair differing at most as
/// their maps do.
void PairCommands(const FrameRecord& before, const FrameRecord& now, Pairing& pairing);

}  // namespace backends
