#include "backends/sdl/SdlBackend.h"

#include <SDL.h>

#include <cstdint>
#include <cstdlib>

namespace backends {

namespace {

constexpr std::string_view OFFSCREEN_DRIVER = "offscreen";

// A frame that arrives in less than this share of its period did not wait for the display
// (the software renderer and off-screen drivers ignore vsync); a display-paced frame never
// comes in this early, so the extra wait costs it nothing.
constexpr double VSYNC_EARLY_SHARE = 0.85;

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

std::unique_ptr<SdlBackend> SdlBackend::Create(const Options& options, std::string& error) {
  std::unique_ptr<SdlBackend> backend(new SdlBackend());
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

  Uint32 flags = SDL_WINDOW_SHOWN | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  backend->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                      SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
  if (backend->window_ == nullptr) {
    error = std::string("cannot open the window: ") + SDL_GetError();
    return nullptr;
  }
  if (!options.icon.rgba.empty()) {
    // SDL copies the pixels into the window's icon, so the surface may borrow them.
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint8_t*>(options.icon.rgba.data()), options.icon.width,
        options.icon.height, 32, options.icon.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (icon != nullptr) SDL_SetWindowIcon(backend->window_, icon);
    SDL_FreeSurface(icon);
  }
  // Off-screen pictures come from the software renderer so that they match on every machine.
  backend->renderer_ = SdlRenderer::CreateForWindow(backend->window_, offscreen, options.vsync,
                                                    *backend->text_, error);
  if (!backend->renderer_) return nullptr;
  backend->UpdateScreenSize();
  backend->audio_ = MixerAudio::Create();
  backend->counterStart_ = SDL_GetPerformanceCounter();
  backend->lastFrameCounter_ = backend->counterStart_;
  backend->nextFrameCounter_ = backend->counterStart_;
  return backend;
}

SdlBackend::~SdlBackend() {
  // The renderer's textures and the mixer's chunks go before the subsystems they live in.
  audio_.reset();
  renderer_.reset();
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  text_.reset();
  if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void SdlBackend::UpdateScreenSize() {
  int windowWidth = 0;
  int windowHeight = 0;
  SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
  windowSize_ = {static_cast<float>(windowWidth), static_cast<float>(windowHeight)};
  screenSize_ = renderer_->OutputSize();
}

host::Vec2 SdlBackend::ToScreen(float windowX, float windowY) const {
  // Events come in window points from the top; the engine wants drawable pixels from the
  // bottom, which differ on high-DPI screens.
  const float scaleX = windowSize_.x > 0 ? screenSize_.x / windowSize_.x : 1.0f;
  const float scaleY = windowSize_.y > 0 ? screenSize_.y / windowSize_.y : 1.0f;
  return {windowX * scaleX, screenSize_.y - windowY * scaleY};
}

engine::InputBatch SdlBackend::PollInput(std::uint64_t) {
  engine::InputBatch batch;
  using Kind = engine::PointerEvent::Kind;
  auto push = [&batch](Kind kind, host::Vec2 position) {
    batch.pointer.push_back(engine::PointerEvent{kind, position});
  };
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    switch (event.type) {
      case SDL_QUIT:
      case SDL_APP_TERMINATING:
        batch.quitRequested = true;
        break;
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) UpdateScreenSize();
        break;
      // Touches also arrive as synthetic mouse events and the reverse; each is taken once,
      // from its own kind of event.
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) {
          break;
        }
        push(event.type == SDL_MOUSEBUTTONDOWN ? Kind::Down : Kind::Up,
             ToScreen(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
        break;
      case SDL_MOUSEMOTION:
        if (event.motion.which == SDL_TOUCH_MOUSEID) break;
        push(Kind::Move,
             ToScreen(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERUP:
      case SDL_FINGERMOTION: {
        if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
        // The game follows one pointer: the first finger down, until it lifts.
        const std::int64_t finger = event.tfinger.fingerId;
        if (event.type == SDL_FINGERDOWN) {
          if (primaryFinger_ >= 0) break;
          primaryFinger_ = finger;
        } else if (finger != primaryFinger_) {
          break;
        }
        const host::Vec2 position =
            ToScreen(event.tfinger.x * windowSize_.x, event.tfinger.y * windowSize_.y);
        const Kind kind = event.type == SDL_FINGERDOWN ? Kind::Down
                          : event.type == SDL_FINGERUP ? Kind::Up
                                                       : Kind::Move;
        if (kind == Kind::Up) primaryFinger_ = -1;
        push(kind, position);
        break;
      }
      default:
        break;
    }
  }
  batch.pointer.insert(batch.pointer.end(), queued_.begin(), queued_.end());
  queued_.clear();
  return batch;
}

double SdlBackend::NowSeconds() {
  return static_cast<double>(SDL_GetPerformanceCounter() - counterStart_) /
         static_cast<double>(SDL_GetPerformanceFrequency());
}

std::uint32_t SdlBackend::TickCount() {
  return static_cast<std::uint32_t>(SDL_GetTicks64());
}

void SdlBackend::WaitForNextFrame(int framesPerSecond) {
  const std::uint64_t frequency = SDL_GetPerformanceFrequency();
  const std::uint64_t now = SDL_GetPerformanceCounter();
  if (framesPerSecond <= 0) {
    lastFrameCounter_ = now;
    nextFrameCounter_ = now;
    return;
  }
  const std::uint64_t period = frequency / static_cast<std::uint64_t>(framesPerSecond);
  auto sleepUntil = [frequency](std::uint64_t from, std::uint64_t until) {
    if (until <= from) return;
    const std::uint64_t ms = (until - from) * 1000 / frequency;
    if (ms > 0) SDL_Delay(static_cast<Uint32>(ms));
  };
  if (renderer_->IsVsync()) {
    // Presenting already waited for the display, unless the display did not hold us back
    // (minimised windows, drivers that ignore vsync).
    const std::uint64_t elapsed = now - lastFrameCounter_;
    if (static_cast<double>(elapsed) < VSYNC_EARLY_SHARE * static_cast<double>(period)) {
      sleepUntil(now, lastFrameCounter_ + period);
    }
  } else {
    // Deadlines follow each other so that rounding in SDL_Delay does not add up; after a stall
    // the schedule starts again rather than rushing frames to catch up.
    nextFrameCounter_ += period;
    if (nextFrameCounter_ + period < now) nextFrameCounter_ = now;
    sleepUntil(now, nextFrameCounter_);
  }
  lastFrameCounter_ = SDL_GetPerformanceCounter();
}

void SdlBackend::AllowScreenSleep(bool allowed) {
  if (allowed) {
    SDL_EnableScreenSaver();
  } else {
    SDL_DisableScreenSaver();
  }
}

}  // namespace backends
