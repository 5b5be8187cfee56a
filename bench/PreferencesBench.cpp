// What a preference costs: a write is one committed transaction on disk, paid each time a
// volume slider moves; a read comes from memory and is paid many times a frame.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/SqlitePreferences.h"

namespace {

namespace fs = std::filesystem;

// A store of the game's seven keys in a fresh folder under /tmp, removed afterwards.
class BenchStore {
 public:
  BenchStore() {
    std::string pattern = "/tmp/mathdrift-prefs-bench-XXXXXX";
    if (mkdtemp(pattern.data()) != nullptr) dir_ = pattern;
    store_ = engine::SqlitePreferences::Open(Path(), &warning_);
    store_->SetFloat("gameVolume", 1.0f);
    store_->SetFloat("soundVolume", 1.0f);
    store_->SetFloat("menuVolume", 1.0f);
    store_->SetInt("showInstructions", 1);
    store_->SetInt("maxScore", 57);
    store_->SetInt("currScore", 12);
    store_->SetInt("Score", 0);
  }
  BenchStore(const BenchStore&) = delete;
  BenchStore& operator=(const BenchStore&) = delete;
  ~BenchStore() {
    store_.reset();
    std::error_code ec;
    if (!dir_.empty()) fs::remove_all(dir_, ec);
  }

  // Fails the benchmark rather than measuring an in-memory fallback as if it were the disk.
  bool Check(benchmark::State& state) const {
    if (store_->IsPersistent() && warning_.empty()) return true;
    state.SkipWithError(("store did not open on disk: " + warning_).c_str());
    return false;
  }

  engine::SqlitePreferences& Get() { return *store_; }
  std::string Path() const { return (dir_ / "prefs.db").string(); }
  void Close() { store_.reset(); }

 private:
  fs::path dir_;
  std::string warning_;
  std::unique_ptr<engine::SqlitePreferences> store_;
};

void BM_SetInt(benchmark::State& state) {
  BenchStore store;
  if (!store.Check(state)) return;
  int score = 0;
  for (auto _ : state) store.Get().SetInt("currScore", ++score);
}
BENCHMARK(BM_SetInt);

void BM_SetFloat(benchmark::State& state) {
  BenchStore store;
  if (!store.Check(state)) return;
  float volume = 0.0f;
  for (auto _ : state) {
    volume = volume < 1.0f ? volume + 0.001f : 0.0f;
    store.Get().SetFloat("gameVolume", volume);
  }
}
BENCHMARK(BM_SetFloat);

// The end of a game: the best score compared with the file's and written, in one transaction.
// raises:1 beats the stored best each time; raises:0 never does, and only reads.
void BM_RaiseInt(benchmark::State& state) {
  BenchStore store;
  if (!store.Check(state)) return;
  const bool raising = state.range(0) == 1;
  int score = 1000;
  for (auto _ : state) store.Get().RaiseInt("maxScore", raising ? ++score : 1, 0);
}
BENCHMARK(BM_RaiseInt)->Arg(1)->Arg(0)->ArgName("raises");

void BM_GetFloat(benchmark::State& state) {
  BenchStore store;
  if (!store.Check(state)) return;
  for (auto _ : state) benchmark::DoNotOptimize(store.Get().GetFloat("soundVolume", 0.0f));
}
BENCHMARK(BM_GetFloat);

void BM_GetIntAbsent(benchmark::State& state) {
  BenchStore store;
  if (!store.Check(state)) return;
  for (auto _ : state) benchmark::DoNotOptimize(store.Get().GetInt("noSuchKey", 0));
}
BENCHMARK(BM_GetIntAbsent);

// Start-up cost: open, check and load the seven keys, then close.
void BM_Open(benchmark::State& state) {
  BenchStore seeded;
  if (!seeded.Check(state)) return;
  const std::string path = seeded.Path();
  seeded.Close();
  for (auto _ : state) {
    auto store = engine::SqlitePreferences::Open(path, nullptr);
    benchmark::DoNotOptimize(store->GetInt("maxScore", 0));
  }
}
BENCHMARK(BM_Open);

}  // namespace

BENCHMARK_MAIN();
