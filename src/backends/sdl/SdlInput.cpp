#include "backends/sdl/SdlBackend.h"

// What the window tells the game: taps, keys, and the window hidden, shown or resized.

#include <SDL.h>

#include <algorithm>
#include <cstdint>

namespace backends {

host::Vec2 SdlBackend::ToDevice(float windowX, float windowY) const {
  // Events come in window points; drawing is in device pixels, which differ on high-DPI
  // screens.
  const float scaleX = windowSize_.x > 0 ? view_.output.x / windowSize_.x : 1.0f;
  const float scaleY = windowSize_.y > 0 ? view_.output.y / windowSize_.y : 1.0f;
  return {windowX * scaleX, windowY * scaleY};
}

host::Vec2 SdlBackend::FromTop(host::Vec2 canvasPoint, const CanvasView& view) {
  return {canvasPoint.x, view.canvas.y - canvasPoint.y};
}

void SdlBackend::SetHidden(bool hidden, std::uint32_t eventTicksMs, engine::InputBatch& batch) {
  if (hidden == hidden_) return;
  hidden_ = hidden;
  // Timed by the event, not by when it is read: a browser runs no frames for a hidden page, so
  // its hiding and showing can arrive together, long after the hiding happened.
  const std::uint64_t nowCounter = SDL_GetPerformanceCounter();
  const std::uint64_t ageMs =
      SDL_GetTicks() - std::min<std::uint32_t>(eventTicksMs, SDL_GetTicks());
  const std::uint64_t age = ageMs * SDL_GetPerformanceFrequency() / 1000;
  const std::uint64_t at = nowCounter - std::min(age, nowCounter - counterStart_);
  if (hidden) {
    hiddenSince_ = at;
  } else {
    hiddenTotal_ += at > hiddenSince_ ? at - hiddenSince_ : 0;
  }
  batch.app.push_back(hidden ? host::AppEvent::Hidden : host::AppEvent::Shown);
}

void SdlBackend::ReadWindowEvent(const SDL_Event& event, engine::InputBatch& batch) {
  switch (event.window.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      UpdateView();
      break;
    case SDL_WINDOWEVENT_HIDDEN:
    case SDL_WINDOWEVENT_MINIMIZED:
      SetHidden(true, event.window.timestamp, batch);
      break;
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_EXPOSED:
      SetHidden(false, event.window.timestamp, batch);
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      batch.app.push_back(host::AppEvent::FocusLost);
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      batch.app.push_back(host::AppEvent::FocusGained);
      break;
    default:
      break;
  }
}

void SdlBackend::ReadKey(const SDL_Event& event, engine::InputBatch& batch) {
  if (event.key.repeat != 0) return;
  const SDL_Keycode key = event.key.keysym.sym;
  const bool alt = (event.key.keysym.mod & KMOD_ALT) != 0;
  if (key == SDLK_F11 || (alt && (key == SDLK_RETURN || key == SDLK_KP_ENTER))) {
    ToggleFullscreen();
  } else if (key == SDLK_ESCAPE) {
    batch.app.push_back(host::AppEvent::Escape);
  } else if (key == SDLK_AC_BACK || event.key.keysym.scancode == SDL_SCANCODE_AC_BACK) {
    // A browser's Back key comes with the scan code alone.
    batch.app.push_back(host::AppEvent::Back);
  } else if (key == SDLK_SPACE || key == SDLK_p) {
    batch.app.push_back(host::AppEvent::TogglePause);
  } else if (key == SDLK_m) {
    batch.app.push_back(host::AppEvent::ToggleSound);
  }
}

engine::InputBatch SdlBackend::PollInput(std::uint64_t) {
  engine::InputBatch batch;
  using Kind = engine::PointerEvent::Kind;
  // A press outside the canvas reaches nothing; its release and moves are kept on the canvas's
  // edge so that a drag that leaves it still ends.
  auto point = [&](Kind kind, host::Vec2 device) {
    if (kind == Kind::Down) {
      const std::optional<host::Vec2> onCanvas = view_.ToCanvas(device);
      pointerOnCanvas_ = onCanvas.has_value();
      if (!onCanvas) return;
      batch.pointer.push_back(engine::PointerEvent{kind, FromTop(*onCanvas, view_)});
      return;
    }
    if (kind == Kind::Up) {
      if (!pointerOnCanvas_) return;
      pointerOnCanvas_ = false;
    }
    batch.pointer.push_back(
        engine::PointerEvent{kind, FromTop(view_.ToCanvasClamped(device), view_)});
  };
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    switch (event.type) {
      case SDL_QUIT:
      case SDL_APP_TERMINATING:
        batch.quitRequested = true;
        break;
      case SDL_APP_WILLENTERBACKGROUND:
        SetHidden(true, event.common.timestamp, batch);
        break;
      case SDL_APP_DIDENTERFOREGROUND:
        SetHidden(false, event.common.timestamp, batch);
        break;
      case SDL_WINDOWEVENT:
        ReadWindowEvent(event, batch);
        break;
      case SDL_KEYDOWN:
        ReadKey(event, batch);
        break;
      // Touches also arrive as synthetic mouse events and the reverse; each is taken once,
      // from its own kind of event.
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) {
          break;
        }
        point(event.type == SDL_MOUSEBUTTONDOWN ? Kind::Down : Kind::Up,
              ToDevice(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
        break;
      case SDL_MOUSEMOTION:
        if (event.motion.which == SDL_TOUCH_MOUSEID) break;
        point(Kind::Move,
              ToDevice(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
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
        const Kind kind = event.type == SDL_FINGERDOWN ? Kind::Down
                          : event.type == SDL_FINGERUP ? Kind::Up
                                                       : Kind::Move;
        if (kind == Kind::Up) primaryFinger_ = -1;
        point(kind, ToDevice(event.tfinger.x * windowSize_.x, event.tfinger.y * windowSize_.y));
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

}  // namespace backends
