#pragma once
// The pixels the software renderer draws into, and how they reach the screen.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "backends/software/PixelImage.h"
#include "backends/software/Raster.h"
#include "host/Types.h"

struct SDL_Surface;
struct SDL_Window;
union SDL_Event;

namespace backends {

/// A window's own surface, fetched again whenever the window changes size, or an owned
/// off-screen surface. A window surface whose format is not 32-bit with 8-bit channels is drawn
/// through a 32-bit one of the same size. Main thread only.
class SurfaceTarget {
 public:
  /// `window` must outlive the target. nullptr and `error` when SDL gives it no surface.
  static std::unique_ptr<SurfaceTarget> ForWindow(SDL_Window* window, std::string& error);
  /// nullptr when the sizes are not positive or SDL cannot make the surface.
  static std::unique_ptr<SurfaceTarget> Offscreen(int width, int height);

  ~SurfaceTarget();
  SurfaceTarget(const SurfaceTarget&) = delete;
  SurfaceTarget& operator=(const SurfaceTarget&) = delete;

  /// Makes the pixels ready to draw into; false when there are none. Sets `lost` when they are
  /// not the pixels drawn last time (a new surface), so that everything must be repainted.
  bool Acquire(bool& lost);
  /// Valid after a successful Acquire.
  const RasterTarget& Pixels() const { return pixels_; }
  RasterTarget& Pixels() { return pixels_; }
  PixelLayout Layout() const { return layout_; }
  /// Size of the output in device pixels, as the window has it now.
  host::Vec2 OutputSize() const;

  /// Hands `rects` to the screen (all of it after the window was uncovered), then empties it.
  void Present(std::vector<IRect>& rects);
  /// The pixels as opaque RGBA, 4 bytes each, rows top to bottom; empty before Acquire.
  std::vector<std::uint8_t> ReadRgba() const;

 private:
  SurfaceTarget(SDL_Window* window, SDL_Surface* owned);
  static int WatchWindow(void* self, SDL_Event* event);
  void Use(SDL_Surface* surface);

  SDL_Window* window_ = nullptr;
  unsigned int windowId_ = 0;
  SDL_Surface* owned_ = nullptr;          ///< The off-screen surface, when there is no window.
  SDL_Surface* windowSurface_ = nullptr;  ///< The window's surface as last fetched.
  SDL_Surface* staging_ = nullptr;        ///< Drawn into when the window's format is not 32-bit.
  bool stale_ = false;                    ///< The window changed size since the last fetch.
  bool uncovered_ = false;                ///< The window was uncovered: present everything.
  RasterTarget pixels_;
  PixelLayout layout_;
};

}  // namespace backends
