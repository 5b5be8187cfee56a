// What the history costs: the progress screen opening on a store of ten thousand games, a
// game's record written in the frame that ends it, and the room a game takes on disk.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "backends/headless/HeadlessBackend.h"
#include "content/Content.h"
#include "core/Constants.h"
#include "core/SceneNames.h"
#include "engine/Engine.h"
#include "engine/SqliteHistory.h"
#include "engine/SqlitePreferences.h"

namespace {

namespace fs = std::filesystem;

constexpr int STORED_GAMES = 10000;

// A game as a good player leaves it: a minute of answers over every sign, a few wrong ones,
// and now and then a practice or the day's challenge.
host::GameRecord PlayedGame(int n) {
  host::GameRecord game;
  const int day = n / 4;
  game.started = {{2026 + day / 365, 1 + day / 31 % 12, 1 + day % 28}, 9 + n % 12, n % 60, 0};
  if (n % 4 == 1) {
    game.mode = host::GameMode::Practice(host::OperationSet::Of(host::Operation::Divide), 2, true);
  } else if (n % 4 == 2) {
    game.mode = host::GameMode::Daily(game.started.date);
    game.dailyCounts = true;
  }
  game.score = 150 + n % 200;
  game.level = 4;
  game.right = 50;
  game.wrong = 8;
  for (host::OperationTally& tally : game.operations) tally = {10, 2, 11000};
  for (int i = 0; i < 8; ++i) {
    game.wrongRounds.push_back({100 + i, "2320/31", 2320.0 / 31.0, "1785/17"});
  }
  return game;
}

// A store in a fresh folder under /tmp, removed afterwards.
class BenchStore {
 public:
  BenchStore() {
    std::string pattern = "/tmp/mathdrift-history-bench-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    dir_ = pattern;
  }
  BenchStore(const BenchStore&) = delete;
  BenchStore& operator=(const BenchStore&) = delete;
  ~BenchStore() {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  std::string Path() const { return (dir_ / "prefs.sqlite3").string(); }

  // The store's preferences and history, as the app opens them; nullptr on any warning, so
  // that an in-memory fallback is never measured as if it were the disk.
  std::unique_ptr<engine::SqliteHistory> Open(std::unique_ptr<engine::SqlitePreferences>& prefs) {
    std::string warning;
    prefs = engine::SqlitePreferences::Open(Path(), &warning);
    if (!warning.empty() || !prefs->IsPersistent()) return nullptr;
    auto history = engine::SqliteHistory::Open(Path(), &warning);
    return warning.empty() ? std::move(history) : nullptr;
  }

  // Fills the store with `games` games, once.
  bool Fill(int games) {
    std::unique_ptr<engine::SqlitePreferences> prefs;
    auto history = Open(prefs);
    if (history == nullptr) return false;
    for (int n = 0; n < games; ++n) {
      if (!history->Record(PlayedGame(n))) return false;
    }
    return true;
  }

  std::uintmax_t Bytes() const {
    std::uintmax_t total = 0;
    std::error_code ec;
    for (const char* suffix : {"", "-wal"}) {
      const std::uintmax_t size = fs::file_size(Path() + suffix, ec);
      if (!ec) total += size;
    }
    return total;
  }

 private:
  fs::path dir_;
};

// The progress screen's first frame on a store of ten thousand games: the scene built, its
// figures read and worked out, its plots made, and with `drawn` the frame drawn by the
// software renderer as a window would, at 540x960.
void ProgressScreenOpens(benchmark::State& state, bool drawn) {
  BenchStore store;
  if (!store.Fill(STORED_GAMES)) {
    state.SkipWithError("the store did not fill on disk");
    return;
  }
  std::string error;
  backends::HeadlessBackend::Options options;
  options.fontPath = MATHDRIFT_FONT;
  options.renderForScreenshots = drawn;
  auto backend = backends::HeadlessBackend::Create(options, error);
  if (!backend) throw std::runtime_error(error);
  engine::EngineServices services;
  services.history = store.Open(services.prefs);
  if (services.history == nullptr) {
    state.SkipWithError("the store did not open on disk");
    return;
  }
  engine::Engine engine(*backend, engine::EngineConfig{}, std::move(services));
  content::InstallContent(engine);
  engine.SetDrawing(drawn);
  core::Constants::screenWidth = engine.GetApp().SafeArea().width;
  core::Constants::screenHeight = engine.GetApp().SafeArea().height;
  for (auto _ : state) {
    engine.StartScene(core::SceneNames::PROGRESS);
    engine.RunFrames(1);
  }
  core::Constants::screenWidth = 0;
  core::Constants::screenHeight = 0;
}
BENCHMARK_CAPTURE(ProgressScreenOpens, built, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ProgressScreenOpens, drawn, true)->Unit(benchmark::kMillisecond);

// A game's record in the frame that ends it, on a store that holds ten thousand: one
// transaction of the game and its wrong rounds. Two thousand games in a row, far more than any
// one run plays; beside the mean, the 99th percentile and the slowest, as a frame feels them.
void BM_RecordGame(benchmark::State& state) {
  BenchStore store;
  if (!store.Fill(STORED_GAMES)) {
    state.SkipWithError("the store did not fill on disk");
    return;
  }
  std::unique_ptr<engine::SqlitePreferences> prefs;
  auto history = store.Open(prefs);
  if (history == nullptr) {
    state.SkipWithError("the store did not open on disk");
    return;
  }
  const host::GameRecord game = PlayedGame(3);
  std::vector<double> times;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const bool saved = history->Record(game);
    times.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
            .count());
    if (!saved) state.SkipWithError("a record was not saved");
  }
  std::sort(times.begin(), times.end());
  state.counters["p99_ms"] = times[times.size() * 99 / 100];
  state.counters["slowest_ms"] = times.back();
}
BENCHMARK(BM_RecordGame)->Iterations(2000)->Unit(benchmark::kMicrosecond);

// How much a game adds to the file: a thousand games recorded into a store that holds as many
// already, the log written back, the growth divided among them.
void BM_BytesPerGame(benchmark::State& state) {
  for (auto _ : state) {
    BenchStore store;
    if (!store.Fill(1000)) {
      state.SkipWithError("the store did not fill on disk");
      return;
    }
    // Closing the last connection writes the log back into the database and removes it.
    const std::uintmax_t before = store.Bytes();
    {
      std::unique_ptr<engine::SqlitePreferences> prefs;
      auto history = store.Open(prefs);
      for (int n = 1000; n < 2000; ++n) history->Record(PlayedGame(n));
    }
    state.counters["bytes_per_game"] = static_cast<double>(store.Bytes() - before) / 1000.0;
  }
}
BENCHMARK(BM_BytesPerGame)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
