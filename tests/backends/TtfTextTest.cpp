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
    ASSERT_NE(text_, nullptr) << error;
  }

  std::unique_ptr<TtfText> text_;
};

TEST_F(TtfTextTest, LongerEquationIsWider) {
  const host::Vec2 shortText = text_->Measure("\u221A2", 48);
  const host::Vec2 longText = text_->Measure("\u221A2601", 48);
  EXPECT_GT(longText.x, shortText.x);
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
  EXPECT_EQ(text_->FontAt(30), text_->FontAt(30));
  EXPECT_NE(text_->FontAt(30), text_->FontAt(31));
}

TEST_F(TtfTextTest, RasterisedTextHasTheMeasuredSize) {
  SDL_Surface* surface = text_->Rasterise("\u221A2601", 36);
  ASSERT_NE(surface, nullptr);
  const host::Vec2 size = text_->Measure("\u221A2601", 36);
  EXPECT_EQ(static_cast<float>(surface->w), size.x);
  EXPECT_EQ(static_cast<float>(surface->h), size.y);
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
    EXPECT_NE(error.find(expected), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace backends
