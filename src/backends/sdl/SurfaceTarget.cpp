/*
 * Provides one 32-bit pixel buffer to draw into, backed by a window's surface or by an owned
 * off-screen one, and puts changed rectangles on the screen. Acquire must succeed before drawing:
 * when the surface is new, Use records its layout, size and row stride. If the surface's own
 * format does not suit, drawing goes to a staging surface instead, and Present converts from it.
 * Window events only set flags through an event watch; Acquire consumes the resize flag and
 * Present the expose flag.
 */
#include "backends/sdl/SurfaceTarget.h"

#include <SDL.h>

namespace backends {

SurfaceTarget::SurfaceTarget(SDL_Window* window, SDL_Surface* owned)
    : window_(window), owned_(owned) {
  if (window_ != nullptr) {
    windowId_ = SDL_GetWindowID(window_);
    SDL_AddEventWatch(&SurfaceTarget::WatchWindow, this);
  }
}

std::unique_ptr<SurfaceTarget> SurfaceTarget::ForWindow(SDL_Window* window, std::string& error) {
  // The surface must be the window system's own buffer, not one more GL texture; a choice
  // made elsewhere (the environment, the caller) still wins.
  SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
  if (window == nullptr || SDL_GetWindowSurface(window) == nullptr) {
    error = std::string("cannot get the window's surface: ") + SDL_GetError();
    return nullptr;
  }
  return std::unique_ptr<SurfaceTarget>(new SurfaceTarget(window, nullptr));
}

std::unique_ptr<SurfaceTarget> SurfaceTarget::Offscreen(int width, int height) {
  if (width <= 0 || height <= 0) return nullptr;
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888);
  if (surface == nullptr) return nullptr;
  return std::unique_ptr<SurfaceTarget>(new SurfaceTarget(nullptr, surface));
}

SurfaceTarget::~SurfaceTarget() {
  // SDL finds a watch by callback and user pointer together, so both must match the constructor's;
  // a watch left behind would call into a destroyed object.
  if (window_ != nullptr) SDL_DelEventWatch(&SurfaceTarget::WatchWindow, this);
  if (staging_ != nullptr) SDL_FreeSurface(staging_);
  if (owned_ != nullptr) SDL_FreeSurface(owned_);
}

int SurfaceTarget::WatchWindow(void* self, SDL_Event* event) {
  auto* target = static_cast<SurfaceTarget*>(self);
  // An event watch sees the events of every window, hence the ID check.
  if (event->type != SDL_WINDOWEVENT || event->window.windowID != target->windowId_) return 0;
  switch (event->window.event) {
    case SDL_WINDOWEVENT_EXPOSED:
      target->uncovered_ = true;
      break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESIZED:
      target->stale_ = true;
      break;
    default:
      break;
  }
  return 0;
}

host::Vec2 SurfaceTarget::OutputSize() const {
  int width = 0;
  int height = 0;
  if (window_ != nullptr) {
#if SDL_VERSION_ATLEAST(2, 26, 0)
    SDL_GetWindowSizeInPixels(window_, &width, &height);
#else
    SDL_GetWindowSize(window_, &width, &height);
#endif
  } else {
    width = owned_->w;
    height = owned_->h;
  }
  return {static_cast<float>(width), static_cast<float>(height)};
}

