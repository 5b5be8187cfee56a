#include "backends/sdl/SurfaceRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "backends/sdl/TtfText.h"

namespace backends {

namespace {

// Turns are kept to the step that moves a picture's corner by about a snap step: finer changes
// are not worth a repaint.
constexpr int MIN_TURN_STEPS = 64;
// The faintest a picture counts as when its turn steps are chosen: its steps are then a pixel.
constexpr double FAINTEST = 0.25;
constexpr int MAX_TURN_STEPS = 1 << 16;
// Vertices beyond this many device pixels off the output are pulled in; nothing that far out
// is visible, and the edge arithmetic stays well inside 64 bits.
constexpr float FARTHEST = 1 << 20;

bool Finite(const host::Rect& r) {
  return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width) &&
         std::isfinite(r.height);
}

IRect Outside(double left, double top, double right, double bottom) {
  return {static_cast<int>(std::floor(left)) - 1, static_cast<int>(std::floor(top)) - 1,
          static_cast<int>(std::ceil(right)) + 1, static_cast<int>(std::ceil(bottom)) + 1};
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
  recordingClear_ =
      layout_.Pack(ChannelByte(clear.r), ChannelByte(clear.g), ChannelByte(clear.b), 255);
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
  const double reach = 0.5 * std::hypot(dw, dh) * 2.0 * std::numbers::pi * SNAP * faintness;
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

bool SurfaceRenderer::PrepareSprite(const host::Sprite* sprite, const host::Rect& rect,
                                    float clockwiseDegrees, host::Color tint) {
  if (sprites_.Find(sprite) == nullptr || !Finite(rect) || !std::isfinite(clockwiseDegrees)) {
    return true;
  }
  // The size DrawSprite would give the copy in the next frame. Whether that frame draws from
  // a copy at all depends on the draws it records alone, so a copy made here and not used
  // changes nothing but what the cache holds.
  const host::Rect shown = nextView_.ToDevice(rect);
  const int w = static_cast<int>(std::lround(std::fabs(shown.width)));
  const int h = static_cast<int>(std::lround(std::fabs(shown.height)));
  const Tint drawTint = Tint::From(tint, layout_);
  if (w < 1 || h < 1 || drawTint.Invisible(layout_.alpha) || !sprites_.CopyFits(w, h)) {
    return true;
  }
  if (!sprites_.SizedInSteps(sprite, w, h, PREPARE_STEP_PIXELS)) return false;
  const bool turned =
      std::fmod(clockwiseDegrees, 360.0f) != 0.0f || shown.width < 0.0f || shown.height < 0.0f;
  // A turned copy is sampled, and sampling takes the tinted picture with its reach.
  if (turned) sprites_.TintedPicture(sprites_.FindSized(sprite, w, h), drawTint);
  return true;
}

void SurfaceRenderer::RecordTurned(SpriteDraw draw, double centreX, double centreY,
                                   double drawnWidth, double drawnHeight, double sourceWidth,
                                   double sourceHeight) {
  draw.x = static_cast<int>(std::lround(centreX * SNAP));
  draw.y = static_cast<int>(std::lround(centreY * SNAP));
  const double cx = draw.x / SNAP;
  const double cy = draw.y / SNAP;
  const double radians = 2.0 * std::numbers::pi * draw.turn / draw.turnSteps;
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
    out.r = ChannelByte(in.color.r);
    out.g = ChannelByte(in.color.g);
    out.b = ChannelByte(in.color.b);
    out.a = ChannelByte(in.color.a);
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
  draw.color = layout_.Pack(ChannelByte(color.r * a), ChannelByte(color.g * a),
                            ChannelByte(color.b * a), ChannelByte(a));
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
