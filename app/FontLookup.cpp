/*
 * Picks the font file for the labels by having fontconfig rank its fonts and taking the first that
 * passes two tests: Usable, and membership in the sans families that the configuration's rules put
 * into the pattern. The pattern thus serves twice, as the source of the accepted family names and
 * as the key of the sort. The deleters tie the fontconfig objects to the scope of FindLabelFont,
 * whose result holds copied strings and so outlives them.
 */
#include "FontLookup.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace app {

namespace {

constexpr const char* PREFERRED_FAMILY = "DejaVu Sans";
constexpr const char* GENERIC_SANS = "sans-serif";
// √: equations such as √36 are drawn with it.
constexpr FcChar32 SQUARE_ROOT = 0x221A;

struct ConfigDeleter {
  void operator()(FcConfig* config) const { FcConfigDestroy(config); }
};
struct PatternDeleter {
  void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
struct FontSetDeleter {
  void operator()(FcFontSet* set) const { FcFontSetDestroy(set); }
};

// Reads values at rising indexes until fontconfig reports no match, so an absent property gives an
// empty vector. The strings belong to the pattern, hence the copies.
std::vector<std::string> Strings(const FcPattern* pattern, const char* object) {
  std::vector<std::string> values;
  FcChar8* value = nullptr;
  for (int i = 0; FcPatternGetString(pattern, object, i, &value) == FcResultMatch; ++i) {
    values.emplace_back(reinterpret_cast<const char*>(value));
  }
  return values;
}

// SDL2_ttf opens a file's first face only, and draws outlines only.
bool Usable(const FcPattern* font) {
  int index = 0;
  FcBool scalable = FcFalse;
  FcCharSet* charset = nullptr;
  FcChar8* file = nullptr;
  // The order matters: each property must have been read before its value is tested, so charset is
  // set by the time FcCharSetHasChar uses it.
  return FcPatternGetString(font, FC_FILE, 0, &file) == FcResultMatch &&
         FcPatternGetInteger(font, FC_INDEX, 0, &index) == FcResultMatch && index == 0 &&
         FcPatternGetBool(font, FC_SCALABLE, 0, &scalable) == FcResultMatch && scalable &&
         FcPatternGetCharSet(font, FC_CHARSET, 0, &charset) == FcResultMatch &&
         FcCharSetHasChar(charset, SQUARE_ROOT);
}

}  // namespace

std::optional<LabelFont> FindLabelFont(std::string& error) {
  const std::unique_ptr<FcConfig, ConfigDeleter> config(FcInitLoadConfigAndFonts());
  if (!config) {
    error = "cannot read the font configuration (fontconfig)";
    return std::nullopt;
  }
  const std::unique_ptr<FcPattern, PatternDeleter> pattern(FcPatternCreate());
  FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(PREFERRED_FAMILY));
  FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(GENERIC_SANS));
  FcPatternAddInteger(pattern.get(), FC_WEIGHT, FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern.get(), FC_SLANT, FC_SLANT_ROMAN);
  FcPatternAddInteger(pattern.get(), FC_WIDTH, FC_WIDTH_NORMAL);
  // Both substitutions have to come before the sort, and before the families are read back below.
  FcConfigSubstitute(config.get(), pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());
  // The configuration's rules turn "sans-serif" into the sans families it knows, in the
  // order it prefers them; a font qualifies by one of those, never by a serif or a symbol font
  // that the sort puts after them.
  std::vector<std::string> sansFamilies = Strings(pattern.get(), FC_FAMILY);
  sansFamilies.erase(std::remove(sansFamilies.begin(), sansFamilies.end(), GENERIC_SANS),
                     sansFamilies.end());

  FcResult result = FcResultNoMatch;
  // FcFalse turns trimming off, so a font that adds no characters to those ranked before it stays
  // in the list and can still qualify.
  const std::unique_ptr<FcFontSet, FontSetDeleter> sorted(
      FcFontSort(config.get(), pattern.get(), FcFalse, nullptr, &result));
  // A null set skips the loop and ends in the error below.
  for (int i = 0; sorted && i < sorted->nfont; ++i) {
    const FcPattern* font = sorted->fonts[i];
    if (!Usable(font)) continue;
    for (const std::string& family : Strings(font, FC_FAMILY)) {
      if (std::find(sansFamilies.begin(), sansFamilies.end(), family) == sansFamilies.end()) {
        continue;
      }
      // Usable has already found FC_FILE, so front() has an element to return.
      return LabelFont{Strings(font, FC_FILE).front(), family};
    }
  }
  error = std::string("no font for the labels: fontconfig finds neither ") + PREFERRED_FAMILY +
          " nor another sans-serif font with the square-root sign \u221A (on Debian, install "
          "fonts-dejavu-core)";
  return std::nullopt;
}

}  // namespace app
