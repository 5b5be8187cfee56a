#pragma once
#include <string_view>

#include "host/Types.h"

namespace host {

/// Whether the screen may dim and sleep while the game runs.
enum class SleepPolicy { NeverSleep, SystemSetting };

/// The application and its screen.
class Application {
 public:
  virtual ~Application() = default;

  /// Ends the run after the current frame.
  virtual void Quit() = 0;

  virtual void SetTargetFrameRate(int framesPerSecond) = 0;
  virtual int GetTargetFrameRate() const = 0;

  /// The part of the screen free of notches and rounded corners, in pixels from the
  /// lower-left corner.
  virtual Rect SafeArea() const = 0;
  /// The full screen's size in pixels.
  virtual float ScreenPixelWidth() const = 0;
  virtual float ScreenPixelHeight() const = 0;

  /// The colour behind every picture of the scene, which also fills the bands beside the
  /// canvas on a screen of another shape. Kept across scene loads.
  virtual void SetClearColor(Color color) = 0;
  /// The colours of those bands instead: `top` beside the canvas's top edge and `bottom` beside
  /// its bottom edge, blended between them, so that a backdrop's gradient runs on into the
  /// bands; a band above or below the canvas takes the nearer edge's colour. SetClearColor sets
  /// both to its colour. Kept across scene loads.
  virtual void SetBandColors(Color top, Color bottom) = 0;

  virtual void SetSleepPolicy(SleepPolicy policy) = 0;
  virtual SleepPolicy GetSleepPolicy() const = 0;

  /// Hands `text` (UTF-8) to the platform: onto the clipboard, and to the share sheet where
  /// there is one. False when nothing took it.
  virtual bool ShareText(std::string_view text) = 0;
};

}  // namespace host