void SurfaceTarget::Use(SDL_Surface* surface) {
  const SDL_PixelFormat* f = surface->format;
  std::optional<PixelLayout> layout;
  // Rows are stepped in whole 32-bit pixels, so the byte pitch must divide by 4: a pitch of 3200
  // becomes 800.
  if (f->BytesPerPixel == 4 && surface->pitch % 4 == 0) {
    layout = PixelLayout::FromMasks(f->Rmask, f->Gmask, f->Bmask);
  }
  // Dropped on each call because the new surface may differ in size; a null staging_ also tells
  // Present that no conversion is needed.
  if (staging_ != nullptr) {
    SDL_FreeSurface(staging_);
    staging_ = nullptr;
  }
  if (!layout) {
    // Any other format is drawn in 32 bits first and converted as it is presented.
    staging_ =
        SDL_CreateRGBSurfaceWithFormat(0, surface->w, surface->h, 32, SDL_PIXELFORMAT_RGB888);
    if (staging_ == nullptr) {
      pixels_.pixels = nullptr;
      return;
    }
    SDL_SetSurfaceBlendMode(staging_, SDL_BLENDMODE_NONE);
    layout = PixelLayout::FromMasks(staging_->format->Rmask, staging_->format->Gmask,
                                    staging_->format->Bmask);
    surface = staging_;
  }
  layout_ = *layout;
  pixels_.pixels = static_cast<std::uint32_t*>(surface->pixels);
  pixels_.pitch = surface->pitch / 4;
  pixels_.width = surface->w;
  pixels_.height = surface->h;
  pixels_.alphaShift = layout_.alpha;
}

// Sets `lost` to true when the old pixels are gone but never resets it, so the caller must pass it
// in as false. An off-screen target reports a loss only on its first successful setup.
bool SurfaceTarget::Acquire(bool& lost) {
  if (window_ == nullptr) {
    if (pixels_.pixels == nullptr) {
      Use(owned_);
      lost = true;
    }
    return pixels_.pixels != nullptr;
  }
  // Cheap while the surface is valid; after a resize SDL makes a new one.
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (surface == nullptr) {
    pixels_.pixels = nullptr;
    return false;
  }
  // A new surface could reuse the old address, so the pointer alone proves nothing; the null check
  // retries after a failed staging allocation.
  if (surface != windowSurface_ || stale_ || pixels_.pixels == nullptr ||
      surface->w != pixels_.width || surface->h != pixels_.height) {
    windowSurface_ = surface;
    stale_ = false;
    Use(surface);
    lost = true;
  }
  return pixels_.pixels != nullptr;
}

void SurfaceTarget::Present(std::vector<IRect>& rects) {
  // After an expose the whole output replaces the caller's list, even an empty one.
  if (uncovered_ && pixels_.pixels != nullptr) rects.assign(1, pixels_.Bounds());
  uncovered_ = false;
  if (rects.empty() || window_ == nullptr || windowSurface_ == nullptr) {
    rects.clear();
    return;
  }
  std::vector<SDL_Rect> shown;
  shown.reserve(rects.size());
  for (const IRect& r : rects) shown.push_back({r.x0, r.y0, r.Width(), r.Height()});
  if (staging_ != nullptr) {
    for (SDL_Rect r : shown) {
      // SDL writes the clipped rectangle back into the destination, so it gets its own copy.
      SDL_Rect to = r;
      SDL_BlitSurface(staging_, &r, windowSurface_, &to);
    }
  }
  SDL_UpdateWindowSurfaceRects(window_, shown.data(), static_cast<int>(shown.size()));
  rects.clear();
}

std::vector<std::uint8_t> SurfaceTarget::ReadRgba() const {
  std::vector<std::uint8_t> rgba;
  if (pixels_.pixels == nullptr) return rgba;
  // Widened before multiplying: 30000 x 30000 x 4 would overflow an int.
  rgba.resize(static_cast<std::size_t>(pixels_.width) * static_cast<std::size_t>(pixels_.height) *
              4);
  std::uint8_t* out = rgba.data();
  for (int y = 0; y < pixels_.height; ++y) {
    const std::uint32_t* in = pixels_.Row(y);
    for (int x = 0; x < pixels_.width; ++x, out += 4) {
      // A screen is opaque; the byte left over in the target is scratch.
      out[0] = layout_.Red(in[x]);
      out[1] = layout_.Green(in[x]);
      out[2] = layout_.Blue(in[x]);
      out[3] = 255;
    }
  }
  return rgba;
}

}  // namespace backends
