#include "backends/sdl/SdlBackend.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <thread>

#include "backends/sdl/SdlRenderer.h"
#include "backends/sdl/SurfaceRenderer.h"
#include "backends/sdl/X11Desktop.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// A page has the clipboard, and on a phone the share sheet; either wants the tap that asked
// for it to be recent, which the frame after it is. The clipboard is written first, so that the
// note the game shows is true whichever the player sees.
// clang-format off
EM_JS(int, ShareTextInPage, (const char* utf8), {
  const text = UTF8ToString(utf8);
  let taken = false;
  if (navigator.clipboard && navigator.clipboard.writeText) {
    navigator.clipboard.writeText(text).catch(function (error) {
      console.warn('mathdrift: cannot copy the result: ' + error);
    });
    taken = true;
  }
  if (typeof navigator.share === 'function') {
    navigator.share({ text: text }).catch(function () {});
    taken = true;
  }
  return taken ? 1 : 0;
});
// clang-format on
#endif

namespace backends {

namespace {

constexpr std::string_view OFFSCREEN_DRIVER = "offscreen";

// A frame that arrives in less than this share of its period did not wait for the display
// (minimised windows and some drivers ignore vsync); a display-paced frame never comes in this
// early, so the extra wait costs it nothing.
constexpr double VSYNC_EARLY_SHARE = 0.85;

// Share of the display's usable height that a fitted window takes; the rest leaves room for
// the window's frame and shows that it is a window.
constexpr float FITTED_HEIGHT_SHARE = 0.9f;

// Substrings of GL_RENDERER that name drivers rasterising on the CPU. Their GL costs more than
// drawing into the window's surface ourselves.
constexpr std::string_view CPU_GL_DRIVERS[] = {"llvmpipe", "softpipe", "swrast", "Software",
                                               "SwiftShader"};

bool SameDriverName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (SDL_tolower(static_cast<unsigned char>(a[i])) !=
        SDL_tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

// The GL driver behind SDL's current GL context, or "" when there is none.
std::string CurrentGlRenderer() {
  if (SDL_GL_GetCurrentContext() == nullptr) return "";
  using GetString = const unsigned char* (*)(unsigned int);
  constexpr unsigned int GL_RENDERER_NAME = 0x1F01;
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  if (getString == nullptr) return "";
  const unsigned char* name = getString(GL_RENDERER_NAME);
  return name != nullptr ? reinterpret_cast<const char*>(name) : "";
}

bool RastersOnTheCpu(const std::string& glRenderer) {
  return std::any_of(std::begin(CPU_GL_DRIVERS), std::end(CPU_GL_DRIVERS),
                     [&](std::string_view d) { return glRenderer.find(d) != std::string::npos; });
}

// Whether the machine may have a GPU at all. Asking GL itself would start a CPU driver's
// worker threads, which then stay for the whole run even when we decline its renderer.
bool MayHaveGpu() {
#if defined(__linux__)
  std::error_code ec;
  if (std::filesystem::exists("/dev/nvidiactl", ec)) return true;
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec)) {
    if (entry.path().filename().string().rfind("renderD", 0) == 0) return true;
  }
  return false;
#else
  return true;
#endif
}

double CounterSeconds(std::uint64_t ticks) {
  return static_cast<double>(ticks) / static_cast<double>(SDL_GetPerformanceFrequency());
}

}  // namespace

bool SdlBackend::FellBackToOffscreen(std::string_view chosenDriver, const char* requestedDrivers) {
  if (!SameDriverName(chosenDriver, OFFSCREEN_DRIVER)) return false;
  if (requestedDrivers == nullptr) return true;
  // SDL accepts a comma-separated list of drivers to try.
  std::string_view requested = requestedDrivers;
  while (!requested.empty()) {
    const auto comma = requested.find(',');
    if (SameDriverName(requested.substr(0, comma), OFFSCREEN_DRIVER)) return false;
    if (comma == std::string_view::npos) break;
    requested.remove_prefix(comma + 1);
  }
  return true;
}

host::Vec2 SdlBackend::FittedWindowSize(host::Vec2 usable) {
  float height = std::floor(usable.y * FITTED_HEIGHT_SHARE);
  float width = std::round(height * CANVAS_MAX_ASPECT);
  const float widest = std::floor(usable.x * FITTED_HEIGHT_SHARE);
  if (width > widest) {
    width = widest;
    height = std::round(width / CANVAS_MAX_ASPECT);
  }
  return {std::max(width, 1.0f), std::max(height, 1.0f)};
}

