/*
 * Turns uploaded pictures and strings into SDL textures and draws them frame by frame. Pixels come
 * in through UploadSprite, which must run before a sprite is drawn; a frame is then BeginFrame,
 * the draw calls in back-to-front order, and EndFrame. Positions arrive in canvas units and pass
 * through view_ to device pixels, so the view has to be in place before BeginFrame derives its
 * clip from it. Labels go through a bounded cache. A draw whose picture or label is not available
 * is skipped without an error.
 */
#include "backends/sdl/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "backends/sdl/TtfText.h"

namespace backends {

namespace {

// Neither side of a halved level is shorter than this; a picture too small to halve keeps its one
// full-size level.
constexpr int MIN_LEVEL_SIZE = 32;

// Straight-alpha RGBA at half the size, each pixel the mean of four weighted by their alpha so
// that transparent neighbours do not darken an edge.
std::vector<std::uint8_t> HalveRgba(const std::vector<std::uint8_t>& rgba, int width, int height) {
  // An odd last row or column is dropped: a width of 101 gives 50, and source column 100 is never
  // read. This also keeps 2 * x + 1 and 2 * y + 1 inside the source.
  const int w = width / 2, h = height / 2;
  std::vector<std::uint8_t> out(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      unsigned sum[3] = {0, 0, 0};
      unsigned alpha = 0;
      for (int dy = 0; dy < 2; ++dy) {
        for (int dx = 0; dx < 2; ++dx) {
          const std::size_t i =
              (static_cast<std::size_t>(2 * y + dy) * static_cast<std::size_t>(width) +
               static_cast<std::size_t>(2 * x + dx)) *
              4;
          const unsigned a = rgba[i + 3];
          // Four products of at most 255 * 255 add up to 260100, well within an unsigned.
          for (int c = 0; c < 3; ++c) sum[c] += rgba[i + static_cast<std::size_t>(c)] * a;
          alpha += a;
        }
      }
      const std::size_t o = (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                             static_cast<std::size_t>(x)) *
                            4;
      for (int c = 0; c < 3; ++c) {
        // Adding half the divisor rounds to the nearest value, and a fully transparent block skips
        // the division by zero. One opaque texel with red 255 among three clear ones gives (65025
        // + 127) / 255 = 255, so the red stays full and only the alpha falls, to 64.
        out[o + static_cast<std::size_t>(c)] =
            static_cast<std::uint8_t>(alpha == 0 ? 0 : (sum[c] + alpha / 2) / alpha);
      }
      // Alpha is a plain mean over all four texels, clear ones included. Four opaque ones give
      // (1020 + 2) / 4 = 255, so an opaque picture stays opaque at each level.
      out[o + 3] = static_cast<std::uint8_t>((alpha + 2) / 4);
    }
  }
  return out;
}

Uint8 ToByte(float channel) {
  // Clamping first keeps the rounded value within a byte; 0.5 becomes 127.5 and rounds to 128.
  return static_cast<Uint8>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

SDL_Color ToSdlColor(host::Color color) {
  return {ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
}

}  // namespace

// Takes ownership of both the renderer and the target, which the destructor releases; the text
// rasteriser is only referenced.
SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SDL_Surface* target, TtfText& text)
    : renderer_(renderer), target_(target), text_(text) {
  const host::Vec2 output = OutputSize();
  view_ = CanvasView::Fit(output, output);
  SDL_RendererInfo info{};
  // The flags are read back because the renderer obtained may differ from the one asked for. If
  // the query fails, both stay false.
  if (SDL_GetRendererInfo(renderer_, &info) == 0) {
    vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  }
  // Untextured triangles carry alpha too (fades, the pause veil).
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

std::unique_ptr<SdlRenderer> SdlRenderer::CreateForWindow(SDL_Window* window, bool vsync,
                                                          TtfText& text, std::string& error) {
  Uint32 flags = SDL_RENDERER_ACCELERATED;
  if (vsync) flags |= SDL_RENDERER_PRESENTVSYNC;
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, flags);
  if (renderer == nullptr) {
    error = std::string("cannot create an accelerated renderer: ") + SDL_GetError();
    return nullptr;
  }
  // The constructor is private, which std::make_unique could not reach.
  return std::unique_ptr<SdlRenderer>(new SdlRenderer(renderer, nullptr, text));
}

std::unique_ptr<SdlRenderer> SdlRenderer::CreateSoftware(int width, int height, TtfText& text) {
  if (width <= 0 || height <= 0) return nullptr;
  SDL_Surface* target =
      SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (target == nullptr) return nullptr;
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
  if (renderer == nullptr) {
    // Nothing owns the surface until the object is built, so it is freed by hand here.
    SDL_FreeSurface(target);
    return nullptr;
  }
  return std::unique_ptr<SdlRenderer>(new SdlRenderer(renderer, target, text));
}

// The order matters: destroying an SDL renderer frees its textures too, so they go first, and the
// surface goes last because the software renderer draws into it.
SdlRenderer::~SdlRenderer() {
  for (auto& [sprite, levels] : sprites_) {
    for (SDL_Texture* texture : levels) SDL_DestroyTexture(texture);
  }
  for (auto& entry : textLru_) SDL_DestroyTexture(entry.texture);
  SDL_DestroyRenderer(renderer_);
  if (target_ != nullptr) SDL_FreeSurface(target_);
}

std::string SdlRenderer::Name() const {
  SDL_RendererInfo info{};
  // A null name is turned into an empty string, since a std::string cannot be built from a null
  // pointer.
  if (SDL_GetRendererInfo(renderer_, &info) != 0 || info.name == nullptr) return "";
  return info.name;
}

host::Vec2 SdlRenderer::OutputSize() const {
  int width = 0;
  int height = 0;
  SDL_GetRendererOutputSize(renderer_, &width, &height);
  return {static_cast<float>(width), static_cast<float>(height)};
}

void SdlRenderer::UploadSprite(const host::Sprite& sprite, const host::SpriteImage& image) {
  // Registering a sprite again replaces its pixels; the old texture must not linger.
  if (auto it = sprites_.find(&sprite); it != sprites_.end()) {
    // The old levels go before the new image is checked, so an upload that is refused leaves the
    // sprite with nothing to draw.
    for (SDL_Texture* texture : it->second) SDL_DestroyTexture(texture);
    sprites_.erase(it);
  }
  const auto expectedBytes =
      static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4;
  // The sizes are tested before the byte count, so a negative width or height, which wraps to a
  // huge value in expectedBytes, is already refused.
  if (image.width <= 0 || image.height <= 0 || image.rgba.size() != expectedBytes) {
    SDL_LogWarn(SDL_LOG_CATEGORY_RENDER, "sprite %s: %dx%d with %zu bytes, not uploaded",
                image.name.c_str(), image.width, image.height, image.rgba.size());
    return;
  }
  std::vector<SDL_Texture*> levels;
  std::vector<std::uint8_t> pixels = image.rgba;
  bool opaque = true;
  // Looks at alpha bytes only and stops at the first one below 255. The answer holds for the
  // smaller levels too, so it is worked out once.
  for (std::size_t i = 3; i < pixels.size() && opaque; i += 4) opaque = pixels[i] == 255;
  int width = image.width, height = image.height;
  while (true) {
    SDL_Texture* texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32,
                                             SDL_TEXTUREACCESS_STATIC, width, height);
    if (texture == nullptr) {
      SDL_LogWarn(SDL_LOG_CATEGORY_RENDER, "sprite %s: %s", image.name.c_str(), SDL_GetError());
      // Levels made so far are kept, so running out part-way costs only the smaller ones; the
      // sprite goes missing only if the first level fails.
      break;
    }
    SDL_UpdateTexture(texture, nullptr, pixels.data(), width * 4);
    // An opaque picture (a backdrop) need not be blended, which spares a software renderer a
    // read of every pixel it covers.
    SDL_SetTextureBlendMode(texture, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    // Sprites are drawn scaled and rotated; linear sampling keeps their edges smooth.
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    levels.push_back(texture);
    // Checked before halving, so both new sides are at least the minimum: 200x100 gives 100x50 and
    // stops there, because 50 is under 64.
    if (width < 2 * MIN_LEVEL_SIZE || height < 2 * MIN_LEVEL_SIZE) break;
    pixels = HalveRgba(pixels, width, height);
    width /= 2;
    height /= 2;
  }
  // Keeps the rule LevelFor relies on, that a stored list is never empty. The key is the sprite's
  // address, so drawing must pass the same object.
  if (!levels.empty()) sprites_.emplace(&sprite, std::move(levels));
}

// Walks from the largest level down while the next one is still at least as wide as the drawing,
// so a picture is shrunk rather than enlarged where possible. With widths 256, 128, 64 and 32, a
// drawn width of 100 takes 128, and 300 takes 256. Only widths are compared, and the list must not
// be empty.
SDL_Texture* SdlRenderer::LevelFor(const std::vector<SDL_Texture*>& levels,
                                   float drawnWidth) const {
  std::size_t level = 0;
  while (level + 1 < levels.size()) {
    int w = 0;
    SDL_QueryTexture(levels[level + 1], nullptr, nullptr, &w, nullptr);
    if (static_cast<float>(w) < drawnWidth) break;
    ++level;
  }
  return levels[level];
}

void SdlRenderer::BeginFrame(host::Color clear) {
  // The whole output takes the clear colour, the bands theirs; drawing then keeps to the canvas.
  SDL_RenderSetClipRect(renderer_, nullptr);
  const SDL_Color c = ToSdlColor(clear);
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
  SDL_RenderClear(renderer_);
  const host::Rect canvas = view_.CanvasRect();
  // Drawn before the clip is set, because the bands lie outside the canvas. With no band colours
  // set, the clear colour shows there.
  if (bands_) DrawBands(canvas);
  const SDL_Rect clip{
      static_cast<int>(std::lround(canvas.x)), static_cast<int>(std::lround(canvas.y)),
      static_cast<int>(std::lround(canvas.width)), static_cast<int>(std::lround(canvas.height))};
  SDL_RenderSetClipRect(renderer_, &clip);
}

// Needs bands_ to hold a value. The flat bands above and below span the full output width, so the
// side bands cover only the canvas's own height and the corners are not painted twice.
void SdlRenderer::DrawBands(const host::Rect& canvas) {
  const SDL_Color top = ToSdlColor(bands_->top);
  const SDL_Color bottom = ToSdlColor(bands_->bottom);
  const float right = view_.output.x;
  const float canvasBottom = canvas.y + canvas.height;
  SDL_SetRenderDrawColor(renderer_, top.r, top.g, top.b, top.a);
  const SDL_FRect above{0, 0, right, canvas.y};
  SDL_RenderFillRectF(renderer_, &above);
  SDL_SetRenderDrawColor(renderer_, bottom.r, bottom.g, bottom.b, bottom.a);
  const SDL_FRect below{0, canvasBottom, right, view_.output.y - canvasBottom};
  SDL_RenderFillRectF(renderer_, &below);
  // Beside the canvas the bands run from one edge colour to the other, as the backdrop does.
  auto side = [&](float left, float width) {
    if (width <= 0.0f) return;
    const SDL_Vertex corners[4] = {{{left, canvas.y}, top, {0, 0}},
                                   {{left + width, canvas.y}, top, {0, 0}},
                                   {{left, canvasBottom}, bottom, {0, 0}},
                                   {{left + width, canvasBottom}, bottom, {0, 0}}};
    // Two triangles sharing the diagonal from top right to bottom left; the colours at the corners
    // are interpolated into a vertical gradient.
    const int order[6] = {0, 1, 2, 1, 3, 2};
    SDL_RenderGeometry(renderer_, nullptr, corners, 4, order, 6);
  };
  side(0, canvas.x);
  side(canvas.x + canvas.width, right - canvas.x - canvas.width);
}

void SdlRenderer::DrawTriangles(const host::Sprite* sprite,
                                const std::vector<engine::Vertex>& vertices) {
  SDL_Texture* texture = nullptr;
  if (sprite != nullptr) {
    auto it = sprites_.find(sprite);
    // A sprite whose pixels never arrived draws nothing rather than a flat patch.
    if (it == sprites_.end()) return;
    // The horizontal extent of all the vertices serves as the drawn width, so a batch holding
    // several spread-out copies picks a larger level than one copy would need.
    float left = vertices.empty() ? 0.0f : vertices[0].x, right = left;
    for (const engine::Vertex& v : vertices) {
      left = std::min(left, v.x);
      right = std::max(right, v.x);
    }
    texture = LevelFor(it->second, (right - left) * view_.scale);
  }
  // Vertices are taken in threes and an incomplete last triangle is dropped: 8 vertices draw 6.
  const std::size_t count = vertices.size() - vertices.size() % 3;
  if (count == 0) return;
  // A member rather than a local, so its memory is reused from call to call.
  scratch_.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    const engine::Vertex& v = vertices[i];
    const host::Vec2 at = view_.ToDevice(host::Vec2{v.x, v.y});
    scratch_[i].position = {at.x, at.y};
    scratch_[i].color = ToSdlColor(v.color);
    // Texture coordinates are fractions of the picture, so the same values fit whichever level was
    // chosen.
    scratch_[i].tex_coord = {v.u, v.v};
  }
  SDL_RenderGeometry(renderer_, texture, scratch_.data(), static_cast<int>(count), nullptr, 0);
}

