#pragma once
// The renderer that draws on the CPU into memory, with the game's font, as its tests make it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "backends/sdl/SurfaceRenderer.h"
#include "backends/sdl/TtfText.h"

namespace harness {

class SoftwareRendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    text_ = backends::TtfText::Create(MATHDRIFT_FONT, error);
    ASSERT_NE(text_, nullptr) << error;
  }

  std::unique_ptr<backends::SurfaceRenderer> Make(int width, int height) {
    auto renderer = backends::SurfaceRenderer::CreateSoftware(width, height, *text_);
    EXPECT_NE(renderer, nullptr);
    return renderer;
  }

  std::unique_ptr<backends::TtfText> text_;
};

}  // namespace harness
