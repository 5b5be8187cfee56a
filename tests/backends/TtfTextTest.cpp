/*
 * Checks text measuring, font lookup and drawing against a real font file through SDL_ttf. The
 * fixture opens that font anew for each of its tests, and sizes from Measure are compared with
 * each other, with SDL_ttf's own figures and with the drawn surface. Failed creation is tested
 * without the fixture, since the fixture needs a font that opens.
 */
#include "backends/sdl/TtfText.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace backends {
namespace {

class TtfTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    text_ = TtfText::Create(MATHDRIFT_FONT, error);
    // A fatal failure here makes GoogleTest skip the test body, so the tests can use text_ without
    // a null check.
    ASSERT_NE(text_, nullptr) << error;
  }

  std::unique_ptr<TtfText> text_;
};

TEST_F(TtfTextTest, LongerEquationIsWider) {
  const host::Vec2 shortText = text_->Measure("\u221A2", 48);
  const host::Vec2 longText = text_->Measure("\u221A2601", 48);
  EXPECT_GT(longText.x, shortText.x);
  // Height belongs to the font size, not to the characters, so labels of one size line up.
  EXPECT_EQ(longText.y, shortText.y);
}

TEST_F(TtfTextTest, BiggerSizeMeasuresBigger) {
  const host::Vec2 small = text_->Measure("7\u00B2", 20);
  const host::Vec2 big = text_->Measure("7\u00B2", 60);
  EXPECT_GT(big.x, small.x);
  EXPECT_GT(big.y, small.y);
}

TEST_F(TtfTextTest, MathSignsAreRealGlyphs) {
  TTF_Font* font = text_->FontAt(40);
  ASSERT_NE(font, nullptr);
  for (Uint32 sign : {0x221Au, 0x00B2u}) {
    EXPECT_TRUE(TTF_GlyphIsProvided32(font, sign)) << std::hex << sign;
  }
  // A missing glyph would draw the same box for both.
  EXPECT_NE(text_->Measure("\u221A", 40).x, text_->Measure("\u00B2", 40).x);
}

TEST_F(TtfTextTest, SizesBelowOneMeasureNothing) {
  for (int size : {0, -1, -40}) {
    EXPECT_EQ(text_->Measure("\u221A2", size), (host::Vec2{0, 0})) << size;
    EXPECT_EQ(text_->FontAt(size), nullptr) << size;
    EXPECT_EQ(text_->Rasterise("\u221A2", size), nullptr) << size;
  }
}

TEST_F(TtfTextTest, FontsAreKeptPerSize) {
  // Two null pointers would pass this check, but they would fail the next one.
  EXPECT_EQ(text_->FontAt(30), text_->FontAt(30));
  EXPECT_NE(text_->FontAt(30), text_->FontAt(31));
}

TEST_F(TtfTextTest, MeasuresAtManySizesMatchAFontOpenedAtEach) {
  // Measuring runs through one font set to each size in turn, in any order; what it gives
  // must be what a font opened at that size gives, or a label fitted by the measures would
  // not fit as drawn.
  const std::string texts[] = {"Mathdrift",
                               "\u221A2601",
                               "Gra\u00DFe \u00DCbung",
                               "\u041F\u0440\u0430\u0432\u0438\u043B\u0430",
                               "\u0395\u03BB\u03BB\u03B7\u03BD\u03B9\u03BA\u03AC",
                               "12+4 = 16"};
  const int sizes[] = {97, 65, 12, 80, 33, 96, 7, 64, 120, 18};
  for (const std::string& text : texts) {
    for (const int size : sizes) {
      int width = 0, height = 0;
      // The reference comes straight from SDL_ttf on the font kept for this size, not through
      // Measure.
      ASSERT_EQ(TTF_SizeUTF8(text_->FontAt(size), text.c_str(), &width, &height), 0);
      std::string error;
      auto fresh = TtfText::Create(MATHDRIFT_FONT, error);
      ASSERT_NE(fresh, nullptr) << error;
      // The fresh one has measured at other sizes first, so its measuring font was set anew.
      for (const int other : sizes) fresh->Measure(text + " ", other);
      // The loop above ends at size 18, so measuring at 97 must first move the font from 18 to 97.
      // Its added space means this exact text has not been measured on this instance before.
      EXPECT_EQ(fresh->Measure(text, size),
                (host::Vec2{static_cast<float>(width), static_cast<float>(height)}))
          << text << " at " << size;
    }
  }
}

TEST_F(TtfTextTest, RasterisedTextHasTheMeasuredSize) {
  SDL_Surface* surface = text_->Rasterise("\u221A2601", 36);
  ASSERT_NE(surface, nullptr);
  const host::Vec2 size = text_->Measure("\u221A2601", 36);
  EXPECT_EQ(static_cast<float>(surface->w), size.x);
  EXPECT_EQ(static_cast<float>(surface->h), size.y);
  // The caller owns the surface that Rasterise returns and must free it.
  SDL_FreeSurface(surface);
  EXPECT_EQ(text_->Rasterise("", 36), nullptr);
}

TEST(TtfTextCreateTest, MissingFontIsAClearError) {
  const std::pair<std::string, std::string> cases[] = {
      {"/nonexistent/NoSuchFont.ttf", "cannot open font /nonexistent/NoSuchFont.ttf"},
      {"", "no font file given"},
  };
  for (const auto& [path, expected] : cases) {
    std::string error;
    EXPECT_EQ(TtfText::Create(path, error), nullptr) << path;
    // Searching for a part lets the message carry further detail, such as a reason, around the
    // expected words.
    EXPECT_NE(error.find(expected), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace backends
