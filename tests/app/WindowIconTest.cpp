// Run under an X server (CTest starts Xvfb): what a desktop reads off the game's window.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <string>
#include <vector>

#include "backends/sdl/SdlBackend.h"
#include "content/AppIcon.h"

// Last: Xlib's macros (None, Bool, Status ...) would clash with names in the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

constexpr int ICON_PIXELS = 48;

// A window property as 32-bit items (Xlib hands them out as longs), empty when unset.
std::vector<unsigned long> Property(Display* display, Window window, const char* name, Atom type) {
  Atom actualType = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long remaining = 0;
  unsigned char* data = nullptr;
  std::vector<unsigned long> items;
  if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 1L << 20, False,
                         type, &actualType, &format, &count, &remaining, &data) == Success &&
      data != nullptr) {
    if (format == 32) {
      const auto* longs = reinterpret_cast<const unsigned long*>(data);
      items.assign(longs, longs + count);
    } else if (format == 8) {
      items.assign(data, data + count);
    }
  }
  if (data != nullptr) XFree(data);
  return items;
}

std::string Text(const std::vector<unsigned long>& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

Window FindWindowNamed(Display* display, const std::string& title) {
  Window root = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  Window found = None;
  if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) == 0) {
    return None;
  }
  const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
  for (unsigned int i = 0; i < count && found == None; ++i) {
    if (Text(Property(display, children[i], "_NET_WM_NAME", utf8)) == title) found = children[i];
  }
  if (children != nullptr) XFree(children);
  return found;
}

TEST(WindowIconTest, TheDesktopSeesTheGamesNameClassAndIcon) {
  ASSERT_STREQ(SDL_getenv("SDL_VIDEODRIVER"), "x11");
  backends::SdlBackend::Options options;
  options.fontPath = MATHDRIFT_FONT;
  options.icon = content::DrawAppIcon(ICON_PIXELS);
  std::string error;
  auto backend = backends::SdlBackend::Create(options, error);
  ASSERT_NE(backend, nullptr) << error;
  backend->PollInput(0);  // hands SDL's requests to the server

  Display* display = XOpenDisplay(nullptr);
  ASSERT_NE(display, nullptr);
  XSync(display, False);
  const Window window = FindWindowNamed(display, "Mathdrift");
  ASSERT_NE(window, static_cast<Window>(None)) << "no top-level window titled Mathdrift";

  // The desktop entry's StartupWMClass names the executable, which is what SDL puts here.
  XClassHint hint{};
  ASSERT_NE(XGetClassHint(display, window, &hint), 0);
  EXPECT_STREQ(hint.res_class, program_invocation_short_name);
  XFree(hint.res_name);
  XFree(hint.res_class);

  // _NET_WM_ICON: width, height, then ARGB pixels row by row, straight alpha.
  const std::vector<unsigned long> icon = Property(display, window, "_NET_WM_ICON", XA_CARDINAL);
  ASSERT_EQ(icon.size(), 2u + ICON_PIXELS * ICON_PIXELS);
  EXPECT_EQ(icon[0], static_cast<unsigned long>(ICON_PIXELS));
  EXPECT_EQ(icon[1], static_cast<unsigned long>(ICON_PIXELS));
  int differing = 0;
  for (int i = 0; i < ICON_PIXELS * ICON_PIXELS; ++i) {
    const std::uint8_t* p = &options.icon.rgba[static_cast<std::size_t>(i) * 4];
    const unsigned long argb = (static_cast<unsigned long>(p[3]) << 24) |
                               (static_cast<unsigned long>(p[0]) << 16) |
                               (static_cast<unsigned long>(p[1]) << 8) | p[2];
    // Fully clear pixels may carry any colour.
    if (p[3] != 0 && (icon[2 + i] & 0xffffffffUL) != argb) ++differing;
  }
  EXPECT_EQ(differing, 0);
  XCloseDisplay(display);
}

}  // namespace
