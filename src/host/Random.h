#pragma once
#include <cstdint>

namespace host {

/// A seeded integer generator owned by whoever made it. The same seed gives the same
/// sequence on every machine (the algorithm is fixed here, not left to a library), which is
/// what makes a seeded headless run repeatable.
class Random {
 public:
  /// Seeds the sequence; callers seed it with the host's millisecond tick count, so two
  /// generators made in the same millisecond draw alike.
  explicit Random(std::uint32_t seed) : state_(seed) {}

  /// A uniform integer in [0, n); 0 when n <= 0.
  int Next(int n) { return Range(0, n); }

  /// 32 uniform random bits: the seed of a generator made from this one.
  std::uint32_t NextSeed() { return static_cast<std::uint32_t>(NextBits()); }

  /// A uniform integer in [a, b); a when b <= a.
  int Range(int a, int b) {
    if (b <= a) return a;
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - a);
    // Lemire's multiply-shift on 32 random bits: unbiased enough for a game and exact in
    // its endpoints, and cheaper than a rejection loop.
    const std::uint64_t r = NextBits();
    return static_cast<int>(static_cast<std::int64_t>(a) +
                            static_cast<std::int64_t>((r * span) >> 32));
  }

 private:
  // SplitMix32-style step: full period over the 32-bit state, good mixing, no tables.
  std::uint64_t NextBits() {
    std::uint32_t z = (state_ += 0x9E3779B9u);
    z = (z ^ (z >> 16)) * 0x85EBCA6Bu;
    z = (z ^ (z >> 13)) * 0xC2B2AE35u;
    return z ^ (z >> 16);
  }

  std::uint32_t state_;
};

/// The host's one shared float generator.
class FloatRandom {
 public:
  virtual ~FloatRandom() = default;

  /// A uniform float in the closed range [a, b]; both ends can come out. Main thread only.
  virtual float Range(float a, float b) = 0;
};

}  // namespace host
