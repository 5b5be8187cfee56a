/*
 * Checks how engine::LayOutText breaks text into lines, shrinks the font until they fit a box, and
 * places them. A table of cases compares the chosen font size and line texts, while separate tests
 * cover positions, empty results and a box that is too small. The last test tries texts, boxes and
 * alignments in combination and checks rules instead of fixed answers. HalfEmMeasure supplies the
 * glyph sizes, so expected numbers follow from arithmetic and not from an installed font.
 */
#include "engine/TextLayout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "support/DrawingDoubles.h"

namespace {

using harness::HalfEmMeasure;

// Drops positions and sizes, so a comparison fails only on where the text was broken or what it
// contains.
std::vector<std::string> Lines(const engine::TextLayout& layout) {
  std::vector<std::string> lines;
  for (const engine::TextLine& line : layout.lines) lines.push_back(line.text);
  return lines;
}

// Extraction with >> skips runs of spaces and newlines alike, so two texts compare equal when they
// differ only in spacing or line breaks. A word cut in two would show up as an extra entry.
std::vector<std::string> Words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

struct FitCase {
  // Also becomes the test's name, so it must stay distinct from the others even after punctuation
  // is replaced.
  const char* what;
  std::string text;
  int fontSize;
  host::Rect box;
  // The largest size that fits. For the 15 letters of "Geschwindigkeit" in 100 px, 14 px needs 105
  // and 13 px needs 97.5, hence 13.
  int wantSize;
  std::vector<std::string> wantLines;
};

class FitTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitTest, WrapsThenShrinks) {
  const FitCase& c = GetParam();
  HalfEmMeasure measure;
  const engine::TextLayout layout =
      engine::LayOutText(c.text, c.fontSize, c.box, host::TextAlign::Center, measure);
  EXPECT_TRUE(layout.fits);
  EXPECT_EQ(layout.fontSize, c.wantSize);
  EXPECT_EQ(Lines(layout), c.wantLines);
}

// The cases on a lone last word depend on exact widths, so changing a letter or a box can void
// them. In "aaa bbb ccc ddd e" the first four words fill 150 px and leave "e" alone; moving one
// word down gives lines of 110 and 50 px, moving two gives 70 and 90, which is more even. A
// sentence end outranks evenness: "aa bb." is 60 px above 110, though 90 above 80 was possible.
// "cccc dddddddddd" would need 150 px of 140, so that last word stays alone.
INSTANTIATE_TEST_SUITE_P(
    Texts, FitTest,
    ::testing::Values(
        // 10 px a glyph at 20 px, lines 24 px tall.
        FitCase{"fits as it is", "Pause", 20, {0, 0, 200, 40}, 20, {"Pause"}},
        FitCase{"wraps at the width",
                "one two three four",
                20,
                {0, 0, 100, 100},
                20,
                {"one two", "three four"}},
        FitCase{"a line exactly as wide as the box",
                "abcd efgh",
                20,
                {0, 0, 90, 24},
                20,
                {"abcd efgh"}},
        FitCase{"spaces collapse", "  one   two  ", 20, {0, 0, 200, 40}, 20, {"one two"}},
        FitCase{"a line break starts a line", "one\ntwo", 20, {0, 0, 200, 60}, 20, {"one", "two"}},
        // Two lines of 24 px need 48; at 16 px they are 20 px each and fit in 40.
        FitCase{"too tall shrinks",
                "one two three four",
                20,
                {0, 0, 100, 40},
                16,
                {"one two", "three four"}},
        FitCase{"a word wider than the box shrinks",
                "Geschwindigkeit",
                20,
                {0, 0, 100, 40},
                13,
                {"Geschwindigkeit"}},
        FitCase{"a label one font size tall shrinks to its line height",
                "Options",
                50,
                {0, 0, 540, 50},
                41,
                {"Options"}},
        FitCase{"a lone last word takes the word above along",
                "aaaa bbbb cccc d",
                20,
                {0, 0, 140, 60},
                20,
                {"aaaa bbbb", "cccc d"}},
        FitCase{"or more, where that evens the two lines",
                "aaa bbb ccc ddd e",
                20,
                {0, 0, 150, 60},
                20,
                {"aaa bbb", "ccc ddd e"}},
        FitCase{"at the end of a sentence where there is one",
                "aa bb. cc dddddd e",
                20,
                {0, 0, 160, 60},
                20,
                {"aa bb.", "cc dddddd e"}},
        FitCase{"but not one that would leave a word alone above",
                "aa. bbbbbb cc d",
                20,
                {0, 0, 140, 60},
                20,
                {"aa. bbbbbb", "cc d"}},
        FitCase{"only the last two lines change",
                "aaaa bbbb cccc dddd eeee ffff g",
                20,
                {0, 0, 140, 80},
                20,
                {"aaaa bbbb cccc", "dddd eeee", "ffff g"}},
        FitCase{"each paragraph on its own",
                "aaaa bbbb cccc d\naaaa bbbb cccc d",
                20,
                {0, 0, 140, 100},
                20,
                {"aaaa bbbb", "cccc d", "aaaa bbbb", "cccc d"}},
        FitCase{"a last word with no room beside it stays alone",
                "aaaa bbbb cccc dddddddddd",
                20,
                {0, 0, 140, 60},
                20,
                {"aaaa bbbb cccc", "dddddddddd"}},
        FitCase{"a line of one word gives none",
                "Geschwindigkeit ab",
                20,
                {0, 0, 150, 60},
                20,
                {"Geschwindigkeit", "ab"}},
        FitCase{"a no-break space holds a number to its unit",
                "a game lasts 60\u00A0seconds",
                20,
                {0, 0, 150, 60},
                20,
                {"a game lasts", "60\u00A0seconds"}}),
    [](const auto& info) {
      // GoogleTest accepts only ASCII letters, digits and underscores here, so "spaces collapse"
      // becomes spaces_collapse. The cast matters because isalnum is undefined for negative char
      // values.
      std::string name = info.param.what;
      for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return name;
    });

