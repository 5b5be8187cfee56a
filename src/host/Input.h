#pragma once
#include "host/Types.h"

namespace host {

/// The primary pointer: the mouse's left button or the first touch. Frozen for a frame when
/// the frame begins, so every script in the frame sees the same values. A press that a widget
/// or an ad takes belongs to it until released: the pointer reports neither its going down,
/// its hold nor its release, so the game's own hit tests never answer it too.
class Pointer {
 public:
  virtual ~Pointer() = default;

  /// True in the one frame in which the button or touch went down.
  virtual bool WentDown() const = 0;

  /// True in the one frame in which the button or touch was released.
  virtual bool WentUp() const = 0;

  /// True while the button or touch is held.
  virtual bool IsHeld() const = 0;

  /// The pointer's position in screen pixels, origin at the lower-left corner, y up.
  virtual Vec2 Position() const = 0;
};

}  // namespace host
