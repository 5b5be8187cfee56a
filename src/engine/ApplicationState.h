#pragma once
#include <string>
#include <string_view>

#include "engine/Backend.h"
#include "host/Application.h"

namespace engine {

/// Insets of the safe area from the screen's edges, in pixels.
struct SafeInsets {
  float left = 0, top = 0, right = 0, bottom = 0;
};

/// What the game asks of the application: quitting, the frame rate the loop paces itself by,
/// the screen's size and safe area, the clear and band colours, whether the screen may sleep,
/// and handing a text to the platform's clipboard.
class ApplicationState final : public host::Application {
 public:
  /// The frame rate until the game asks for another, and for any rate below one.
  static constexpr int DEFAULT_FRAME_RATE = 60;

  /// `backend` outlives this.
  ApplicationState(Backend& backend, SafeInsets insets) : backend_(backend), insets_(insets) {}

  bool QuitRequested() const { return quit_; }
  host::Color ClearColor() const { return clearColor_; }
  host::Color BandTop() const { return bandTop_; }
  host::Color BandBottom() const { return bandBottom_; }

  // host::Application
  void Quit() override { quit_ = true; }
  void SetTargetFrameRate(int fps) override {
    targetFrameRate_ = fps > 0 ? fps : DEFAULT_FRAME_RATE;
  }
  int GetTargetFrameRate() const override { return targetFrameRate_; }
  host::Rect SafeArea() const override;
  float ScreenPixelWidth() const override { return backend_.ScreenSize().x; }
  float ScreenPixelHeight() const override { return backend_.ScreenSize().y; }
  void SetClearColor(host::Color color) override { clearColor_ = bandTop_ = bandBottom_ = color; }
  void SetBandColors(host::Color top, host::Color bottom) override {
    bandTop_ = top;
    bandBottom_ = bottom;
  }
  void SetSleepPolicy(host::SleepPolicy policy) override {
    sleepPolicy_ = policy;
    backend_.AllowScreenSleep(policy == host::SleepPolicy::SystemSetting);
  }
  host::SleepPolicy GetSleepPolicy() const override { return sleepPolicy_; }
  bool ShareText(std::string_view text) override { return backend_.ShareText(std::string(text)); }

 private:
  Backend& backend_;
  SafeInsets insets_;
  bool quit_ = false;
  int targetFrameRate_ = DEFAULT_FRAME_RATE;
  host::Color clearColor_{0.96f, 0.97f, 1.0f, 1.0f};
  host::Color bandTop_ = clearColor_;
  host::Color bandBottom_ = clearColor_;
  host::SleepPolicy sleepPolicy_ = host::SleepPolicy::SystemSetting;
};

}  // namespace engine
