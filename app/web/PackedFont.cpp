// The browser build's label font: the one file packed into the module at build time, where
// fontconfig would look on a desktop.
#include "FontLookup.h"

namespace app {

std::optional<LabelFont> FindLabelFont(std::string&) {
  return LabelFont{MATHDRIFT_PACKED_FONT, "DejaVu Sans"};
}

}  // namespace app