void SdlRenderer::DrawSprite(const host::Sprite* sprite, const host::Rect& rect,
                             float clockwiseDegrees, host::Color tint) {
  auto it = sprites_.find(sprite);
  if (it == sprites_.end()) return;
  const host::Rect shown = view_.ToDevice(rect);
  SDL_Texture* texture = LevelFor(it->second, shown.width);
  const SDL_Color c = ToSdlColor(tint);
  // The tint is state held by the texture, not an argument of the copy, so it has to be set before
  // the copy and undone after it.
  SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(texture, c.a);
  const SDL_FRect dst{shown.x, shown.y, shown.width, shown.height};
  if (clockwiseDegrees == 0.0f) {
    SDL_RenderCopyF(renderer_, texture, nullptr, &dst);
  } else {
    // The null centre turns the picture about the middle of dst.
    SDL_RenderCopyExF(renderer_, texture, nullptr, &dst, clockwiseDegrees, nullptr, SDL_FLIP_NONE);
  }
  // Triangles carry their colour in the vertices; leave the texture untinted for them.
  SDL_SetTextureColorMod(texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(texture, 255);
}

// Returns the cached label, moved to the front, or makes it. The colour is not part of the key,
// because DrawText applies it when drawing and one texture serves every colour. The pointer is
// good only until the entry is evicted, which a later call may do. A failure is not remembered, so
// the next draw tries again.
const SdlRenderer::CachedText* SdlRenderer::FindOrRasterise(const std::string& text, int fontSize) {
  std::string key = std::to_string(fontSize) + ':' + text;
  if (auto it = textIndex_.find(key); it != textIndex_.end()) {
    // Splicing relinks the node without invalidating iterators, so the one held in textIndex_
    // stays correct.
    textLru_.splice(textLru_.begin(), textLru_, it->second);
    return &textLru_.front();
  }
  SDL_Surface* surface = text_.Rasterise(text, fontSize);
  if (surface == nullptr) return nullptr;
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
  const int width = surface->w;
  const int height = surface->h;
  SDL_FreeSurface(surface);
  if (texture == nullptr) return nullptr;
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);

  if (textLru_.size() >= TEXT_CACHE_CAPACITY) {
    SDL_DestroyTexture(textLru_.back().texture);
    // The index entry is erased while the key can still be read from the node; popping the node
    // first would leave a dangling reference and iterator.
    textIndex_.erase(textLru_.back().key);
    textLru_.pop_back();
  }
  // The key is copied here and moved only on the next line; the other way round the entry would
  // hold a moved-from key and eviction could not find its index entry.
  textLru_.push_front(CachedText{key, texture, width, height});
  textIndex_.emplace(std::move(key), textLru_.begin());
  return &textLru_.front();
}

