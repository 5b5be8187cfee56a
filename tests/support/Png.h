#pragma once
// A picture the game wrote, read back from its PNG file as a player would see it.
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace harness {

/// One pixel, 0..255 a channel.
struct Rgba {
  int r, g, b, a;
  friend bool operator==(const Rgba&, const Rgba&) = default;
};

std::ostream& operator<<(std::ostream& out, const Rgba& c);

/// The pixels of a PNG file, decoded through SDL2_image.
class Png {
 public:
  explicit Png(const std::string& path);

  /// False when the file could not be read as a picture; Error() then says why.
  bool Loaded() const { return loaded_; }
  const std::string& Error() const { return error_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  /// The pixel in column `x` of row `y`, rows counted from the top; both inside the picture.
  Rgba At(int x, int y) const;

 private:
  bool loaded_ = false;
  std::string error_;
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint8_t> rgba_;
};

}  // namespace harness
