// Run under an X server with no window manager (CTest starts a bare Xvfb): fullscreen still
// fills the display, the game is drawn where the player looks, and F11 brings the window back.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "backends/sdl/SdlBackend.h"
#include "content/Content.h"
#include "engine/Engine.h"

// Last: Xlib's macros (None, Bool, Status ...) would clash with names in the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

struct Rgb {
  int r, g, b;
};

// What the X server shows: the root window's pixels, the game's window among them.
class Screen {
 public:
  explicit Screen(Display* display) {
    XWindowAttributes root{};
    XGetWindowAttributes(display, DefaultRootWindow(display), &root);
    image_ = XGetImage(display, DefaultRootWindow(display), 0, 0, static_cast<unsigned>(root.width),
                       static_cast<unsigned>(root.height), AllPlanes, ZPixmap);
  }
  ~Screen() {
    if (image_ != nullptr) XDestroyImage(image_);
  }
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  bool Taken() const { return image_ != nullptr; }
  int Width() const { return image_->width; }
  int Height() const { return image_->height; }
  Rgb At(int x, int y) const {
    const unsigned long pixel = XGetPixel(image_, x, y);
    return {static_cast<int>((pixel >> 16) & 0xff), static_cast<int>((pixel >> 8) & 0xff),
            static_cast<int>(pixel & 0xff)};
  }
  // Pixels of the quit button's green in a column band from `left` to `right`.
  int GreenIn(int left, int right) const {
    int green = 0;
    for (int y = 0; y < Height(); y += 2) {
      for (int x = left; x < right; x += 2) {
        const Rgb c = At(x, y);
        green += c.g > 200 && c.r < 80 && c.b < 80;
      }
    }
    return green;
  }

 private:
  XImage* image_ = nullptr;
};

XWindowAttributes Geometry(Display* display, SDL_Window* window) {
  // The window SDL draws in, found by its title among the top-level ones.
  Window root = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  XWindowAttributes found{};
  XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count);
  for (unsigned int i = 0; i < count; ++i) {
    char* name = nullptr;
    if (XFetchName(display, children[i], &name) != 0 && name != nullptr &&
        std::string(name) == SDL_GetWindowTitle(window)) {
      XWindowAttributes attributes{};
      XGetWindowAttributes(display, children[i], &attributes);
      if (attributes.map_state == IsViewable) found = attributes;
    }
    if (name != nullptr) XFree(name);
  }
  if (children != nullptr) XFree(children);
  return found;
}

struct FullscreenCase {
  const char* name;
  backends::SdlBackend::RendererChoice renderer;
};

class WindowFullscreenTest : public ::testing::TestWithParam<FullscreenCase> {};

TEST_P(WindowFullscreenTest, FillsABareDisplayAndComesBackOnF11) {
  ASSERT_STREQ(SDL_getenv("SDL_VIDEODRIVER"), "x11");
  Display* display = XOpenDisplay(nullptr);
  ASSERT_NE(display, nullptr);
  const int screenWidth = DisplayWidth(display, DefaultScreen(display));
  const int screenHeight = DisplayHeight(display, DefaultScreen(display));

  backends::SdlBackend::Options options;
  options.fontPath = MATHDRIFT_FONT;
  options.fullscreen = true;
  options.renderer = GetParam().renderer;
  std::string error;
  auto backend = backends::SdlBackend::Create(options, error);
  if (!backend && GetParam().renderer == backends::SdlBackend::RendererChoice::Gpu) {
    GTEST_SKIP() << "no GPU renderer here: " << error;
  }
  ASSERT_NE(backend, nullptr) << error;
  engine::EngineConfig config;
  config.asyncLoadSeconds = 0.0;
  engine::Engine engine(*backend, config);
  content::InstallContent(engine);
  engine.StartScene("MainMenu");
  auto settle = [&] {
    for (int frame = 0; frame < 20; ++frame) {
      engine.RunFrame();
      SDL_Delay(10);
    }
    XSync(display, False);
  };
  settle();

  XWindowAttributes window = Geometry(display, backend->Window());
  EXPECT_EQ(window.width, screenWidth);
  EXPECT_EQ(window.height, screenHeight);
  {
    const Screen screen(display);
    ASSERT_TRUE(screen.Taken());
    // The canvas stands in the middle of the display, its quit button there to be seen.
    EXPECT_GT(screen.GreenIn(screenWidth / 3, 2 * screenWidth / 3), 400);
    const Rgb band = screen.At(5, screenHeight / 2);
    EXPECT_GT(band.r + band.g + band.b, 600) << "the band beside the canvas is drawn";
  }

  SDL_Event f11{};
  f11.type = SDL_KEYDOWN;
  f11.key.keysym.sym = SDLK_F11;
  SDL_PushEvent(&f11);
  settle();
  EXPECT_FALSE(backend->IsFullscreen());
  window = Geometry(display, backend->Window());
  int pointsWide = 0;
  int pointsHigh = 0;
  SDL_GetWindowSize(backend->Window(), &pointsWide, &pointsHigh);
  EXPECT_EQ(window.width, pointsWide) << "SDL and the server agree on the window";
  EXPECT_EQ(window.height, pointsHigh);
  EXPECT_LT(window.width, screenWidth);
  {
    const Screen screen(display);
    ASSERT_TRUE(screen.Taken());
    EXPECT_GT(screen.GreenIn(window.x, window.x + window.width), 100) << "drawn in the window";
  }
  XCloseDisplay(display);
}

INSTANTIATE_TEST_SUITE_P(
    Renderers, WindowFullscreenTest,
    ::testing::Values(FullscreenCase{"Software", backends::SdlBackend::RendererChoice::Software},
                      FullscreenCase{"Gpu", backends::SdlBackend::RendererChoice::Gpu}),
    [](const ::testing::TestParamInfo<FullscreenCase>& info) {
      return std::string(info.param.name);
    });

}  // namespace