void SdlRenderer::DrawText(const std::string& text, float x, float y, int fontSize,
                           host::Color color) {
  if (fontSize <= 0) return;
  // Rasterised at the size it is shown at: glyphs scaled after rasterising would blur.
  const CachedText* cached = FindOrRasterise(text, text_.ShownSize(text, fontSize, view_.scale));
  if (cached == nullptr) return;
  const SDL_Color c = ToSdlColor(color);
  // Set on each draw and not reset, since a cached label keeps the colour it was last drawn in.
  SDL_SetTextureColorMod(cached->texture, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(cached->texture, c.a);
  // Whole pixels keep the glyphs as crisp as they were rasterised.
  const host::Vec2 at = view_.ToDevice(host::Vec2{x, y});
  // The size is the texture's own, not scaled by the view, because the label was already
  // rasterised at its shown size.
  const SDL_Rect target{static_cast<int>(std::lround(at.x)), static_cast<int>(std::lround(at.y)),
                        cached->width, cached->height};
  SDL_RenderCopy(renderer_, cached->texture, nullptr, &target);
}

void SdlRenderer::EndFrame() {
  // The back buffer's contents are not dependable after presenting, so a screenshot belongs before
  // this call.
  SDL_RenderPresent(renderer_);
}

bool SdlRenderer::SaveScreenshot(const std::string& path, std::string& error) {
  // The clip stays off until the next BeginFrame, so anything drawn after this in the same frame
  // is not held to the canvas.
  SDL_RenderSetClipRect(renderer_, nullptr);
  int width = 0;
  int height = 0;
  if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0) {
    error = std::string("cannot read the screen size: ") + SDL_GetError();
    return false;
  }
  SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (shot == nullptr) {
    error = std::string("cannot allocate the screenshot: ") + SDL_GetError();
    return false;
  }
  bool saved = false;
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels, shot->pitch) !=
      0) {
    error = std::string("cannot read the frame: ") + SDL_GetError();
  } else {
    // A screen is opaque; whatever alpha the blending left in the target is not part of it.
    auto* rows = static_cast<Uint8*>(shot->pixels);
    for (int row = 0; row < height; ++row) {
      // Steps by the pitch, since a surface's rows may be padded beyond width * 4 bytes. RGBA32 is
      // laid out by byte, so alpha is byte 3 on either endianness.
      Uint8* pixel = rows + static_cast<std::ptrdiff_t>(row) * shot->pitch;
      for (int column = 0; column < width; ++column) pixel[column * 4 + 3] = 255;
    }
    if (IMG_SavePNG(shot, path.c_str()) != 0) {
      error = "cannot write " + path + ": " + IMG_GetError();
    } else {
      saved = true;
    }
  }
  // Failures after the allocation fall through to here instead of returning early, so the surface
  // is freed on each of those paths.
  SDL_FreeSurface(shot);
  return saved;
}

}  // namespace backends
