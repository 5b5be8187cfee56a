// How long a program takes from its launch to its first picture on the X display: it is
// started here, and the clock stops when its window first shows something other than what it
// showed when it was mapped, which is what a player sees. Works for any X program, so
// the game can be set beside others. Run it on a display of its own (Xvfb), where no other
// window appears.
//
//   first-frame [--timeout SECONDS] COMMAND [ARGS...]
//
// Prints "first frame MS ms (window mapped MS ms)" and exits 0, or 1 when nothing was drawn in
// time. The program is ended once it has drawn.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <spawn.h>
#include <sys/select.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <utility>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

// Waits for the next X event until `deadline`; false when none came in time.
bool NextEvent(Display* display, XEvent& event, Clock::time_point deadline) {
  while (XPending(display) == 0) {
    const auto left =
        std::chrono::duration_cast<std::chrono::microseconds>(deadline - Clock::now());
    if (left.count() <= 0) return false;
    const int fd = ConnectionNumber(display);
    fd_set read;
    FD_ZERO(&read);
    FD_SET(fd, &read);
    timeval wait{static_cast<time_t>(left.count() / 1000000),
                 static_cast<suseconds_t>(left.count() % 1000000)};
    select(fd + 1, &read, nullptr, nullptr, &wait);
  }
  XNextEvent(display, &event);
  return true;
}

// A digest of what the window shows now along three lines across it (a first picture fills the
// window, and reading all of it every half millisecond would slow the display down for the
// program being timed); 0 when it cannot be read, as when it is gone.
std::uint64_t Shown(Display* display, Window window) {
  XWindowAttributes attributes{};
  if (XGetWindowAttributes(display, window, &attributes) == 0 || attributes.width <= 0 ||
      attributes.height <= 0) {
    return 0;
  }
  const int w = attributes.width;
  const int h = attributes.height;
  struct Strip {
    int x, y, width, height;
  };
  const Strip strips[] = {{0, h / 3, w, 1}, {0, 2 * h / 3, w, 1}, {w / 2, 0, 1, h}};
  // FNV-1a over the strips' pixels.
  std::uint64_t digest = 1469598103934665603ull;
  for (const Strip& strip : strips) {
    XImage* image = XGetImage(display, window, strip.x, strip.y, static_cast<unsigned>(strip.width),
                              static_cast<unsigned>(strip.height), AllPlanes, ZPixmap);
    if (image == nullptr) return 0;
    for (int y = 0; y < image->height; ++y) {
      for (int x = 0; x < image->width; ++x) {
        digest = (digest ^ XGetPixel(image, x, y)) * 1099511628211ull;
      }
    }
    XDestroyImage(image);
  }
  return digest == 0 ? 1 : digest;
}

int IgnoreErrors(Display*, XErrorEvent*) {
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  double timeout = 20.0;
  int first = 1;
  if (argc > 2 && std::strcmp(argv[1], "--timeout") == 0) {
    timeout = std::atof(argv[2]);
    first = 3;
  }
  if (first >= argc) {
    std::fprintf(stderr, "usage: first-frame [--timeout SECONDS] COMMAND [ARGS...]\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "first-frame: cannot open the display\n");
    return 2;
  }
  // A window may go away while it is read.
  XSetErrorHandler(IgnoreErrors);
  const Window root = DefaultRootWindow(display);
  XSelectInput(display, root, SubstructureNotifyMask);
  XSync(display, False);

  const Clock::time_point launched = Clock::now();
  pid_t child = 0;
  std::vector<char*> args(argv + first, argv + argc);
  args.push_back(nullptr);
  if (posix_spawnp(&child, args[0], nullptr, nullptr, args.data(), environ) != 0) {
    std::fprintf(stderr, "first-frame: cannot start %s\n", args[0]);
    return 2;
  }
  const Clock::time_point deadline =
      launched + std::chrono::milliseconds(static_cast<long>(timeout * 1000));
  double mapped = -1.0;
  double drawn = -1.0;
  // Every window that can show pixels, with what it showed when it was mapped.
  std::vector<std::pair<Window, std::uint64_t>> windows;
  XEvent event;
  while (drawn < 0.0 && Clock::now() < deadline) {
    while (XPending(display) > 0 || windows.empty()) {
      if (!NextEvent(display, event, deadline)) break;
      if (event.type != MapNotify) continue;
      XWindowAttributes attributes{};
      if (XGetWindowAttributes(display, event.xmap.window, &attributes) == 0 ||
          attributes.c_class != InputOutput || attributes.width < 8 || attributes.height < 8) {
        continue;
      }
      if (mapped < 0.0) mapped = Milliseconds(launched, Clock::now());
      windows.emplace_back(event.xmap.window, Shown(display, event.xmap.window));
    }
    for (const auto& [window, blank] : windows) {
      const std::uint64_t now = Shown(display, window);
      if (now != 0 && now != blank) drawn = Milliseconds(launched, Clock::now());
    }
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  // Asked to end, as a window manager would; a program that does not is stopped.
  kill(child, SIGTERM);
  int status = 0;
  for (int i = 0; i < 100 && waitpid(child, &status, WNOHANG) == 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  if (waitpid(child, &status, WNOHANG) == 0) {
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
  }
  XCloseDisplay(display);
  if (drawn < 0.0) {
    std::fprintf(stderr, "first-frame: %s drew nothing within %.0f s\n", args[0], timeout);
    return 1;
  }
  std::printf("first frame %.1f ms (window mapped %.1f ms)\n", drawn, mapped);
  return 0;
}
