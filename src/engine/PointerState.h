#pragma once
#include "host/Input.h"

namespace engine {

/// The game's pointer as it stands for one frame: only the presses that nothing above the game
/// (the ad overlay, a widget) took.
class PointerState final : public host::Pointer {
 public:
  /// Forgets last frame's press and release; the hold and the position carry over.
  void BeginFrame() {
    wentDown_ = false;
    wentUp_ = false;
  }
  void MoveTo(host::Vec2 position) { position_ = position; }
  void Press() {
    wentDown_ = true;
    held_ = true;
  }
  /// A press of this frame went to something above the game: the game sees no press.
  void PressTakenAbove() { wentDown_ = false; }
  /// A release counts only for a press the game saw.
  void Release() {
    if (held_) wentUp_ = true;
    held_ = false;
  }

  // host::Pointer
  bool WentDown() const override { return wentDown_; }
  bool WentUp() const override { return wentUp_; }
  bool IsHeld() const override { return held_; }
  host::Vec2 Position() const override { return position_; }

 private:
  bool wentDown_ = false;
  bool wentUp_ = false;
  bool held_ = false;
  host::Vec2 position_;
};

}  // namespace engine
