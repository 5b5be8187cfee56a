#pragma once
#include <optional>
#include <string>

namespace app {

/// A font file for the labels, as fontconfig found it.
struct LabelFont {
  std::string path;    ///< The font file; its first face is the one meant.
  std::string family;  ///< The family that made it qualify, such as "DejaVu Sans".
};

/// Asks fontconfig (its configuration as FONTCONFIG_FILE and the usual files give it, read
/// afresh on every call) for DejaVu Sans at regular weight and width, else the nearest other
/// sans-serif font, and takes the first scalable one that has the square-root sign the
/// equations use. Returns nothing and fills `error` with one line when none qualifies.
std::optional<LabelFont> FindLabelFont(std::string& error);

}  // namespace app
