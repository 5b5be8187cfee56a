#include "backends/sdl/SurfaceRenderer.h"

// Painting a frame from its record: only what differs from the last frame, each picture through
// the cache of pictures at the size shown.

#include <algorithm>
#include <cmath>
#include <numbers>

namespace backends {

namespace {

// The map from target pixels to the texels of a picture of source size `sw` x `sh` (border
// of one pixel) shown at `dw` x `dh`, turned `radians` clockwise about (cx, cy).
AffineMap MapFor(double cx, double cy, double dw, double dh, double sw, double sh, double radians,
                 bool flipX, bool flipY) {
  const double c = std::cos(radians);
  const double s = std::sin(radians);
  const double kx = (flipX ? -1.0 : 1.0) * sw / dw;
  const double ky = (flipY ? -1.0 : 1.0) * sh / dh;
  const double a = kx * c, b = kx * s, d = -ky * s, e = ky * c;
  // Texel centres sit half a texel in; the border adds one.
  const double u0 = sw / 2.0 + 0.5 + a * (0.5 - cx) + b * (0.5 - cy);
  const double v0 = sh / 2.0 + 0.5 + d * (0.5 - cx) + e * (0.5 - cy);
  auto fixed = [](double x) { return static_cast<std::int64_t>(std::llround(x * 65536.0)); };
  return {fixed(u0), fixed(v0), fixed(a), fixed(d), fixed(b), fixed(e)};
}

}  // namespace

void SurfaceRenderer::Render() {
  framePainted_ = true;
  if (!AcquireTarget()) return;
  const IRect output = target_.Bounds();
  bool whole = !shownValid_ || !damageTracking_ || !(recordingView_ == shownView_) ||
               recordingClear_ != shownClear_ || !(recordingBands_ == shownBands_);
  damage_.Reset(target_.width, target_.height);
  if (!whole) {
    PairCommands(shown_, recording_, pairing_);
    const std::vector<Command>& before = shown_.Commands();
    const std::vector<Command>& now = recording_.Commands();
    for (std::size_t i = 0; i < before.size(); ++i) {
      if (!pairing_.paired[i]) AddDrawn(shown_, before[i]);
    }
    for (std::size_t i = 0; i < now.size(); ++i) {
      const int partner = pairing_.partner[i];
      if (partner < 0) {
        AddDrawn(recording_, now[i]);
      } else if (!pairing_.same[i]) {
        AddMoved(before[static_cast<std::size_t>(partner)], now[i]);
      }
    }
    whole = static_cast<double>(damage_.Area()) >
            FULL_REPAINT_SHARE * static_cast<double>(output.Area());
  }
  lastRepaint_ = Repaint{};
  if (whole) {
    // The bands beside the canvas (which no command reaches, so painting one fills it), then
    // the canvas.
    const IRect c = canvasPixels_;
    for (const IRect& band : {IRect{0, 0, output.x1, c.y0}, IRect{0, c.y1, output.x1, output.y1},
                              IRect{0, c.y0, c.x0, c.y1}, IRect{c.x1, c.y0, output.x1, c.y1}}) {
      PaintCounted(band);
    }
    PaintCounted(c);
    toPresent_.assign(1, output);
    lastRepaint_.pixels = output.Area();
    lastRepaint_.rects = 1;
    lastRepaint_.whole = true;
  } else {
    for (const IRect& r : damage_.Rects()) {
      PaintCounted(r);
      lastRepaint_.pixels += r.Area();
      ++lastRepaint_.rects;
    }
    const std::vector<IRect>& present = damage_.PresentRects();
    toPresent_.assign(present.begin(), present.end());
  }
  std::swap(shown_, recording_);
  shownView_ = recordingView_;
  shownClear_ = recordingClear_;
  shownBands_ = recordingBands_;
  shownValid_ = true;
}

void SurfaceRenderer::PaintCounted(const IRect& rect) {
  if (!countChanges_ || rect.Empty()) {
    Paint(rect);
    return;
  }
  const auto width = static_cast<std::size_t>(rect.Width());
  before_.resize(width * static_cast<std::size_t>(rect.Height()));
  for (int y = rect.y0; y < rect.y1; ++y) {
    std::copy_n(target_.Row(y) + rect.x0, width,
                before_.begin() + static_cast<std::ptrdiff_t>(y - rect.y0) * rect.Width());
  }
  Paint(rect);
  // The byte beside the colours is scratch on a screen without alpha.
  const std::uint32_t colours = ~(255u << layout_.alpha);
  for (int y = rect.y0; y < rect.y1; ++y) {
    const std::uint32_t* was =
        before_.data() + static_cast<std::ptrdiff_t>(y - rect.y0) * rect.Width();
    const std::uint32_t* is = target_.Row(y) + rect.x0;
    for (std::size_t x = 0; x < width; ++x) {
      lastRepaint_.changed += ((was[x] ^ is[x]) & colours) != 0 ? 1 : 0;
    }
  }
}

void SurfaceRenderer::Paint(const IRect& rect) {
  if (rect.Empty()) return;
  const std::vector<Command>& commands = recording_.Commands();
  // An opaque picture over the whole rectangle hides everything drawn before it.
  std::size_t first = 0;
  bool hidden = false;
  for (std::size_t i = commands.size(); i-- > 0;) {
    if (commands[i].cover.Contains(rect) && !commands[i].cover.Empty()) {
      first = i;
      hidden = true;
      break;
    }
  }
  if (!hidden) FillBehind(rect);
  for (std::size_t i = first; i < commands.size(); ++i) {
    if (commands[i].bounds.Overlaps(rect)) Replay(commands[i], rect.Intersect(commands[i].bounds));
  }
}

void SurfaceRenderer::FillBehind(const IRect& rect) {
  const IRect c = canvasPixels_;
  if (c.Contains(rect)) {
    FillRect(target_, rect, recordingClear_);
    return;
  }
  auto pack = [&](host::Color color) {
    return layout_.Pack(ChannelByte(color.r), ChannelByte(color.g), ChannelByte(color.b), 255);
  };
  FillRect(target_, rect.Intersect(c), recordingClear_);
  FillRect(target_, rect.Intersect({rect.x0, rect.y0, rect.x1, c.y0}), pack(recordingBands_.top));
  FillRect(target_, rect.Intersect({rect.x0, c.y1, rect.x1, rect.y1}),
           pack(recordingBands_.bottom));
  // Beside the canvas each row takes the blend at its height, as the backdrop does.
  for (const IRect& side :
       {rect.Intersect({rect.x0, c.y0, c.x0, c.y1}), rect.Intersect({c.x1, c.y0, rect.x1, c.y1})}) {
    for (int y = side.y0; !side.Empty() && y < side.y1; ++y) {
      FillRect(target_, {side.x0, y, side.x1, y + 1},
               pack(recordingBands_.AtRow(recordingView_, static_cast<float>(y))));
    }
  }
}

void SurfaceRenderer::Replay(const Command& command, const IRect& clip) {
  switch (command.kind) {
    case Command::Kind::Sprite:
      ReplaySprite(recording_.Sprite(command), clip);
      break;
    case Command::Kind::Triangles: {
      const TriangleDraw& draw = recording_.Triangles(command);
      const PixelImage* texture =
          draw.sprite != nullptr ? sprites_.Level(draw.sprite, draw.level) : nullptr;
      if (draw.sprite != nullptr && texture == nullptr) break;
      const RasterVertex* v = recording_.Vertices(draw);
      for (std::uint32_t i = 0; i + 2 < draw.count; i += 3) {
        DrawTriangle(target_, layout_, v[i], v[i + 1], v[i + 2], texture, clip);
      }
      break;
    }
    case Command::Kind::Text: {
      const TextDraw& draw = recording_.Text(command);
      const TextMasks::Mask* mask = texts_.Find(draw.text, draw.size);
      if (mask == nullptr) break;
      DrawMask(target_, mask->coverage.data(), mask->width, mask->width, mask->height, draw.x,
               draw.y, clip, draw.color);
      break;
    }
  }
}

SurfaceRenderer::Sampled SurfaceRenderer::Sample(const SpriteDraw& draw, bool make) {
  Sampled sampled;
  const SpriteCache::Info* info = sprites_.Find(draw.sprite);
  // The pixels a frame before showed may have been replaced since.
  if (info == nullptr || info->generation != draw.generation) return sampled;
  const PixelImage* image = nullptr;
  const double radians = 2.0 * std::numbers::pi * draw.turn / draw.turnSteps;
  switch (draw.mode) {
    case SpriteDraw::Mode::Blit:
    case SpriteDraw::Mode::Turned:
      image = make ? sprites_.Sized(draw.sprite, draw.width, draw.height)
                   : sprites_.FindSized(draw.sprite, draw.width, draw.height);
      if (image == nullptr) return sampled;
      if (draw.mode == SpriteDraw::Mode::Blit) {
        // Texel centres on pixel centres: each pixel takes its texel unmixed.
        const std::int64_t pad = image->pad;
        sampled.map = {(pad - draw.x) << 16, (pad - draw.y) << 16, 1 << 16, 0, 0, 1 << 16};
      } else {
        sampled.map = MapFor(draw.x / SNAP, draw.y / SNAP, draw.width, draw.height, draw.width,
                             draw.height, radians, draw.flipX, draw.flipY);
      }
      break;
    case SpriteDraw::Mode::Level: {
      const double w = draw.width / SNAP, h = draw.height / SNAP;
      image = sprites_.Level(draw.sprite, sprites_.LevelFor(draw.sprite, static_cast<float>(w),
                                                            static_cast<float>(h)));
      if (image == nullptr) return sampled;
      sampled.map = MapFor(draw.x / SNAP, draw.y / SNAP, w, h, image->width, image->height, radians,
                           draw.flipX, draw.flipY);
      break;
    }
  }
  // A blit tints as it copies; a sampled picture is tinted once, ahead, which spares every
  // sample its tint and lets an opaque one hide what is below without blending.
  sampled.picture.image = image;
  sampled.tint = draw.tint;
  if (draw.mode != SpriteDraw::Mode::Blit) {
    const SpriteCache::Picture tinted = sprites_.TintedPicture(image, draw.tint);
    sampled.picture.reach = tinted.reach;
    if (tintAhead_) {
      sampled.picture.image = tinted.image;
      sampled.tint = Tint{};
    }
  }
  return sampled;
}

void SurfaceRenderer::AddDrawn(const FrameRecord& frame, const Command& command) {
  if (command.kind == Command::Kind::Sprite) {
    const SpriteDraw& draw = frame.Sprite(command);
    // Of a sampled picture only the tiles it shows anything on; a blit is repainted whole.
    if (draw.mode != SpriteDraw::Mode::Blit) {
      const Sampled sampled = Sample(draw, &frame == &recording_);
      if (sampled.picture.reach != nullptr) {
        damage_.AddDrawn(*sampled.picture.reach, sampled.map, command.bounds);
        return;
      }
    }
  }
  damage_.Add(command.bounds);
}

void SurfaceRenderer::AddMoved(const Command& before, const Command& now) {
  const Sampled from = Sample(shown_.Sprite(before), false);
  Sampled to = Sample(recording_.Sprite(now), true);
  // A blit that drifts, as an answer shape does, changes only where its colours do not reach
  // as far as it moved. The reach of its untinted copy is enough to tell: texels that are
  // alike untinted are alike tinted, and the cache holds that reach without another copy.
  // A small blit, or one that jumped clear of where it was, is repainted in its two
  // rectangles, which the tiles would only round up.
  constexpr int LEAST_DRIFTING_SIDE = 4 * DamageRegion::TILE;
  if (recording_.Sprite(now).mode == SpriteDraw::Mode::Blit && to.picture.image != nullptr &&
      from.picture.image == to.picture.image && before.bounds.Overlaps(now.bounds) &&
      std::min(now.bounds.Width(), now.bounds.Height()) >= LEAST_DRIFTING_SIDE) {
    to.picture.reach = sprites_.TintedPicture(to.picture.image, Tint{}).reach;
  }
  // Both sample one picture; without it, both outlines are repainted.
  if (to.picture.reach == nullptr || from.picture.image != to.picture.image) {
    AddDrawn(shown_, before);
    AddDrawn(recording_, now);
    return;
  }
  damage_.AddMove(*to.picture.image, to.tint, *to.picture.reach, from.map, to.map,
                  before.bounds.Union(now.bounds));
}

void SurfaceRenderer::ReplaySprite(const SpriteDraw& draw, const IRect& clip) {
  const Sampled sampled = Sample(draw, true);
  if (sampled.picture.image == nullptr) return;
  if (draw.mode == SpriteDraw::Mode::Blit) {
    BlitImage(target_, *sampled.picture.image, draw.x, draw.y, clip, draw.tint);
  } else {
    DrawAffine(target_, *sampled.picture.image, sampled.map, clip, sampled.tint,
               sampled.picture.reach);
  }
}

}  // namespace backends
