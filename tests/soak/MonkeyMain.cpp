// The long monkey run: mathdrift_monkey [FIRST_SEED LAST_SEED [FRAMES_PER_SEED [DRAWN]]].
// Every DRAWN-th seed (0: none) is also drawn by the software renderer. Prints what it did and
// every fault it found; exits 1 when it found one.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "Monkey.h"

int main(int argc, char** argv) {
  const auto number = [&](int i, unsigned long fallback) {
    return argc > i ? std::strtoul(argv[i], nullptr, 10) : fallback;
  };
  const auto first = static_cast<std::uint32_t>(number(1, 1));
  const auto last = static_cast<std::uint32_t>(number(2, 50));
  const auto frames = static_cast<std::uint64_t>(number(3, 20000));
  const auto drawnEvery = static_cast<std::uint32_t>(number(4, 0));
  if (last < first || frames == 0) {
    std::cerr << "usage: mathdrift_monkey [FIRST_SEED LAST_SEED [FRAMES_PER_SEED [DRAWN]]]\n";
    return 2;
  }
  const auto started = std::chrono::steady_clock::now();
  soak::MonkeyReport total;
  for (std::uint32_t seed = first; seed <= last; ++seed) {
    soak::MonkeyReport report;
    const bool drawn = drawnEvery != 0 && seed % drawnEvery == 0;
    soak::Monkey(seed, drawn).Run(frames, report);
    if (!report.faults.empty()) std::cout << "seed " << seed << ":\n" << report.Describe();
    total.Add(report);
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::cout << "seeds " << first << " to " << last << ", " << frames << " frames each, " << seconds
            << " s" << (drawnEvery != 0 ? ", every " + std::to_string(drawnEvery) + "th drawn" : "")
            << "\n"
            << total.Describe();
  return total.faults.empty() ? 0 : 1;
}
