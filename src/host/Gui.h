#pragma once
#include <string>
#include <string_view>

#include "host/Types.h"

namespace host {

/// How an immediate-mode label is written. An empty font is the host's default font.
struct GuiStyle {
  std::string font;
  int fontSize = 14;  ///< Pixels.
  Color textColor{0.0f, 0.0f, 0.0f, 1.0f};
};

/// Immediate-mode labels, in label-pass coordinates: origin at the top-left corner of the
/// screen, y down, pixels.
class Gui {
 public:
  virtual ~Gui() = default;

  /// Width and height in pixels that `text` (UTF-8) takes in `style`. Legal at any time.
  virtual Vec2 CalcSize(const GuiStyle& style, std::string_view text) = 0;

  /// Draws `text` with its top-left corner at the rectangle's; text beyond the rectangle is
  /// still drawn. Legal only during onDrawGui; elsewhere it does nothing.
  virtual void Label(const Rect& rect, std::string_view text, const GuiStyle& style) = 0;
};

}  // namespace host
