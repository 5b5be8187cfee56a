#include "backends/sdl/SurfaceRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "backends/sdl/TtfText.h"

namespace backends {

namespace {

constexpr double PI = 3.14159265358979323846;
// Drawn positions are kept to a quarter of a device pixel, and turns to the step that moves a
// picture's corner by about as much: finer changes are not worth a repaint.
constexpr double SNAP = 4.0;
constexpr int MIN_TURN_STEPS = 64;
// The faintest a picture counts as when its turn steps are chosen: its steps are then a pixel.
constexpr double FAINTEST = 0.25;
constexpr int MAX_TURN_STEPS = 1 << 16;
// Vertices beyond this many device pixels off the output are pulled in; nothing that far out
// is visible, and the edge arithmetic stays well inside 64 bits.
constexpr float FARTHEST = 1 << 20;

std::uint8_t ToByte(float channel) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

bool Finite(const host::Rect& r) {
  return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width) &&
         std::isfinite(r.height);
}

IRect Outside(double left, double top, double right, double bottom) {
  return {static_cast<int>(std::floor(left)) - 1, static_cast<int>(std::floor(top)) - 1,
          static_cast<int>(std::ceil(right)) + 1, static_cast<int>(std::ceil(bottom)) + 1};
}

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

SurfaceRenderer::SurfaceRenderer(std::unique_ptr<SurfaceTarget> surface, TtfText& text)
    : surface_(std::move(surface)), text_(text), texts_(text) {
  const host::Vec2 output = surface_->OutputSize();
  nextView_ = CanvasView::Fit(output, output);
}

SurfaceRenderer::~SurfaceRenderer() = default;

std::unique_ptr<SurfaceRenderer> SurfaceRenderer::CreateForWindow(SDL_Window* window, TtfText& text,
                                                                  std::string& error) {
  auto surface = SurfaceTarget::ForWindow(window, error);
  if (!surface) return nullptr;
  return std::unique_ptr<SurfaceRenderer>(new SurfaceRenderer(std::move(surface), text));
}

std::unique_ptr<SurfaceRenderer> SurfaceRenderer::CreateSoftware(int width, int height,
                                                                 TtfText& text) {
  auto surface = SurfaceTarget::Offscreen(width, height);
  if (!surface) return nullptr;
  return std::unique_ptr<SurfaceRenderer>(new SurfaceRenderer(std::move(surface), text));
}

bool SurfaceRenderer::AcquireTarget() {
  bool lost = false;
  if (!surface_->Acquire(lost)) {
    target_.pixels = nullptr;
    return false;
  }
  if (lost) {
    shownValid_ = false;
    const PixelLayout layout = surface_->Layout();
    if (!(layout == layout_)) sprites_.SetLayout(layout_, layout);
    layout_ = layout;
  }
  target_ = surface_->Pixels();
  target_.simd = simd_;
  return true;
}

void SurfaceRenderer::UploadSprite(const host::Sprite& sprite, const host::SpriteImage& image) {
  // Frames that showed the old pixels differ from the new ones through the generation.
  if (!sprites_.Upload(&sprite, image, layout_)) {
    SDL_LogWarn(SDL_LOG_CATEGORY_RENDER, "sprite %s: %dx%d with %zu bytes, not uploaded",
                image.name.c_str(), image.width, image.height, image.rgba.size());
  }
}

IRect SurfaceRenderer::CanvasPixels(const CanvasView& view) const {
  const host::Rect r = view.CanvasRect();
  const IRect canvas{static_cast<int>(std::lround(r.x)), static_cast<int>(std::lround(r.y)),
                     static_cast<int>(std::lround(r.x + r.width)),
                     static_cast<int>(std::lround(r.y + r.height))};
  return canvas.Intersect(target_.Bounds());
}

void SurfaceRenderer::SetBandColors(host::Color top, host::Color bottom) {
  bands_ = BandColors{top, bottom};
}

void SurfaceRenderer::BeginFrame(host::Color clear) {
  // The target comes first: what is recorded is already in its layout.
  AcquireTarget();
  ++frame_;
  recording_.Clear();
  recordingView_ = nextView_;
  canvasPixels_ = CanvasPixels(recordingView_);
  // The screen is opaque whatever alpha the clear colour has.
  recordingClear_ = layout_.Pack(ToByte(clear.r), ToByte(clear.g), ToByte(clear.b), 255);
  recordingBands_ = bands_.value_or(BandColors{clear, clear});
  frameOpen_ = true;
  framePainted_ = false;
}

void SurfaceRenderer::DrawSprite(const host::Sprite* sprite, const host::Rect& rect,
                                 float clockwiseDegrees, host::Color tint) {
  const SpriteCache::Info* info = sprites_.Find(sprite);
  if (!frameOpen_ || info == nullptr || !Finite(rect) || !std::isfinite(clockwiseDegrees)) return;
  SpriteDraw draw;
  draw.sprite = sprite;
  draw.generation = info->generation;
  draw.tint = Tint::From(tint, layout_);
  if (draw.tint.Invisible(layout_.alpha)) return;
  const host::Rect shown = recordingView_.ToDevice(rect);
  const double cx = shown.x + shown.width / 2.0;
  const double cy = shown.y + shown.height / 2.0;
  const double dw = std::fabs(shown.width);
  const double dh = std::fabs(shown.height);
  draw.flipX = shown.width < 0.0f;
  draw.flipY = shown.height < 0.0f;
  const int w = static_cast<int>(std::lround(dw));
  const int h = static_cast<int>(std::lround(dh));
  if (w < 1 || h < 1) return;
  // Enough steps for the corner to move about a quarter pixel from one to the next. A faint
  // picture changes the screen less as it turns, so its steps may be longer by as much: a
  // fifth-alpha ornament moves a whole pixel for what an opaque edge changes in a quarter.
  const double faintness = std::clamp(draw.tint.lanes[layout_.alpha / 8] / 256.0, FAINTEST, 1.0);
  const double reach = 0.5 * std::hypot(dw, dh) * 2.0 * PI * SNAP * faintness;
  draw.turnSteps = MIN_TURN_STEPS;
  while (draw.turnSteps < MAX_TURN_STEPS && draw.turnSteps < reach) draw.turnSteps *= 2;
  const double turns = static_cast<double>(clockwiseDegrees) / 360.0;
  draw.turn =
      static_cast<int>(std::llround((turns - std::floor(turns)) * draw.turnSteps) % draw.turnSteps);

  if (sprites_.NoteSize(sprite, w, h, frame_)) {
    if (draw.turn == 0 && !draw.flipX && !draw.flipY) {
      draw.mode = SpriteDraw::Mode::Blit;
      draw.width = w;
      draw.height = h;
      draw.x = static_cast<int>(std::lround(cx - w / 2.0));
      draw.y = static_cast<int>(std::lround(cy - h / 2.0));
      Command command;
      command.bounds = IRect{draw.x, draw.y, draw.x + w, draw.y + h}.Intersect(canvasPixels_);
      if (command.bounds.Empty()) return;
      if (info->opaque && draw.tint.lanes[layout_.alpha / 8] == 256) command.cover = command.bounds;
      recording_.AddSprite(draw, command);
      return;
    }
    draw.mode = SpriteDraw::Mode::Turned;
    draw.width = w;
    draw.height = h;
    RecordTurned(draw, cx, cy, w, h, w, h);
    return;
  }
  draw.mode = SpriteDraw::Mode::Level;
  draw.width = std::max(1, static_cast<int>(std::lround(dw * SNAP)));
  draw.height = std::max(1, static_cast<int>(std::lround(dh * SNAP)));
  const PixelImage* level =
      sprites_.Level(sprite, sprites_.LevelFor(sprite, static_cast<float>(draw.width / SNAP),
                                               static_cast<float>(draw.height / SNAP)));
  RecordTurned(draw, cx, cy, draw.width / SNAP, draw.height / SNAP, level->width, level->height);
}

void SurfaceRenderer::RecordTurned(SpriteDraw draw, double centreX, double centreY,
                                   double drawnWidth, double drawnHeight, double sourceWidth,
                                   double sourceHeight) {
  draw.x = static_cast<int>(std::lround(centreX * SNAP));
  draw.y = static_cast<int>(std::lround(centreY * SNAP));
  const double cx = draw.x / SNAP;
  const double cy = draw.y / SNAP;
  const double radians = 2.0 * PI * draw.turn / draw.turnSteps;
  const double c = std::cos(radians);
  const double s = std::sin(radians);
  // The outline reaches half a texel past the picture, where its edge fades out.
  const double ex = drawnWidth / 2.0 + 0.5 * drawnWidth / sourceWidth;
  const double ey = drawnHeight / 2.0 + 0.5 * drawnHeight / sourceHeight;
  Command command;
  double left = cx, right = cx, top = cy, bottom = cy;
  const double corners[4][2] = {{-ex, -ey}, {ex, -ey}, {ex, ey}, {-ex, ey}};
  for (const auto& corner : corners) {
    const double x = cx + c * corner[0] - s * corner[1];
    const double y = cy + s * corner[0] + c * corner[1];
    left = std::min(left, x);
    right = std::max(right, x);
    top = std::min(top, y);
    bottom = std::max(bottom, y);
  }
  command.bounds = Outside(left, top, right, bottom).Intersect(canvasPixels_);
  if (command.bounds.Empty()) return;
  recording_.AddSprite(draw, command);
}

void SurfaceRenderer::DrawTriangles(const host::Sprite* sprite,
                                    const std::vector<engine::Vertex>& vertices) {
  if (!frameOpen_) return;
  TriangleDraw draw;
  const SpriteCache::Info* info = nullptr;
  if (sprite != nullptr) {
    info = sprites_.Find(sprite);
    // A sprite whose pixels never arrived draws nothing rather than a flat patch.
    if (info == nullptr) return;
    draw.sprite = sprite;
    draw.generation = info->generation;
  }
  const std::size_t count = vertices.size() - vertices.size() % 3;
  if (count == 0) return;
  vertexScratch_.resize(count);
  double left = FARTHEST, right = -FARTHEST, top = FARTHEST, bottom = -FARTHEST;
  bool visible = false;
  for (std::size_t i = 0; i < count; ++i) {
    const engine::Vertex& in = vertices[i];
    host::Vec2 at = recordingView_.ToDevice(host::Vec2{in.x, in.y});
    at.x = std::isfinite(at.x) ? std::clamp(at.x, -FARTHEST, FARTHEST) : 0.0f;
    at.y = std::isfinite(at.y) ? std::clamp(at.y, -FARTHEST, FARTHEST) : 0.0f;
    RasterVertex& out = vertexScratch_[i];
    out.x = static_cast<std::int32_t>(std::lround(at.x * TRIANGLE_SUBPIXELS));
    out.y = static_cast<std::int32_t>(std::lround(at.y * TRIANGLE_SUBPIXELS));
    out.u = in.u;
    out.v = in.v;
    out.r = ToByte(in.color.r);
    out.g = ToByte(in.color.g);
    out.b = ToByte(in.color.b);
    out.a = ToByte(in.color.a);
    visible = visible || out.a != 0;
    left = std::min(left, static_cast<double>(at.x));
    right = std::max(right, static_cast<double>(at.x));
    top = std::min(top, static_cast<double>(at.y));
    bottom = std::max(bottom, static_cast<double>(at.y));
  }
  if (!visible) return;
  if (info != nullptr) {
    // The level whose texels are about as dense as the device pixels they land on.
    double texels = 0.0, pixels = 0.0;
    for (std::size_t i = 0; i < count; i += 3) {
      const engine::Vertex &a = vertices[i], &b = vertices[i + 1], &c = vertices[i + 2];
      texels += std::fabs((b.u - a.u) * (c.v - a.v) - (b.v - a.v) * (c.u - a.u));
      const RasterVertex &p = vertexScratch_[i], &q = vertexScratch_[i + 1],
                         &r = vertexScratch_[i + 2];
      pixels += std::fabs(static_cast<double>(q.x - p.x) * (r.y - p.y) -
                          static_cast<double>(q.y - p.y) * (r.x - p.x)) /
                (TRIANGLE_SUBPIXELS * TRIANGLE_SUBPIXELS);
    }
    texels *= static_cast<double>(info->width) * info->height;
    const double density = pixels > 0.0 ? std::sqrt(texels / pixels) : 1.0;
    draw.level = density > 1.0 ? static_cast<int>(std::floor(std::log2(density))) : 0;
  }
  Command command;
  command.bounds = Outside(left, top, right, bottom).Intersect(canvasPixels_);
  if (command.bounds.Empty()) return;
  recording_.AddTriangles(draw, vertexScratch_, command);
}

void SurfaceRenderer::DrawText(const std::string& text, float x, float y, int fontSize,
                               host::Color color) {
  if (!frameOpen_ || fontSize <= 0 || !std::isfinite(x) || !std::isfinite(y)) return;
  TextDraw draw;
  // Rasterised at the size it is shown at: glyphs scaled after rasterising would blur.
  draw.size = text_.ShownSize(text, fontSize, recordingView_.scale);
  const TextMasks::Mask* mask = texts_.Find(text, draw.size);
  if (mask == nullptr) return;
  const float a = std::clamp(color.a, 0.0f, 1.0f);
  draw.color =
      layout_.Pack(ToByte(color.r * a), ToByte(color.g * a), ToByte(color.b * a), ToByte(a));
  if (((draw.color >> layout_.alpha) & 255u) == 0) return;
  const host::Vec2 at = recordingView_.ToDevice(host::Vec2{x, y});
  draw.x = static_cast<int>(std::lround(at.x));
  draw.y = static_cast<int>(std::lround(at.y));
  Command command;
  command.bounds =
      IRect{draw.x, draw.y, draw.x + mask->width, draw.y + mask->height}.Intersect(canvasPixels_);
  if (command.bounds.Empty()) return;
  draw.text = text;
  recording_.AddText(std::move(draw), command);
}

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
    return layout_.Pack(ToByte(color.r), ToByte(color.g), ToByte(color.b), 255);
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
  const double radians = 2.0 * PI * draw.turn / draw.turnSteps;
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
  const Sampled to = Sample(recording_.Sprite(now), true);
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

void SurfaceRenderer::EndFrame() {
  if (frameOpen_ && !framePainted_) Render();
  frameOpen_ = false;
  surface_->Present(toPresent_);
}

std::vector<std::uint8_t> SurfaceRenderer::ReadRgba() {
  if (frameOpen_ && !framePainted_) Render();
  return surface_->ReadRgba();
}

bool SurfaceRenderer::SaveScreenshot(const std::string& path, std::string& error) {
  std::vector<std::uint8_t> rgba = ReadRgba();
  if (rgba.empty()) {
    error = "cannot write " + path + ": nothing has been drawn";
    return false;
  }
  const RasterTarget& shown = surface_->Pixels();
  SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), shown.width, shown.height, 32,
                                                         shown.width * 4, SDL_PIXELFORMAT_RGBA32);
  if (shot == nullptr) {
    error = "cannot write " + path + ": " + SDL_GetError();
    return false;
  }
  const bool saved = IMG_SavePNG(shot, path.c_str()) == 0;
  if (!saved) error = "cannot write " + path + ": " + IMG_GetError();
  SDL_FreeSurface(shot);
  return saved;
}

}  // namespace backends
