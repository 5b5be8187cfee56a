#pragma once
// The application's own icon: the window icon, the desktop's icons and the web page's. One
// vector design, written either as pixels or as SVG, so that every size says the same thing.

#include <string>

#include "host/Sprites.h"

namespace content {

/// Width and height of the design's own units, the viewBox of AppIconSvg().
constexpr int APP_ICON_DESIGN_SIZE = 256;

/// The icon as `pixels` x `pixels` straight-alpha RGBA, named "AppIcon", drawn for that size
/// (edges anti-aliased over one pixel, so 16 px stays crisp). `pixels` must be at least 1.
host::SpriteImage DrawAppIcon(int pixels);

/// The same design as a standalone SVG document.
std::string AppIconSvg();

}  // namespace content