std::unique_ptr<SdlBackend> SdlBackend::Create(const Options& options, std::string& error) {
  std::unique_ptr<SdlBackend> backend(new SdlBackend());
  // The phone's Back arrives as a key the game handles, not as the end of the app.
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  // Audio starts in MixerAudio, which must be free to restart it on the dummy driver.
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = std::string("cannot start SDL video: ") + SDL_GetError();
    return nullptr;
  }
  backend->videoStarted_ = true;
  const char* driver = SDL_GetCurrentVideoDriver();
  const bool offscreen = driver != nullptr && SameDriverName(driver, OFFSCREEN_DRIVER);
  if (offscreen && FellBackToOffscreen(driver, SDL_getenv("SDL_VIDEODRIVER"))) {
    error = std::string(NO_DISPLAY_ERROR);
    return nullptr;
  }

  backend->text_ = TtfText::Create(options.fontPath, error);
  if (!backend->text_) return nullptr;

  int x = SDL_WINDOWPOS_CENTERED;
  int y = SDL_WINDOWPOS_CENTERED;
  int width = options.width;
  int height = options.height;
  SDL_Rect usable{};
  if (options.fitToDisplay && SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 &&
      usable.h > 0) {
    const host::Vec2 fitted =
        FittedWindowSize({static_cast<float>(usable.w), static_cast<float>(usable.h)});
    width = static_cast<int>(fitted.x);
    height = static_cast<int>(fitted.y);
    // Centred in the usable area rather than on the whole display, so that a panel or a dock
    // does not push the window's top off the screen.
    x = usable.x + (usable.w - width) / 2;
    y = usable.y + (usable.h - height) / 2;
  }
  Uint32 flags = SDL_WINDOW_SHOWN | SDL_WINDOW_ALLOW_HIGHDPI;
#ifdef __EMSCRIPTEN__
  // A page draws with WebGL, and SDL makes a window that was not opened for GL again, canvas
  // and all, when its renderer starts.
  if (options.renderer != RendererChoice::Software) flags |= SDL_WINDOW_OPENGL;
#endif
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  backend->window_ = SDL_CreateWindow(options.title.c_str(), x, y, width, height, flags);
  if (backend->window_ == nullptr) {
    error = std::string("cannot open the window: ") + SDL_GetError();
    return nullptr;
  }
  SDL_SetWindowMinimumSize(backend->window_, 90, 160);
  if (!options.icon.rgba.empty()) {
    // SDL copies the pixels into the window's icon, so the surface may borrow them.
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint8_t*>(options.icon.rgba.data()), options.icon.width,
        options.icon.height, 32, options.icon.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (icon != nullptr) SDL_SetWindowIcon(backend->window_, icon);
    SDL_FreeSurface(icon);
  }
  if (!backend->MakeRenderer(options, offscreen, error)) return nullptr;
  // Where the window goes back to when it leaves fullscreen.
  SDL_Rect display{};
  if (SDL_GetDisplayBounds(0, &display) == 0) {
    backend->windowed_ = {x == SDL_WINDOWPOS_CENTERED ? display.x + (display.w - width) / 2 : x,
                          y == SDL_WINDOWPOS_CENTERED ? display.y + (display.h - height) / 2 : y,
                          width, height};
  }
  // Only now, with the renderer made, is the window the one that stays.
  backend->bareDesktop_ = LacksWindowManager(backend->window_);
  if (options.fullscreen) backend->StandInForFullscreen(true);

  // The canvas is fixed now, from the first drawable size; later sizes only rescale it.
  const host::Vec2 output = backend->renderer_->OutputSize();
  backend->view_ = CanvasView::Fit(CanvasFor(output), output);
  backend->renderer_->SetView(backend->view_);
  int pointsWide = 0;
  int pointsHigh = 0;
  SDL_GetWindowSize(backend->window_, &pointsWide, &pointsHigh);
  backend->windowSize_ = {static_cast<float>(pointsWide), static_cast<float>(pointsHigh)};

  backend->audio_ = MixerAudio::Create();
  backend->counterStart_ = SDL_GetPerformanceCounter();
  backend->lastFrameCounter_ = backend->counterStart_;
  backend->nextFrameCounter_ = backend->counterStart_;
  return backend;
}

bool SdlBackend::MakeRenderer(const Options& options, bool offscreen, std::string& error) {
  const bool software = offscreen || options.renderer == RendererChoice::Software ||
                        (options.renderer == RendererChoice::Auto && !MayHaveGpu());
  if (software && !offscreen && options.renderer == RendererChoice::Auto) {
    rendererDescription_ = "renderer: software (no GPU found)";
  }
  if (!software) {
    auto gpu = SdlRenderer::CreateForWindow(window_, options.vsync, *text_, error);
    if (gpu && !gpu->IsSoftware()) {
      const std::string gl = CurrentGlRenderer();
      if (options.renderer == RendererChoice::Gpu || !RastersOnTheCpu(gl)) {
        rendererDescription_ = "renderer: " + gpu->Name() + (gl.empty() ? "" : " (" + gl + ")") +
                               (gpu->IsVsync() ? ", vsync" : "");
        renderer_ = std::move(gpu);
        return true;
      }
      rendererDescription_ = "renderer: software (the GPU driver " + gl + " draws on the CPU)";
    }
  }
  // Drawing on the CPU: our own renderer straight into the window's surface, repainting only
  // what changed. A main-menu frame costs it about a tenth of what SDL's software renderer
  // takes (bench_RendererBench, BM_MenuFrame against BM_SdlSoftwareMenuFrame: 0.7 against
  // 7.3 ms at 540 x 960, 3.8 against 30 ms at 1080 x 1920).
  auto cpu = SurfaceRenderer::CreateForWindow(window_, *text_, error);
  if (!cpu) return false;
  if (rendererDescription_.empty()) rendererDescription_ = "renderer: software";
  renderer_ = std::move(cpu);
  return true;
}

