#pragma once
// An X display with no window manager (a kiosk, an embedded screen) leaves undone what SDL
// asks of the manager: a fullscreen window keeps its old size while SDL believes it covers the
// display, and every frame lands outside what is shown. The window does that part itself.
struct SDL_Window;
struct SDL_Rect;

namespace backends {

/// True when `window` is on an X display without a window manager that takes fullscreen
/// requests: none has announced itself the way the desktop standards ask. False off X.
bool LacksWindowManager(SDL_Window* window);

/// Moves and sizes `window` to `bounds` at once and raises it, as a window manager does for a
/// fullscreen window. Does nothing off X.
void CoverDisplay(SDL_Window* window, const SDL_Rect& bounds);

}  // namespace backends
