#pragma once
#include <string>
#include <vector>

#include "engine/Backend.h"
#include "host/Types.h"
#include "host/Widgets.h"

namespace engine {

/// One line of a fitted text: what is drawn and where, in renderer pixels (y down).
struct TextLine {
  std::string text;
  host::Vec2 topLeft;  ///< Whole pixels, as drawn.
  host::Vec2 size;     ///< As the text measure gives it at the layout's font size.
};

/// A text fitted to a box.
struct TextLayout {
  int fontSize = 0;  ///< Pixels; at most the size asked for.
  std::vector<TextLine> lines;
  /// False when even the smallest font leaves the text larger than the box (it is then laid
  /// out at that smallest size, and overflows).
  bool fits = true;
};

/// Fits UTF-8 `text` into `box` (renderer pixels, y down): breaks it into lines at spaces and
/// line breaks so that each line is no wider than the box, and when the lines are then taller
/// than the box, or a single word is wider, tries the next smaller font size, down to 1 pixel.
/// A paragraph that would end in a line of one word moves words down from the line above
/// where they fit beside it: from a sentence's end, or else so that the two lines come out
/// as even as they can. Only ASCII spaces break a line: a no-break space (U+00A0) keeps the
/// words on either side together.
/// The lines are stacked at the font's line height, centred in the box as a block, each
/// aligned by `align`, and placed on whole pixels inside the box. Text without spaces or line
/// breaks is one line. Empty text has no lines.
TextLayout LayOutText(const std::string& text, int fontSize, const host::Rect& box,
                      host::TextAlign align, TextMeasure& measure);

}  // namespace engine
