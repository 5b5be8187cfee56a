#include "backends/sdl/X11Desktop.h"

#include <SDL.h>
#include <SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11) && defined(MATHDRIFT_X11)
#include <X11/Xatom.h>
#endif

namespace backends {

#if defined(SDL_VIDEO_DRIVER_X11) && defined(MATHDRIFT_X11)

namespace {

struct XWindow {
  Display* display = nullptr;
  Window window = 0;
};

XWindow NativeOf(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  // SDL makes a new X window when it gives one a GL context, so the handle is asked for afresh.
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return {};
  return {info.info.x11.display, info.info.x11.window};
}

// The window that `of` names in its _NET_SUPPORTING_WM_CHECK property, or 0.
Window SupportingWindow(Display* display, Window of, Atom check) {
  Atom type = 0;
  int format = 0;
  unsigned long count = 0;
  unsigned long remaining = 0;
  unsigned char* data = nullptr;
  Window named = 0;
  if (XGetWindowProperty(display, of, check, 0, 1, False, XA_WINDOW, &type, &format, &count,
                         &remaining, &data) == Success &&
      data != nullptr && type == XA_WINDOW && format == 32 && count == 1) {
    named = *reinterpret_cast<Window*>(data);
  }
  if (data != nullptr) XFree(data);
  return named;
}

}  // namespace

bool LacksWindowManager(SDL_Window* window) {
  const XWindow x = NativeOf(window);
  if (x.display == nullptr) return false;
  const Atom check = XInternAtom(x.display, "_NET_SUPPORTING_WM_CHECK", False);
  const Window manager = SupportingWindow(x.display, DefaultRootWindow(x.display), check);
  // A manager names a window of its own that names itself again; a stale property left by one
  // that has gone names a window that is no more.
  return manager == 0 || SupportingWindow(x.display, manager, check) != manager;
}

void CoverDisplay(SDL_Window* window, const SDL_Rect& bounds) {
  const XWindow x = NativeOf(window);
  if (x.display == nullptr) return;
  XMoveResizeWindow(x.display, x.window, bounds.x, bounds.y, static_cast<unsigned>(bounds.w),
                    static_cast<unsigned>(bounds.h));
  XRaiseWindow(x.display, x.window);
  XFlush(x.display);
}

#else

bool LacksWindowManager(SDL_Window*) {
  return false;
}

void CoverDisplay(SDL_Window*, const SDL_Rect&) {}

#endif

}  // namespace backends
