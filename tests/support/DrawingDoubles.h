#pragma once
// Stand-ins for what the engine's drawing and layout ask of the content and the backend.
#include <cmath>
#include <string>
#include <utility>

#include "engine/Backend.h"
#include "host/Sprites.h"

namespace harness {

/// A sprite that is nothing but its name, one world unit square.
class TestSprite final : public host::Sprite {
 public:
  explicit TestSprite(std::string name = "test") : name_(std::move(name)) {}
  const std::string& Name() const override { return name_; }
  host::Vec2 WorldSize() const override { return {1, 1}; }

 private:
  std::string name_;
};

/// Every code point is half the font size wide, and a line 1.2 font sizes tall: easy to reckon
/// with, and as strict as real metrics about where text may go.
class HalfEmMeasure final : public engine::TextMeasure {
 public:
  host::Vec2 Measure(const std::string& text, int fontSize) override {
    float points = 0;
    for (const char c : text) points += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return {points * static_cast<float>(fontSize) / 2.0f,
            std::ceil(1.2f * static_cast<float>(fontSize))};
  }
};

}  // namespace harness