SdlBackend::~SdlBackend() {
  // The renderer's textures and the mixer's chunks go before the subsystems they live in.
  audio_.reset();
  renderer_.reset();
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  text_.reset();
  if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void SdlBackend::UpdateView() {
  int pointsWide = 0;
  int pointsHigh = 0;
  SDL_GetWindowSize(window_, &pointsWide, &pointsHigh);
  windowSize_ = {static_cast<float>(pointsWide), static_cast<float>(pointsHigh)};
  view_ = CanvasView::Fit(view_.canvas, renderer_->OutputSize());
  renderer_->SetView(view_);
}

bool SdlBackend::IsFullscreen() const {
  return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

void SdlBackend::ToggleFullscreen() {
  const bool entering = !IsFullscreen();
  if (entering) {
    SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
    SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
  }
  SDL_SetWindowFullscreen(window_, entering ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  StandInForFullscreen(entering);
  // Some drivers change the size without an event of their own.
  UpdateView();
}

void SdlBackend::StandInForFullscreen(bool entering) {
  if (!bareDesktop_) return;
  if (entering) {
    SDL_Rect display{};
    if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window_), &display) == 0) {
      CoverDisplay(window_, display);
    }
  } else if (windowed_.w > 0 && windowed_.h > 0) {
    // SDL took the covering size for the window's own; it is given back its size and place.
    SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
    SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
  }
}

double SdlBackend::NowSeconds() {
  const std::uint64_t now = SDL_GetPerformanceCounter();
  const std::uint64_t hidden =
      hiddenTotal_ + (hidden_ && now > hiddenSince_ ? now - hiddenSince_ : 0);
  // Hidden stretches are timed from their events, which may lie a little behind the counter;
  // the clock never runs backwards for it.
  lastNow_ = std::max(lastNow_,
                      CounterSeconds(now - counterStart_ - std::min(hidden, now - counterStart_)));
  return lastNow_;
}

std::uint32_t SdlBackend::TickCount() {
  return static_cast<std::uint32_t>(SDL_GetTicks64());
}

void SdlBackend::WaitForNextFrame(int framesPerSecond) {
  if (hidden_) {
    // Nothing to show and nothing to count: sleep until the window or the player stirs. The
    // event stays queued for the next frame.
    SDL_WaitEvent(nullptr);
    lastFrameCounter_ = nextFrameCounter_ = SDL_GetPerformanceCounter();
    return;
  }
  const std::uint64_t frequency = SDL_GetPerformanceFrequency();
  const std::uint64_t now = SDL_GetPerformanceCounter();
  if (framesPerSecond <= 0) {
    lastFrameCounter_ = now;
    nextFrameCounter_ = now;
    return;
  }
  const std::uint64_t period = frequency / static_cast<std::uint64_t>(framesPerSecond);
  // A timed sleep to the deadline: precise to well under a millisecond on the systems we run
  // on, and it never spins.
  auto sleepUntil = [frequency](std::uint64_t from, std::uint64_t until) {
    if (until <= from) return;
    const auto wait = std::chrono::nanoseconds(static_cast<std::int64_t>(
        static_cast<double>(until - from) * 1e9 / static_cast<double>(frequency)));
    std::this_thread::sleep_until(std::chrono::steady_clock::now() + wait);
  };
  if (renderer_->IsVsync()) {
    // Presenting already waited for the display, unless the display did not hold us back.
    const std::uint64_t elapsed = now - lastFrameCounter_;
    if (static_cast<double>(elapsed) < VSYNC_EARLY_SHARE * static_cast<double>(period)) {
      sleepUntil(now, lastFrameCounter_ + period);
    }
  } else {
    // Deadlines follow each other so that rounding does not add up; after a stall the
    // schedule starts again rather than rushing frames to catch up.
    nextFrameCounter_ += period;
    if (nextFrameCounter_ + period < now) nextFrameCounter_ = now;
    sleepUntil(now, nextFrameCounter_);
  }
  lastFrameCounter_ = SDL_GetPerformanceCounter();
}

bool SdlBackend::ShareText(const std::string& text) {
#ifdef __EMSCRIPTEN__
  return ShareTextInPage(text.c_str()) != 0;
#else
  return SDL_SetClipboardText(text.c_str()) == 0;
#endif
}

void SdlBackend::AllowScreenSleep(bool allowed) {
  if (allowed) {
    SDL_EnableScreenSaver();
  } else {
    SDL_DisableScreenSaver();
  }
}

}  // namespace backends
