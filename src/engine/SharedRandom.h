#pragma once
#include <cstdint>

#include "host/Random.h"

namespace engine {

/// The one shared float generator, seeded once per run (from --seed when given).
class SharedRandom final : public host::FloatRandom {
 public:
  explicit SharedRandom(std::uint32_t seed) : bits_(seed) {}

  float Range(float a, float b) override {
    // 24 random bits over 2^24 - 1 steps reach both ends exactly.
    const float unit = static_cast<float>(bits_.Next(1 << 24)) / static_cast<float>((1 << 24) - 1);
    if (unit >= 1.0f) return b;
    return a + (b - a) * unit;
  }

  void Reseed(std::uint32_t seed) { bits_ = host::Random(seed); }

 private:
  host::Random bits_;
};

}  // namespace engine