TEST(TextLayoutTest, LinesStackCentredAndAligned) {
  HalfEmMeasure measure;
  // An origin away from zero, with x and y different, exposes a layout that ignores the box
  // position or swaps the axes.
  const host::Rect box{10, 20, 100, 100};
  const engine::TextLayout centred =
      engine::LayOutText("one two three four", 20, box, host::TextAlign::Center, measure);
  // Stops the test here on a wrong count, since the lines are indexed below.
  ASSERT_EQ(centred.lines.size(), 2u);
  // 48 px of lines in 100 px: 26 px above; "one two" is 70 px wide in 100.
  EXPECT_EQ(centred.lines[0].topLeft, (host::Vec2{25, 46}));
  // "three four" is 100 px wide and fills the box, so it starts at the left edge under every
  // alignment; its y is 46 plus one 24 px line.
  EXPECT_EQ(centred.lines[1].topLeft, (host::Vec2{10, 70}));

  const engine::TextLayout left =
      engine::LayOutText("one two three four", 20, box, host::TextAlign::Left, measure);
  EXPECT_EQ(left.lines[0].topLeft.x, 10);
  EXPECT_EQ(left.lines[1].topLeft.x, 10);
  const engine::TextLayout right =
      engine::LayOutText("one two three four", 20, box, host::TextAlign::Right, measure);
  // The 70 px line ends at the box's right edge: 10 + 100 - 70 = 40.
  EXPECT_EQ(right.lines[0].topLeft.x, 40);
  EXPECT_EQ(right.lines[1].topLeft.x, 10);
}

TEST(TextLayoutTest, NothingToDrawHasNoLines) {
  HalfEmMeasure measure;
  EXPECT_TRUE(
      engine::LayOutText("", 20, {0, 0, 100, 40}, host::TextAlign::Center, measure).lines.empty());
  // A font size of zero gives no lines even though there is text.
  EXPECT_TRUE(engine::LayOutText("Pause", 0, {0, 0, 100, 40}, host::TextAlign::Center, measure)
                  .lines.empty());
}

TEST(TextLayoutTest, ABoxTooSmallForAnyFontSaysSo) {
  HalfEmMeasure measure;
  const engine::TextLayout layout =
      engine::LayOutText("Pause", 20, {0, 0, 2, 2}, host::TextAlign::Center, measure);
  // Five glyphs of half a pixel need 2.5 px of the 2 available, so even size 1 fails. The text
  // still comes back at that size, and fits is the only sign that it overflows.
  EXPECT_FALSE(layout.fits);
  EXPECT_EQ(layout.fontSize, 1);
  EXPECT_EQ(Lines(layout), std::vector<std::string>{"Pause"});
}

// Whatever the text and wherever the box, a layout that fits keeps every word, in order, on
// whole pixels inside the box.
TEST(TextLayoutTest, FittedTextStaysOnWholePixelsInsideItsBox) {
  HalfEmMeasure measure;
  const std::string texts[] = {
      "Tu commences au niveau 1. Trois bonnes réponses d’affilée te font monter d’un niveau.",
      "Ρεκόρ",
      "Einstellungen",
      "a",
      "Уровень 4 — самый высокий.",
      "x y z w v u t s r q p o"};
  // Fractional origins and sizes make rounding matter. The narrow last box also forces deep
  // shrinking: "Einstellungen" needs 19.5 px at size 3, more than its 17.3.
  const host::Rect boxes[] = {{0.3f, 0.7f, 431.4f, 191.9f},
                              {12.5f, 3.25f, 135.0f, 54.0f},
                              {0, 0, 540, 54},
                              {99.9f, 99.9f, 17.3f, 23.1f}};
  for (const std::string& text : texts) {
    for (const host::Rect& box : boxes) {
      for (const auto align :
           {host::TextAlign::Left, host::TextAlign::Center, host::TextAlign::Right}) {
        const engine::TextLayout layout = engine::LayOutText(text, 30, box, align, measure);
        const std::string where =
            text + " in " + std::to_string(box.width) + "x" + std::to_string(box.height);
        // Ends the whole test at the first layout that doesn't fit, because the bounds below hold
        // only for fitting ones.
        ASSERT_TRUE(layout.fits) << where;
        std::string joined;
        for (const engine::TextLine& line : layout.lines) {
          EXPECT_EQ(line.topLeft.x, std::round(line.topLeft.x)) << where;
          EXPECT_EQ(line.topLeft.y, std::round(line.topLeft.y)) << where;
          // Together with the whole-pixel checks this demands rounding inward: in the box starting
          // at x 0.3, a line may start at 1 but not at 0.
          EXPECT_GE(line.topLeft.x, box.x) << where;
          EXPECT_GE(line.topLeft.y, box.y) << where;
          EXPECT_LE(line.topLeft.x + line.size.x, box.x + box.width) << where;
          EXPECT_LE(line.topLeft.y + line.size.y, box.y + box.height) << where;
          // The added space keeps the last word of one line from merging with the first of the
          // next.
          joined += line.text + ' ';
        }
        EXPECT_EQ(Words(joined), Words(text)) << where;
      }
    }
  }
}

}  // namespace
