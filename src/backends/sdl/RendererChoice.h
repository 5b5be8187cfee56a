#pragma once
// Kept apart from SdlBackend.h so that the command line can name the choice without SDL.

namespace backends {

/// Which renderer draws the window.
enum class RendererChoice {
  Auto,      ///< The GPU's, unless its driver rasterises on the CPU; then our own.
  Gpu,       ///< SDL's accelerated renderer, whatever its driver.
  Software,  ///< Our own renderer on the window's surface, repainting only what changed.
};

}  // namespace backends
