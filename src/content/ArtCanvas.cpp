#include "content/ArtCanvas.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace content::art {

namespace {

// Canvas values are never negative, only above 1 by rounding.
std::uint8_t ToByte(float v) {
  return static_cast<std::uint8_t>(std::min(v, 1.0f) * 255.0f + 0.5f);
}

}  // namespace

// A box filter each way: at these few pixels of blur it reads as a soft shadow.
void Canvas::ShadowBeneath(int offsetX, int offsetY, int blurRadius, float strength) {
  std::vector<float> shadow(static_cast<std::size_t>(width_) * height_);
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      const int sx = x - offsetX;
      const int sy = y - offsetY;
      if (sx < 0 || sy < 0 || sx >= width_ || sy >= height_) continue;
      shadow[static_cast<std::size_t>(y) * width_ + x] =
          pixels_[(static_cast<std::size_t>(sy) * width_ + sx) * 4 + 3];
    }
  }
  const float scale = 1.0f / (2 * blurRadius + 1);
  std::vector<float> line(static_cast<std::size_t>(width_));
  for (int y = 0; y < height_; ++y) {
    float* row = &shadow[static_cast<std::size_t>(y) * width_];
    std::copy_n(row, width_, line.begin());
    float sum = 0.0f;
    for (int x = 0; x < std::min(blurRadius, width_); ++x) sum += line[x];
    for (int x = 0; x < width_; ++x) {
      if (x + blurRadius < width_) sum += line[x + blurRadius];
      if (x - blurRadius - 1 >= 0) sum -= line[x - blurRadius - 1];
      row[x] = sum * scale;
    }
  }
  // Down the columns a whole row at a time, which keeps the reads in order.
  const std::vector<float> across = shadow;
  std::vector<float> sums(static_cast<std::size_t>(width_));
  const auto addRow = [&](int y, float weight) {
    const float* row = &across[static_cast<std::size_t>(y) * width_];
    for (int x = 0; x < width_; ++x) sums[x] += weight * row[x];
  };
  for (int y = 0; y < std::min(blurRadius, height_); ++y) addRow(y, 1.0f);
  for (int y = 0; y < height_; ++y) {
    if (y + blurRadius < height_) addRow(y + blurRadius, 1.0f);
    if (y - blurRadius - 1 >= 0) addRow(y - blurRadius - 1, -1.0f);
    float* row = &shadow[static_cast<std::size_t>(y) * width_];
    for (int x = 0; x < width_; ++x) row[x] = sums[x] * scale;
  }
  // Black beneath premultiplied pixels adds coverage only.
  for (std::size_t i = 0; i < shadow.size(); ++i) {
    float& alpha = pixels_[i * 4 + 3];
    alpha += Clamp01(shadow[i] * strength) * (1.0f - alpha);
  }
}

void Canvas::MirrorLeftHalf() {
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_ / 2; ++x) {
      const std::size_t from = (static_cast<std::size_t>(y) * width_ + x) * 4;
      const std::size_t to = (static_cast<std::size_t>(y) * width_ + (width_ - 1 - x)) * 4;
      std::copy_n(&pixels_[from], 4, &pixels_[to]);
    }
  }
}

host::SpriteImage Canvas::ToSprite(std::string_view name, float worldWidth) const {
  host::SpriteImage image;
  image.name = name;
  image.width = width_;
  image.height = height_;
  image.worldWidth = worldWidth;
  image.rgba.resize(static_cast<std::size_t>(width_) * height_ * 4);
  const std::size_t stride = static_cast<std::size_t>(width_) * 4;
  // Filtering mixes the colour of clear neighbours into a figure's edge, so every clear pixel
  // beside a drawn one takes that one's colour instead of black. Left and upper neighbours are
  // already done when a pixel is reached, so each pair is settled once, from either side.
  const auto settle = [](const std::uint8_t* drawn, std::uint8_t* clear) {
    if (clear[3] == 0 && (clear[0] | clear[1] | clear[2]) == 0) std::copy_n(drawn, 3, clear);
  };
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * width_ + x;
      std::uint8_t* out = &image.rgba[i * 4];
      std::uint8_t* left = x > 0 ? out - 4 : nullptr;
      std::uint8_t* up = y > 0 ? out - stride : nullptr;
      const float a = pixels_[i * 4 + 3];
      out[3] = ToByte(a);
      if (out[3] == 0) {
        if (left != nullptr && left[3] != 0) settle(left, out);
        if (up != nullptr && up[3] != 0) settle(up, out);
        continue;
      }
      const float unpremultiply = 1.0f / a;
      for (int c = 0; c < 3; ++c) out[c] = ToByte(pixels_[i * 4 + c] * unpremultiply);
      if (left != nullptr && left[3] == 0) settle(out, left);
      if (up != nullptr && up[3] == 0) settle(out, up);
    }
  }
  return image;
}

void PaintLayer(Canvas& canvas, const Layer& layer, Region region) {
  canvas.FillFigure(region, layer.glyph, 1.0f, [&](Vec, float d) {
    const float inner = SmoothStep(layer.edgeWidth - 0.75f, layer.edgeWidth + 0.75f, -d);
    return Ink{Mix(layer.edge, layer.fill, inner), Coverage(d)};
  });
}

Layer Solid(Glyph glyph, Rgb fill, float edgeWidth) {
  return {std::move(glyph), fill, Shade(fill, 0.72f), edgeWidth};
}

}  // namespace content::art
