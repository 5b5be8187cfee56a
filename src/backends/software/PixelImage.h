#pragma once
// Pictures as the software renderer keeps them: 32-bit premultiplied pixels laid out as the
// target surface lays out its own, so drawing never converts a pixel on the way.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace backends {

/// A colour channel of 0..1 as a byte; anything outside is clamped.
inline std::uint8_t ChannelByte(float channel) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

/// Bit positions of the channels in a 32-bit pixel. Alpha takes the byte the colours leave; on
/// a surface without alpha that byte is scratch.
struct PixelLayout {
  int red = 16;
  int green = 8;
  int blue = 0;
  int alpha = 24;

  /// The layout of a 32-bit format with 8-bit colour channels given by its masks, or nothing
  /// for any other format. Alpha must sit in the top or the bottom byte.
  static std::optional<PixelLayout> FromMasks(std::uint32_t redMask, std::uint32_t greenMask,
                                              std::uint32_t blueMask);

  std::uint32_t Pack(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) const {
    return static_cast<std::uint32_t>(r) << red | static_cast<std::uint32_t>(g) << green |
           static_cast<std::uint32_t>(b) << blue | static_cast<std::uint32_t>(a) << alpha;
  }
  std::uint8_t Red(std::uint32_t p) const { return static_cast<std::uint8_t>(p >> red); }
  std::uint8_t Green(std::uint32_t p) const { return static_cast<std::uint8_t>(p >> green); }
  std::uint8_t Blue(std::uint32_t p) const { return static_cast<std::uint8_t>(p >> blue); }
  std::uint8_t Alpha(std::uint32_t p) const { return static_cast<std::uint8_t>(p >> alpha); }

  friend bool operator==(const PixelLayout&, const PixelLayout&) = default;
};

/// A premultiplied picture of `width` x `height` pixels inside a border of `pad` transparent
/// pixels on every side, which lets bilinear sampling fade its edges out without bounds
/// checks.
struct PixelImage {
  int width = 0;
  int height = 0;
  int pad = 0;
  bool opaque = false;                ///< Every inner pixel has full alpha.
  std::vector<std::uint32_t> pixels;  ///< Rows of Stride() pixels, border included.

  int Stride() const { return width + 2 * pad; }
  /// Row `y` of the picture itself (-pad <= y < height + pad), at its first inner pixel.
  const std::uint32_t* Row(int y) const {
    return pixels.data() + static_cast<std::ptrdiff_t>(y + pad) * Stride() + pad;
  }
  std::uint32_t* Row(int y) {
    return pixels.data() + static_cast<std::ptrdiff_t>(y + pad) * Stride() + pad;
  }
  std::size_t Bytes() const { return pixels.size() * sizeof(std::uint32_t); }
  bool Empty() const { return width <= 0 || height <= 0; }
};

/// `rgba` (straight alpha, 8 bits a channel, rows top to bottom, width * height * 4 bytes)
/// premultiplied into `layout`, with a transparent border of `pad` pixels.
PixelImage PremultiplyRgba(const std::uint8_t* rgba, int width, int height, PixelLayout layout,
                           int pad);

/// Half the size (at least one pixel), each pixel the mean of the 2 x 2 it replaces.
PixelImage HalveImage(const PixelImage& source, int pad);

/// `source` resampled to `width` x `height`: each axis averaged over the area a pixel covers
/// when it shrinks, bilinear when it grows, edges clamped (not faded into the border). No colour
/// channel ends above alpha (the byte at `alphaShift`).
PixelImage ResampleImage(const PixelImage& source, int width, int height, int pad, int alphaShift);

/// ResampleImage done a few rows at a time, for work spread over the slack between frames:
/// the same pixels to the bit, however it is split. `source` must stay as it is until done.
class Resampling {
 public:
  Resampling(const PixelImage& source, int width, int height, int pad, int alphaShift);
  ~Resampling();
  Resampling(Resampling&&) noexcept;
  Resampling& operator=(Resampling&&) noexcept;

  /// Goes on by whole rows until about `pixels` (at least 1) pixels more are made; true once
  /// the picture is done.
  bool Step(std::size_t pixels);
  bool Done() const;
  /// The picture, once done; the resampling is spent after it.
  PixelImage Take();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

/// The same pixels moved from one layout to another.
void RelayoutImage(PixelImage& image, PixelLayout from, PixelLayout to);

}  // namespace backends
