#include "engine/SqlitePreferences.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <bit>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <variant>
#include <vector>

namespace engine {
namespace {

namespace fs = std::filesystem;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

bool Exists(const fs::path& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

class SqlitePreferencesTest : public ::testing::Test {
 protected:
  static fs::path MakeTempDir() {
    std::string pattern = "/tmp/mathdrift-prefs-XXXXXX";
    return mkdtemp(pattern.data()) != nullptr ? fs::path(pattern) : fs::path();
  }

  ~SqlitePreferencesTest() override {
    std::error_code ec;
    if (!dir_.empty()) fs::remove_all(dir_, ec);
  }

  void SetUp() override { ASSERT_FALSE(dir_.empty()) << "mkdtemp failed"; }

  // Opens `path` and expects it to open cleanly as a file on disk.
  static std::unique_ptr<SqlitePreferences> OpenClean(const std::string& path) {
    std::string warning = "not cleared";
    auto store = SqlitePreferences::Open(path, &warning);
    EXPECT_EQ(warning, "");
    EXPECT_TRUE(store->IsPersistent());
    return store;
  }

  fs::path dir_ = MakeTempDir();
  // In folders that do not exist yet: creating them is part of opening.
  std::string path_ = (dir_ / "saves" / "Mathdrift" / "prefs.db").string();
};

// ---------------------------------------------------------------------------------------------
// Reading and writing

struct Entry {
  std::string key;
  std::variant<int, float> value;
};

constexpr int INT_FALLBACK = -424242;
constexpr float FLOAT_FALLBACK = -7.25f;

void Put(SqlitePreferences& store, const Entry& entry) {
  if (const int* number = std::get_if<int>(&entry.value)) {
    store.SetInt(entry.key, *number);
  } else {
    store.SetFloat(entry.key, std::get<float>(entry.value));
  }
}

// Floats are compared by their bits: 0.0 and -0.0 must stay apart, and NaN must equal itself.
void ExpectHolds(const SqlitePreferences& store, const Entry& entry) {
  SCOPED_TRACE("key \"" + entry.key + "\"");
  EXPECT_TRUE(store.HasKey(entry.key));
  if (const int* number = std::get_if<int>(&entry.value)) {
    EXPECT_EQ(store.GetInt(entry.key, INT_FALLBACK), *number);
  } else {
    EXPECT_EQ(std::bit_cast<std::uint32_t>(store.GetFloat(entry.key, FLOAT_FALLBACK)),
              std::bit_cast<std::uint32_t>(std::get<float>(entry.value)));
  }
}

const std::vector<Entry>& GameAndEdgeValues() {
  static const std::vector<Entry> entries = {
      {"gameVolume", 0.35f},
      {"soundVolume", 0.0f},
      {"menuVolume", 1.0f},
      {"showInstructions", 1},
      {"maxScore", 57},
      {"currScore", -12},
      {"Score", 0},
      {"lowestInt", INT_MIN},
      {"highestInt", INT_MAX},
      {"third", 1.0f / 3.0f},
      {"smallestFloat", std::numeric_limits<float>::denorm_min()},
      {"lowestFloat", std::numeric_limits<float>::lowest()},
      {"negativeZero", -0.0f},
      {"infinity", std::numeric_limits<float>::infinity()},
      {"notANumber", std::numeric_limits<float>::quiet_NaN()},
  };
  return entries;
}

TEST_F(SqlitePreferencesTest, AbsentKeysReadAsTheirFallback) {
  auto store = OpenClean(path_);
  EXPECT_TRUE(fs::is_regular_file(path_));
  store->SetInt("maxScore", 3);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round == 0 ? "fresh store" : "reopened");
    EXPECT_FALSE(store->HasKey("currScore"));
    EXPECT_FALSE(store->HasKey("MaxScore"));
    EXPECT_EQ(store->GetInt("currScore", 0), 0);
    EXPECT_EQ(store->GetInt("currScore", INT_MIN), INT_MIN);
    EXPECT_EQ(store->GetFloat("gameVolume", 0.0f), 0.0f);
    EXPECT_EQ(store->GetFloat("gameVolume", 1.0f), 1.0f);
    store.reset();
    store = OpenClean(path_);
  }
}

TEST_F(SqlitePreferencesTest, ValuesReadBackInTheSameRunAndAfterReopening) {
  auto store = OpenClean(path_);
  for (const Entry& entry : GameAndEdgeValues()) Put(*store, entry);
  for (const Entry& entry : GameAndEdgeValues()) ExpectHolds(*store, entry);
  store.reset();

  store = OpenClean(path_);
  for (const Entry& entry : GameAndEdgeValues()) ExpectHolds(*store, entry);
}

TEST_F(SqlitePreferencesTest, LastWriteWins) {
  auto store = OpenClean(path_);
  store->SetInt("maxScore", 10);
  store->SetFloat("gameVolume", 1.0f);
  store->SetInt("maxScore", 25);
  store->SetFloat("gameVolume", 0.25f);
  ExpectHolds(*store, {"maxScore", 25});
  store.reset();

  store = OpenClean(path_);
  ExpectHolds(*store, {"maxScore", 25});
  ExpectHolds(*store, {"gameVolume", 0.25f});
}

// A key holds one typed value; reading it as the other type is a miss, not a conversion.
TEST_F(SqlitePreferencesTest, ReadingTheOtherTypeGivesTheFallback) {
  auto store = OpenClean(path_);
  store->SetInt("showInstructions", 1);
  store->SetFloat("gameVolume", 0.75f);
  store->SetInt("flipped", 4);
  store->SetFloat("flipped", 2.5f);

  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round == 0 ? "same run" : "reopened");
    EXPECT_TRUE(store->HasKey("showInstructions"));
    EXPECT_EQ(store->GetFloat("showInstructions", 0.5f), 0.5f);
    EXPECT_EQ(store->GetInt("gameVolume", -1), -1);
    EXPECT_EQ(store->GetInt("flipped", -1), -1);
    EXPECT_EQ(store->GetFloat("flipped", 0.0f), 2.5f);
    store.reset();
    store = OpenClean(path_);
  }
}

// A value of the other type, or no number at all (a file edited by hand), still reads as the
// fallback; the debug log says so, once for each key, so the overwrite that may follow is not
// silent.
struct MismatchCase {
  const char* name;
  const char* insertSql;  ///< The row as the file holds it.
  bool readAsInt;
  std::string logged;  ///< What the line about it says.
};

class StoreMismatchTest : public SqlitePreferencesTest,
                          public ::testing::WithParamInterface<MismatchCase> {};

TEST_P(StoreMismatchTest, ReadsAsTheFallbackAndIsLoggedOncePerKey) {
  const MismatchCase& c = GetParam();
  OpenClean(path_)->SetInt("other", 1);
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, c.insertSql, nullptr, nullptr, nullptr), SQLITE_OK)
      << sqlite3_errmsg(db);
  sqlite3_close(db);

  auto store = OpenClean(path_);
  std::vector<std::string> log;
  store->SetDebugLogHandler([&log](std::string_view line) { log.emplace_back(line); });
  for (int read = 0; read < 3; ++read) {
    if (c.readAsInt) {
      EXPECT_EQ(store->GetInt("key", INT_FALLBACK), INT_FALLBACK);
    } else {
      EXPECT_EQ(store->GetFloat("key", FLOAT_FALLBACK), FLOAT_FALLBACK);
    }
  }
  EXPECT_TRUE(store->HasKey("key"));
  ASSERT_EQ(log.size(), 1u) << ::testing::PrintToString(log);
  EXPECT_THAT(log[0], HasSubstr("\"key\""));
  EXPECT_THAT(log[0], HasSubstr(c.logged));

  // Another key has a line of its own; a read of the right type has none.
  EXPECT_EQ(store->GetFloat("other", FLOAT_FALLBACK), FLOAT_FALLBACK);
  EXPECT_EQ(store->GetInt("other", 0), 1);
  ASSERT_EQ(log.size(), 2u);
  EXPECT_THAT(log[1], HasSubstr("\"other\" holds an int"));
}

INSTANTIATE_TEST_SUITE_P(
    Rows, StoreMismatchTest,
    ::testing::Values(
        MismatchCase{"FloatReadAsInt", "INSERT INTO prefs VALUES ('key', 2, NULL, 5000.5)", true,
                     "holds a float"},
        MismatchCase{"IntReadAsFloat", "INSERT INTO prefs VALUES ('key', 1, 7, NULL)", false,
                     "holds an int"},
        MismatchCase{"TextWhereAnIntIsKept", "INSERT INTO prefs VALUES ('key', 1, 'lots', NULL)",
                     true, "holds a text"},
        MismatchCase{"TextWhereAFloatIsKept", "INSERT INTO prefs VALUES ('key', 2, NULL, 'loud')",
                     false, "holds a text"},
        MismatchCase{"FloatInTheIntColumn", "INSERT INTO prefs VALUES ('key', 1, 12.5, NULL)", true,
                     "holds a float"}),
    [](const ::testing::TestParamInfo<MismatchCase>& info) {
      return std::string(info.param.name);
    });

TEST_F(SqlitePreferencesTest, KeysAreStoredLiterally) {
  using namespace std::string_literals;
  const std::vector<std::string> keys = {
      "x'); DROP TABLE prefs;--",
      "\"; DELETE FROM prefs; --",
      "?1",
      "50% of_keys",
      "",
      " padded ",
      "embedded\0nul"s,
      "Gr\xC3\xB6\xC3\x9F"
      "e",
      std::string(5000, 'k'),
      "maxscore",
      "maxScore",
  };
  auto store = OpenClean(path_);
  for (std::size_t i = 0; i < keys.size(); ++i) store->SetInt(keys[i], static_cast<int>(i) + 100);
  store.reset();

  store = OpenClean(path_);
  for (std::size_t i = 0; i < keys.size(); ++i) {
    ExpectHolds(*store, {keys[i], static_cast<int>(i) + 100});
  }
  EXPECT_FALSE(store->HasKey("embedded"));
  EXPECT_FALSE(store->HasKey("x"));
}

TEST_F(SqlitePreferencesTest, WriteObserverGetsEveryWriteAsJson) {
  struct Case {
    Entry write;
    std::string json;
  };
  const Case cases[] = {
      {{"maxScore", 42}, "42"},
      {{"currScore", -12}, "-12"},
      {{"Score", 0}, "0"},
      {{"lowestInt", INT_MIN}, "-2147483648"},
      {{"gameVolume", 1.0f}, "1"},
      {{"gameVolume", 1.0f}, "1"},
      {{"soundVolume", 0.1f}, "0.1"},
      {{"menuVolume", 1.0f / 3.0f}, "0.33333334"},
      {{"tiny", 3e-8f}, "3e-08"},
      {{"negativeZero", -0.0f}, "-0"},
      {{"infinity", std::numeric_limits<float>::infinity()}, "null"},
      {{"notANumber", std::numeric_limits<float>::quiet_NaN()}, "null"},
  };
  auto store = OpenClean(path_);
  std::vector<std::pair<std::string, std::string>> seen;
  store->SetWriteObserver([&](std::string_view key, const std::string& valueJson) {
    seen.emplace_back(std::string(key), valueJson);
  });
  for (const Case& c : cases) Put(*store, c.write);

  ASSERT_EQ(seen.size(), std::size(cases));
  for (std::size_t i = 0; i < seen.size(); ++i) {
    EXPECT_EQ(seen[i].first, cases[i].write.key);
    EXPECT_EQ(seen[i].second, cases[i].json);
    // The text must give back the very float that was written.
    if (const float* value = std::get_if<float>(&cases[i].write.value);
        value != nullptr && cases[i].json != "null") {
      EXPECT_EQ(std::bit_cast<std::uint32_t>(std::strtof(cases[i].json.c_str(), nullptr)),
                std::bit_cast<std::uint32_t>(*value))
          << cases[i].json;
    }
  }

  store->SetWriteObserver({});
  store->SetInt("maxScore", 43);
  EXPECT_EQ(seen.size(), std::size(cases));
  EXPECT_EQ(store->GetInt("maxScore", 0), 43);
}

TEST_F(SqlitePreferencesTest, MemoryPathKeepsValuesWithoutAFile) {
  const fs::path before = fs::current_path();
  fs::current_path(dir_);
  std::string warning = "not cleared";
  auto store = SqlitePreferences::Open(std::string(SqlitePreferences::MEMORY_PATH), &warning);
  fs::current_path(before);

  EXPECT_EQ(warning, "");
  EXPECT_FALSE(store->IsPersistent());
  store->SetInt("maxScore", 9);
  store->SetFloat("gameVolume", 0.5f);
  EXPECT_EQ(store->GetInt("maxScore", 0), 9);
  EXPECT_EQ(store->GetFloat("gameVolume", 0.0f), 0.5f);
  EXPECT_TRUE(fs::is_empty(dir_));
}

// An empty file is what a crash during the very first start can leave; it is a new store,
// not a damaged one.
TEST_F(SqlitePreferencesTest, EmptyFileIsAFreshStore) {
  WriteBytes(path_, "");
  auto store = OpenClean(path_);
  store->SetInt("maxScore", 12);
  store.reset();

  store = OpenClean(path_);
  EXPECT_EQ(store->GetInt("maxScore", 0), 12);
  EXPECT_FALSE(Exists(path_ + ".corrupt-1"));
}

// ---------------------------------------------------------------------------------------------
// Durability

constexpr int PAIRS_BEFORE_SIGNAL = 10;
constexpr int KILL_ROUNDS = 5;

// The forked child's whole life: write the pair ("n", then "m") with rising values until
// killed, telling the parent through `ready` once the first pairs are committed.
[[noreturn]] void WriteUntilKilled(const std::string& path, int ready) {
  auto store = SqlitePreferences::Open(path, nullptr);
  const int start = store->GetInt("n", 0);
  for (int i = 1; i < 10'000'000; ++i) {
    store->SetInt("n", start + i);
    store->SetInt("m", start + i);
    if (i == PAIRS_BEFORE_SIGNAL) {
      const char byte = 1;
      if (write(ready, &byte, 1) != 1) _exit(3);
    }
  }
  _exit(0);
}

// Makes sure a child is never left running when an assertion ends the test early.
class Child {
 public:
  explicit Child(pid_t pid) : pid_(pid) {}
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  ~Child() {
    if (pid_ > 0) KillAndWait();
  }

  int KillAndWait() {
    kill(pid_, SIGKILL);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return status;
  }

  /// True, and the child is gone, when it has ended by itself.
  bool HasEnded() {
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) != pid_) return false;
    pid_ = -1;
    return true;
  }

 private:
  pid_t pid_;
};

TEST_F(SqlitePreferencesTest, KilledWriterLeavesACleanStoreWithItsCommittedValues) {
  int previous = 0;
  for (int round = 0; round < KILL_ROUNDS; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(ready[0]);
      WriteUntilKilled(path_, ready[1]);
    }
    close(ready[1]);
    Child child(pid);
    char byte = 0;
    const ssize_t got = read(ready[0], &byte, 1);
    close(ready[0]);
    ASSERT_EQ(got, 1) << "the writer ended before committing its first values";
    const int status = child.KillAndWait();
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    auto store = OpenClean(path_);
    const int n = store->GetInt("n", 0);
    const int m = store->GetInt("m", 0);
    EXPECT_GE(n, previous + PAIRS_BEFORE_SIGNAL);
    // Each write commits on its own and in order: the kill may split a pair, nothing else.
    EXPECT_TRUE(m == n || m == n - 1) << "n " << n << ", m " << m;
    previous = n;
  }
  EXPECT_FALSE(Exists(path_ + ".corrupt-1"));
}

// The kill storm: a player drags the volume sliders while the game is killed, again and again.
// The writer says in memory shared with the test which write it is about to make and which it
// has made, so that after each kill the test knows exactly what each key may hold.
constexpr int STORM_KILLS = 200;
constexpr const char* SLIDER_KEYS[] = {"gameVolume", "soundVolume", "menuVolume"};
constexpr int SLIDERS = static_cast<int>(std::size(SLIDER_KEYS));

// The slider value of the n-th write, unlike those of the writes just before and after it.
float SliderValue(long n) {
  return static_cast<float>(n % 997) / 997.0f;
}

struct StormProgress {
  std::atomic<long> started{0};   ///< The write in flight, or the last one made.
  std::atomic<long> finished{0};  ///< The last write made.
};

[[noreturn]] void DragSlidersUntilKilled(const std::string& path, StormProgress& progress) {
  auto store = SqlitePreferences::Open(path, nullptr);
  for (long n = progress.finished.load() + 1;; ++n) {
    progress.started.store(n);
    store->SetFloat(SLIDER_KEYS[n % SLIDERS], SliderValue(n));
    progress.finished.store(n);
  }
}

TEST_F(SqlitePreferencesTest, AKillStormNeverLeavesACorruptStoreOrAValueNeitherOldNorNew) {
  void* shared = mmap(nullptr, sizeof(StormProgress), PROT_READ | PROT_WRITE,
                      MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(shared, MAP_FAILED);
  auto* progress = new (shared) StormProgress();
  std::mt19937 random(2024);
  int splitWrites = 0;
  int landedInFlight = 0;

  for (int kill = 0; kill < STORM_KILLS; ++kill) {
    SCOPED_TRACE("kill " + std::to_string(kill));
    const long before = progress->finished.load();
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) DragSlidersUntilKilled(path_, *progress);
    Child child(pid);
    // Somewhere in the first few dozen writes, at a moment of its own.
    const long target = before + 1 + static_cast<long>(random() % 40);
    while (progress->finished.load() < target) {
      ASSERT_FALSE(child.HasEnded()) << "the writer ended by itself";
    }
    for (unsigned spin = random() % 20000; spin > 0; --spin) {
      (void)progress->started.load();
    }
    const int status = child.KillAndWait();
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    const long finished = progress->finished.load();
    const long inFlight = progress->started.load();
    if (inFlight != finished) ++splitWrites;
    auto store = OpenClean(path_);
    for (int slider = 0; slider < SLIDERS; ++slider) {
      // The last write made to this key, and the one in flight if it was for this key.
      long last = finished;
      while (last > 0 && last % SLIDERS != slider) --last;
      ASSERT_GT(last, 0) << "every slider has been written by now";
      const float value = store->GetFloat(SLIDER_KEYS[slider], -1.0f);
      const bool isNew =
          inFlight != finished && inFlight % SLIDERS == slider && value == SliderValue(inFlight);
      EXPECT_TRUE(value == SliderValue(last) || isNew)
          << SLIDER_KEYS[slider] << " holds " << value << "; write " << last << " gave "
          << SliderValue(last) << ", write " << inFlight << " was in flight";
    }
    // The next writer goes on from what this store holds.
    if (inFlight != finished &&
        store->GetFloat(SLIDER_KEYS[inFlight % SLIDERS], -1.0f) == SliderValue(inFlight)) {
      progress->finished.store(inFlight);
      ++landedInFlight;
    }
  }
  RecordProperty("killsMidWrite", splitWrites);
  RecordProperty("writesInFlightThatLanded", landedInFlight);
  EXPECT_GT(splitWrites, 0) << "no kill came in the middle of a write: the storm missed its mark";
  EXPECT_FALSE(Exists(path_ + ".corrupt-1"));
  progress->~StormProgress();
  munmap(shared, sizeof(StormProgress));
}

// Lowers the largest file size this process may write, so that a save meets a full disk.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(std::uintmax_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    rlimit limited = saved_;
    limited.rlim_cur = static_cast<rlim_t>(bytes);
    setrlimit(RLIMIT_FSIZE, &limited);
    previousHandler_ = signal(SIGXFSZ, SIG_IGN);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    signal(SIGXFSZ, previousHandler_);
  }

 private:
  rlimit saved_{};
  sighandler_t previousHandler_ = SIG_DFL;
};

TEST_F(SqlitePreferencesTest, FailedSaveKeepsTheValueForTheRunAndNamesEachKeyOncePerOutage) {
  auto store = OpenClean(path_);
  std::vector<std::string> warnings;
  store->SetWarningHandler([&](const std::string& line) { warnings.push_back(line); });
  store->SetInt("maxScore", 5);
  // Every commit appends to the log; capping the file size at the log's size refuses the next.
  const std::string log = path_ + "-wal";
  ASSERT_TRUE(fs::is_regular_file(log));
  {
    FileSizeLimit full(fs::file_size(log));
    store->SetInt("currScore", -4);
    store->SetInt("maxScore", 9);
    store->SetInt("currScore", -5);
  }
  EXPECT_EQ(store->GetInt("currScore", 0), -5);
  EXPECT_EQ(store->GetInt("maxScore", 0), 9);
  ASSERT_EQ(warnings.size(), 2u) << ::testing::PrintToString(warnings);
  EXPECT_THAT(warnings[0],
              StartsWith("mathdrift: could not save preference \"currScore\" to " + path_ + " ("));
  EXPECT_THAT(warnings[0], EndsWith("; its value will last for this run only"));
  EXPECT_THAT(warnings[1], StartsWith("mathdrift: could not save preference \"maxScore\""));

  store->SetInt("Score", 0);
  EXPECT_EQ(warnings.size(), 2u);
  {
    FileSizeLimit full(fs::file_size(log));
    store->SetFloat("gameVolume", 0.5f);
  }
  ASSERT_EQ(warnings.size(), 3u);
  EXPECT_THAT(warnings[2], HasSubstr("\"gameVolume\""));
  store.reset();

  store = OpenClean(path_);
  EXPECT_EQ(store->GetInt("maxScore", 0), 5);
  EXPECT_FALSE(store->HasKey("currScore"));
  EXPECT_TRUE(store->HasKey("Score"));
  EXPECT_FALSE(store->HasKey("gameVolume"));
}

// ---------------------------------------------------------------------------------------------
// Two copies of the game on one file

// One copy of the game's store: in this process, or in a child process of its own that opens
// the store at once and then raises the best score when told to.
class Copy {
 public:
  Copy(const std::string& path, bool ownProcess) {
    if (!ownProcess) {
      store_ = SqlitePreferences::Open(path, nullptr);
      return;
    }
    int toChild[2];
    int fromChild[2];
    if (pipe(toChild) != 0 || pipe(fromChild) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(toChild[1]);
      close(fromChild[0]);
      alarm(20);
      auto store = SqlitePreferences::Open(path, nullptr);
      ServeRaises(*store, toChild[0], fromChild[1]);
      store.reset();
      _exit(0);
    }
    close(toChild[0]);
    close(fromChild[1]);
    toChild_ = toChild[1];
    fromChild_ = fromChild[0];
    // The child's store is open once it answers the first request.
    Send(0, false);
  }
  Copy(const Copy&) = delete;
  Copy& operator=(const Copy&) = delete;
  ~Copy() {
    if (pid_ <= 0) return;
    close(toChild_);
    close(fromChild_);
    waitpid(pid_, nullptr, 0);
  }

  /// What the game does with a final score; returns the best this copy reads afterwards.
  int Raise(int score) { return store_ ? RaiseHere(*store_, score) : Send(score, true); }

 private:
  static int RaiseHere(SqlitePreferences& store, int score) {
    store.RaiseInt("maxScore", score, 0);
    return store.GetInt("maxScore", 0);
  }

  // Each request is a flag and a score; each answer the best read after it.
  static void ServeRaises(SqlitePreferences& store, int in, int out) {
    struct Request {
      int raise;
      int score;
    } request{};
    while (read(in, &request, sizeof request) == sizeof request) {
      const int best =
          request.raise != 0 ? RaiseHere(store, request.score) : store.GetInt("maxScore", 0);
      if (write(out, &best, sizeof best) != sizeof best) return;
    }
  }

  int Send(int score, bool raise) {
    const int request[2] = {raise ? 1 : 0, score};
    int best = -1;
    if (write(toChild_, request, sizeof request) != sizeof request ||
        read(fromChild_, &best, sizeof best) != sizeof best) {
      ADD_FAILURE() << "the copy in process " << pid_ << " did not answer";
    }
    return best;
  }

  std::unique_ptr<SqlitePreferences> store_;
  pid_t pid_ = -1;
  int toChild_ = -1;
  int fromChild_ = -1;
};

struct TwoCopiesCase {
  const char* name;
  bool ownProcesses;
  int firstScore;   ///< The copy that finishes its game first.
  int secondScore;  ///< The other, which opened the store before the first one's score.
  int stored;       ///< "maxScore" in the file afterwards; 0 for none.
};

class TwoCopiesTest : public SqlitePreferencesTest,
                      public ::testing::WithParamInterface<TwoCopiesCase> {};

// Both copies open the store before either game ends, so each begins with the same stale best.
TEST_P(TwoCopiesTest, EndWithTheLargerBestScoreWhateverTheOrder) {
  const TwoCopiesCase& c = GetParam();
  OpenClean(path_)->SetInt("maxScore", 10);
  Copy first(path_, c.ownProcesses);
  Copy second(path_, c.ownProcesses);
  const int firstSees = first.Raise(c.firstScore);
  const int secondSees = second.Raise(c.secondScore);

  EXPECT_EQ(firstSees, std::max(10, c.firstScore));
  // The second copy reads back the file, the first one's better score included.
  EXPECT_EQ(secondSees, c.stored);
  EXPECT_EQ(OpenClean(path_)->GetInt("maxScore", 0), c.stored);
}

INSTANTIATE_TEST_SUITE_P(
    Orders, TwoCopiesTest,
    ::testing::Values(TwoCopiesCase{"HigherFirstInOneProcess", false, 442, 87, 442},
                      TwoCopiesCase{"LowerFirstInOneProcess", false, 87, 442, 442},
                      TwoCopiesCase{"HigherFirstInTwoProcesses", true, 442, 87, 442},
                      TwoCopiesCase{"LowerFirstInTwoProcesses", true, 87, 442, 442},
                      TwoCopiesCase{"EqualScores", true, 87, 87, 87},
                      TwoCopiesCase{"NeitherBeatsTheStoredBest", true, -3, 5, 10}),
    [](const ::testing::TestParamInfo<TwoCopiesCase>& info) {
      return std::string(info.param.name);
    });

// What another copy saved is read from its file as it stands, and the file is left as it was.
TEST_F(SqlitePreferencesTest, ReadIntReadsAnotherCopysFileWithoutChangingIt) {
  {
    auto other = OpenClean(path_);
    other->SetInt("maxScore", 442);
    other->SetFloat("gameVolume", 0.5f);
    // Still open: the value is in the log beside the file, as a copy taken now would have it.
    const std::string copy = (dir_ / "copy.db").string();
    fs::copy_file(path_, copy);
    fs::copy_file(path_ + "-wal", copy + "-wal");
    const std::string bytes = ReadBytes(copy);
    const std::string log = ReadBytes(copy + "-wal");
    const struct {
      std::string key;
      std::optional<int> read;
    } cases[] = {{"maxScore", 442}, {"gameVolume", std::nullopt}, {"missing", std::nullopt}};
    for (const auto& c : cases) EXPECT_EQ(SqlitePreferences::ReadInt(copy, c.key), c.read) << c.key;
    EXPECT_EQ(ReadBytes(copy), bytes);
    EXPECT_EQ(ReadBytes(copy + "-wal"), log);
  }
  const std::string junk = (dir_ / "junk.db").string();
  WriteBytes(junk, "not a database at all");
  EXPECT_EQ(SqlitePreferences::ReadInt(junk, "maxScore"), std::nullopt);
  EXPECT_EQ(ReadBytes(junk), "not a database at all");
  EXPECT_EQ(SqlitePreferences::ReadInt((dir_ / "absent.db").string(), "maxScore"), std::nullopt);
  EXPECT_FALSE(Exists(dir_ / "absent.db"));
}

// Copies started at the same moment on a fresh install all keep their results: each needs the
// new file alone for a moment to set it up, and none may give up and play on in memory.
TEST_F(SqlitePreferencesTest, CopiesStartedTogetherOnAFreshFileAllKeepTheirResults) {
  constexpr int ROUNDS = 40;
  constexpr int COPIES = 6;
  for (int round = 0; round < ROUNDS; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const std::string path = (dir_ / ("fresh-" + std::to_string(round) + ".db")).string();
    int start[2];
    ASSERT_EQ(pipe(start), 0);
    std::vector<pid_t> copies;
    for (int copy = 1; copy <= COPIES; ++copy) {
      const pid_t pid = fork();
      ASSERT_GE(pid, 0);
      if (pid == 0) {
        close(start[1]);
        alarm(20);
        char go = 0;
        if (read(start[0], &go, 1) != 0) _exit(3);
        std::string warning;
        auto store = SqlitePreferences::Open(path, &warning);
        store->RaiseInt("maxScore", copy, 0);
        _exit(warning.empty() && store->IsPersistent() ? 0 : 1);
      }
      copies.push_back(pid);
    }
    close(start[0]);
    close(start[1]);  // every copy starts now
    int opened = 0;
    for (const pid_t pid : copies) {
      int status = 0;
      waitpid(pid, &status, 0);
      opened += WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    ASSERT_EQ(opened, COPIES) << "a copy could not open the store";
    EXPECT_EQ(OpenClean(path)->GetInt("maxScore", 0), COPIES);
  }
}

// A best score is never stored at or below the floor, and an absent best reads as no best.
TEST_F(SqlitePreferencesTest, RaiseStoresOnlyAboveTheFloorAndTellsTheObserverWhatItStored) {
  struct Case {
    int raise;
    int floor;
    int holds;  ///< What "maxScore" reads afterwards; -1 for absent.
    bool told;  ///< Whether the write observer heard of it.
  };
  const Case cases[] = {
      {-4, 0, -1, false}, {0, 0, -1, false}, {7, 0, 7, true},    {7, 0, 7, false},
      {5, 0, 7, false},   {8, 0, 8, true},   {-2, -9, 8, false},
  };
  auto store = OpenClean(path_);
  int told = 0;
  store->SetWriteObserver([&](std::string_view key, const std::string&) {
    EXPECT_EQ(key, "maxScore");
    ++told;
  });
  for (const Case& c : cases) {
    SCOPED_TRACE("raise " + std::to_string(c.raise) + " above " + std::to_string(c.floor));
    const int before = told;
    store->RaiseInt("maxScore", c.raise, c.floor);
    EXPECT_EQ(store->HasKey("maxScore") ? store->GetInt("maxScore", 0) : -1, c.holds);
    EXPECT_EQ(told - before, c.told ? 1 : 0);
  }
  // A hand-edited best that is no integer counts as the floor, and is replaced by a real one.
  store->SetFloat("maxScore", 1e9f);
  store->RaiseInt("maxScore", 3, 0);
  EXPECT_EQ(store->GetInt("maxScore", 0), 3);
  EXPECT_EQ(OpenClean(path_)->GetInt("maxScore", 0), 3);
}

// Another copy holds the write lock, as a game stuck in a long save would. The best score it
// blocks is kept for the run, said once, and saved by the first write that gets through: one
// during play, the last try at the end, or none, and then it is said to be lost.
enum class LockReleased { BeforeTheNextWrite, DuringTheLastTry, Never };

struct HeldLockCase {
  const char* name;
  LockReleased released;
  int stored;                         ///< "maxScore" in the file afterwards.
  std::vector<std::string> messages;  ///< A pattern for each line, in order.
};

const std::string WILL_TRY_AGAIN = "\"maxScore\" to .*; will try again";
const std::string RUN_ONLY = "\"currScore\" to .*; its value will last for this run only$";

class HeldLockTest : public SqlitePreferencesTest,
                     public ::testing::WithParamInterface<HeldLockCase> {};

TEST_P(HeldLockTest, TheBlockedBestScoreIsSavedLaterOrSaidToBeLost) {
  const HeldLockCase& c = GetParam();
  OpenClean(path_)->SetInt("maxScore", 300);
  auto store = OpenClean(path_);
  std::vector<std::string> messages;
  store->SetWarningHandler([&](const std::string& line) { messages.push_back(line); });

  sqlite3* holder = nullptr;
  ASSERT_EQ(sqlite3_open(path_.c_str(), &holder), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  store->RaiseInt("maxScore", 442, 0);
  store->SetInt("currScore", 442);
  EXPECT_EQ(store->GetInt("maxScore", 0), 442) << "the run goes on with its best score";

  std::thread releaser;
  if (c.released == LockReleased::BeforeTheNextWrite) {
    sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
    store->SetInt("Score", 0);
  } else if (c.released == LockReleased::DuringTheLastTry) {
    releaser = std::thread([holder] {
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
    });
  }
  store.reset();
  if (releaser.joinable()) releaser.join();
  sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(holder);

  ASSERT_EQ(messages.size(), c.messages.size()) << ::testing::PrintToString(messages);
  for (std::size_t i = 0; i < messages.size(); ++i) {
    EXPECT_THAT(messages[i], StartsWith("mathdrift: could not save preference "));
    EXPECT_THAT(messages[i], ::testing::ContainsRegex(c.messages[i]));
  }
  EXPECT_EQ(OpenClean(path_)->GetInt("maxScore", 0), c.stored);
}

INSTANTIATE_TEST_SUITE_P(
    Releases, HeldLockTest,
    ::testing::Values(
        HeldLockCase{"BeforeTheNextWrite",
                     LockReleased::BeforeTheNextWrite,
                     442,
                     {WILL_TRY_AGAIN, RUN_ONLY}},
        HeldLockCase{
            "DuringTheLastTry", LockReleased::DuringTheLastTry, 442, {WILL_TRY_AGAIN, RUN_ONLY}},
        HeldLockCase{"Never",
                     LockReleased::Never,
                     300,
                     {WILL_TRY_AGAIN, RUN_ONLY, "\"maxScore\" \\(442\\) to .*; it is lost$"}}),
    [](const ::testing::TestParamInfo<HeldLockCase>& info) {
      return std::string(info.param.name);
    });

// ---------------------------------------------------------------------------------------------
// Damaged and unusable files

std::string RandomBytes(std::size_t count) {
  std::mt19937 generator(7);
  std::uniform_int_distribution<int> byte(0, 255);
  std::string bytes(count, '\0');
  for (char& c : bytes) c = static_cast<char>(byte(generator));
  return bytes;
}

// A store of ours, written and closed, with its table pages then overwritten.
std::string DamagedStoreBytes(const fs::path& scratch) {
  {
    auto store = SqlitePreferences::Open(scratch.string(), nullptr);
    for (int i = 0; i < 300; ++i) store->SetInt("key " + std::to_string(i), i);
  }
  std::string bytes = ReadBytes(scratch);
  const std::size_t pageSize =
      (static_cast<unsigned char>(bytes.at(16)) << 8) | static_cast<unsigned char>(bytes.at(17));
  if (bytes.size() >= 4 * pageSize) bytes.replace(pageSize, 3 * pageSize, 3 * pageSize, 'Z');
  return bytes;
}

// A sound SQLite file that some other program made, with a table of the same name.
std::string ForeignDatabaseBytes(const fs::path& scratch) {
  sqlite3* db = nullptr;
  sqlite3_open(scratch.c_str(), &db);
  sqlite3_exec(db,
               "CREATE TABLE prefs(name TEXT, data BLOB);"
               "INSERT INTO prefs VALUES ('gameVolume', x'00');",
               nullptr, nullptr, nullptr);
  sqlite3_close(db);
  return ReadBytes(scratch);
}

struct DamagedFile {
  const char* name;
  std::string (*makeBytes)(const fs::path& scratch);
  std::string log;  // what lies beside it as "-wal"; empty for nothing
};

const DamagedFile DAMAGED_FILES[] = {
    {"short text", [](const fs::path&) { return std::string("not a database"); }, ""},
    {"random bytes", [](const fs::path&) { return RandomBytes(5000); }, "stale log bytes"},
    {"SQLite header, then junk",
     [](const fs::path&) { return std::string("SQLite format 3\0", 16) + RandomBytes(8000); }, ""},
    {"store with overwritten pages", DamagedStoreBytes, ""},
    {"another program's database", ForeignDatabaseBytes, RandomBytes(600)},
};

TEST_F(SqlitePreferencesTest, DamagedFileIsMovedAsideAndPlayStartsWithDefaults) {
  int index = 0;
  for (const DamagedFile& damaged : DAMAGED_FILES) {
    SCOPED_TRACE(damaged.name);
    const std::string path = (dir_ / std::to_string(index) / "prefs.db").string();
    const std::string bytes = damaged.makeBytes(dir_ / ("scratch-" + std::to_string(index)));
    ++index;
    WriteBytes(path, bytes);
    if (!damaged.log.empty()) WriteBytes(path + "-wal", damaged.log);

    std::string warning;
    auto store = SqlitePreferences::Open(path, &warning);
    const std::string movedTo = path + ".corrupt-1";
    EXPECT_THAT(warning, StartsWith("mathdrift: preferences file " + path + " was unreadable ("));
    EXPECT_THAT(warning, EndsWith("); moved it to " + movedTo + " and started with defaults"));
    EXPECT_THAT(warning, Not(HasSubstr("\n")));
    EXPECT_EQ(ReadBytes(movedTo), bytes);
    if (!damaged.log.empty()) {
      EXPECT_EQ(ReadBytes(movedTo + "-wal"), damaged.log);
    }

    EXPECT_TRUE(store->IsPersistent());
    EXPECT_FALSE(store->HasKey("gameVolume"));
    store->SetInt("maxScore", 31);
    store.reset();
    store = OpenClean(path);
    EXPECT_EQ(store->GetInt("maxScore", 0), 31);
    EXPECT_FALSE(store->HasKey("gameVolume"));
  }
}

TEST_F(SqlitePreferencesTest, EachDamagedFileGetsANameOfItsOwn) {
  const std::string first = "first damaged file";
  const std::string second = "second damaged file";
  const std::string third = "third damaged file";
  std::string warning;

  WriteBytes(path_, first);
  auto store = SqlitePreferences::Open(path_, &warning);
  EXPECT_THAT(warning, HasSubstr("moved it to " + path_ + ".corrupt-1 "));

  store.reset();
  WriteBytes(path_, second);
  store = SqlitePreferences::Open(path_, &warning);
  EXPECT_THAT(warning, HasSubstr("moved it to " + path_ + ".corrupt-2 "));

  // A name is only free when no companion file of that name is left over either.
  WriteBytes(path_ + ".corrupt-3-wal", "left over");
  store.reset();
  WriteBytes(path_, third);
  store = SqlitePreferences::Open(path_, &warning);
  EXPECT_THAT(warning, HasSubstr("moved it to " + path_ + ".corrupt-4 "));

  EXPECT_EQ(ReadBytes(path_ + ".corrupt-1"), first);
  EXPECT_EQ(ReadBytes(path_ + ".corrupt-2"), second);
  EXPECT_EQ(ReadBytes(path_ + ".corrupt-3-wal"), "left over");
  EXPECT_EQ(ReadBytes(path_ + ".corrupt-4"), third);
}

TEST_F(SqlitePreferencesTest, UnusableLocationFallsBackToMemory) {
  const fs::path blocker = dir_ / "not-a-folder";
  WriteBytes(blocker, "a regular file");
  const std::string paths[] = {
      (blocker / "prefs.db").string(),
      (blocker / "deeper" / "prefs.db").string(),
  };
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    std::string warning;
    auto store = SqlitePreferences::Open(path, &warning);
    EXPECT_THAT(warning, StartsWith("mathdrift: "));
    EXPECT_THAT(warning, HasSubstr(path));
    EXPECT_THAT(warning, EndsWith("; preferences will last for this run only"));
    EXPECT_FALSE(store->IsPersistent());

    store->SetInt("maxScore", 8);
    store->SetFloat("soundVolume", 0.5f);
    EXPECT_TRUE(store->HasKey("maxScore"));
    EXPECT_EQ(store->GetInt("maxScore", 0), 8);
    EXPECT_EQ(store->GetFloat("soundVolume", 0.0f), 0.5f);
  }
  EXPECT_EQ(ReadBytes(blocker), "a regular file");
}

// ---------------------------------------------------------------------------------------------
// The store under faults: what one start of the game does with each kind of broken store.

constexpr int GOOD_BEST_SCORE = 5000;

// A store of ours holding a best score, closed cleanly: one file, no log beside it.
std::string GoodStoreBytes(const fs::path& scratch) {
  {
    auto store = SqlitePreferences::Open(scratch.string(), nullptr);
    store->SetInt("maxScore", GOOD_BEST_SCORE);
    store->SetFloat("gameVolume", 0.75f);
    for (int i = 0; i < 300; ++i) store->SetInt("history " + std::to_string(i), i);
  }
  return ReadBytes(scratch);
}

// What a start of the game made of the store: every line it had for the player, in order, and
// what it read and kept.
struct StoreRun {
  bool exercised = false;  ///< The condition really held for the user the run ran as.
  std::vector<std::string> messages;
  int bestScore = -1;
  bool persistent = false;
  bool finished = false;
};

// Who the run is for: the test's own user, or, for a fault made of permissions, a user whom
// they bind. Root may read and write whatever the permission bits say, so under root such a run
// goes to the nobody user, in a directory of its own as a player's data directory would be.
enum class RunAs { Self, Unprivileged };

constexpr uid_t NOBODY = 65534;

// Starts the game's store at `path` in a child process, as `who`: opens it, reads the best
// score, then saves a better one and a volume as a game and the options would. A child that
// hangs (on a FIFO, say) is ended by an alarm, and the run counts as not finished. `exercised`
// runs in the child just before the store opens and says whether the fault is really there;
// `before` sets the child up first (as the test's own user).
StoreRun RunGameOn(const std::string& path, RunAs who, const std::function<bool()>& exercised,
                   const std::function<void()>& before = {}) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return {};
  const pid_t pid = fork();
  if (pid < 0) return {};
  if (pid == 0) {
    close(pipeEnds[0]);
    alarm(20);
    std::ostringstream out;
    if (before) before();
    if (who == RunAs::Unprivileged && geteuid() == 0) {
      if (setgroups(0, nullptr) != 0 || setgid(NOBODY) != 0 || setuid(NOBODY) != 0) _exit(4);
    }
    out << "exercised\t" << (exercised() ? 1 : 0) << '\n';
    std::string warning;
    auto store = SqlitePreferences::Open(path, &warning);
    if (!warning.empty()) out << "message\t" << warning << '\n';
    store->SetWarningHandler(
        [&out](const std::string& line) { out << "message\t" << line << '\n'; });
    const int best = store->GetInt("maxScore", 0);
    out << "best\t" << best << '\n' << "persistent\t" << (store->IsPersistent() ? 1 : 0) << '\n';
    store->RaiseInt("maxScore", best + 1000, 0);
    store->SetFloat("gameVolume", 0.25f);
    store->SetInt("Score", 0);
    store.reset();
    out << "finished\t1\n";
    const std::string text = out.str();
    if (write(pipeEnds[1], text.data(), text.size()) != static_cast<ssize_t>(text.size())) _exit(3);
    _exit(0);
  }
  close(pipeEnds[1]);
  std::string text;
  char buffer[4096];
  for (ssize_t got; (got = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) text.append(buffer, got);
  close(pipeEnds[0]);
  int status = 0;
  waitpid(pid, &status, 0);

  StoreRun run;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    const std::size_t tab = line.find('\t');
    const std::string key = line.substr(0, tab);
    const std::string value = tab == std::string::npos ? line : line.substr(tab + 1);
    if (key == "exercised")
      run.exercised = value == "1";
    else if (key == "best")
      run.bestScore = std::stoi(value);
    else if (key == "persistent")
      run.persistent = value == "1";
    else if (key == "finished")
      run.finished = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    else
      run.messages.push_back(value);  // a message, or a stray line of a message
  }
  return run;
}

// A listening Unix socket at `path`, left open for the rest of the test's process.
bool BindSocket(const std::string& path) {
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (fd < 0 || path.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  return bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
}

bool CannotOpen(const std::string& path, int flags) {
  const int fd = open(path.c_str(), flags);
  if (fd >= 0) close(fd);
  return fd < 0 && errno == EACCES;
}

enum class Outcome {
  Kept,        ///< The file is left exactly as it was.
  MovedAside,  ///< The file is renamed to PATH.corrupt-1 and a fresh store takes its place.
  Fresh,       ///< An empty file becomes a fresh store without a word.
};

struct StoreFault {
  const char* name;
  RunAs who;
  /// Puts the fault at `path` (a file or a directory) and says how to tell it is there.
  std::function<bool(const fs::path& scratch, const std::string& path)> make;
  Outcome outcome;
  /// What each line for the player says, in order; none when there must be none.
  std::vector<std::string> messages;
  /// The best score the run reads: the stored one whenever the file could be read at all.
  int bestScore;
  bool persistent;
  /// Set up in the run's process before the store opens.
  std::function<void(const std::string& path)> before;
};

void SetMode(const std::string& path, mode_t mode) {
  chmod(path.c_str(), mode);
}

// The disk is full: no file may grow, as on a full file system. Another connection holds the
// store's log and its index open, so that opening the store needs no new space; every save
// then has to append to the log, which cannot grow.
void FillTheDisk(const std::string& path) {
  sqlite3* holder = nullptr;
  sqlite3_open(path.c_str(), &holder);
  sqlite3_exec(holder, "PRAGMA journal_mode=WAL; SELECT count(*) FROM prefs;", nullptr, nullptr,
               nullptr);
  rlimit limit{};
  getrlimit(RLIMIT_FSIZE, &limit);
  limit.rlim_cur = static_cast<rlim_t>(fs::file_size(path + "-wal"));
  setrlimit(RLIMIT_FSIZE, &limit);
  signal(SIGXFSZ, SIG_IGN);
  // The holder stays open for the rest of the run's process.
}

const StoreFault STORE_FAULTS[] = {
    {"Corrupt",
     RunAs::Self,
     [](const fs::path&, const std::string& path) {
       WriteBytes(path, RandomBytes(9000));
       return true;
     },
     Outcome::MovedAside,
     {"was unreadable ("},
     0,
     true,
     {}},
    {"Truncated",
     RunAs::Self,
     [](const fs::path& scratch, const std::string& path) {
       const std::string good = GoodStoreBytes(scratch);
       WriteBytes(path, good.substr(0, good.size() / 2));
       return true;
     },
     Outcome::MovedAside,
     {"was unreadable ("},
     0,
     true,
     {}},
    {"ZeroLength",
     RunAs::Self,
     [](const fs::path&, const std::string& path) {
       WriteBytes(path, "");
       return true;
     },
     Outcome::Fresh,
     {},
     0,
     true,
     {}},
    {"Unreadable",
     RunAs::Unprivileged,
     [](const fs::path& scratch, const std::string& path) {
       WriteBytes(path, GoodStoreBytes(scratch));
       SetMode(path, 0);
       return true;
     },
     Outcome::Kept,
     {"could not read preferences file "},
     0,
     false,
     {}},
    {"ReadOnly",
     RunAs::Unprivileged,
     [](const fs::path& scratch, const std::string& path) {
       WriteBytes(path, GoodStoreBytes(scratch));
       SetMode(path, 0444);
       return true;
     },
     Outcome::Kept,
     {"is read-only"},
     GOOD_BEST_SCORE,
     false,
     {}},
    {"Directory",
     RunAs::Self,
     [](const fs::path&, const std::string& path) {
       fs::create_directories(path);
       WriteBytes(fs::path(path) / "notes.txt", "the player's own");
       return true;
     },
     Outcome::Kept,
     {"is a directory, not a file"},
     0,
     false,
     {}},
    {"Fifo",
     RunAs::Self,
     [](const fs::path&, const std::string& path) { return mkfifo(path.c_str(), 0600) == 0; },
     Outcome::Kept,
     {"is a FIFO, not a file"},
     0,
     false,
     {}},
    {"Socket",
     RunAs::Self,
     [](const fs::path&, const std::string& path) { return BindSocket(path); },
     Outcome::Kept,
     {"is a socket, not a file"},
     0,
     false,
     {}},
    {"Device",
     RunAs::Self,
     [](const fs::path&, const std::string& path) {
       fs::create_symlink("/dev/null", path);
       return true;
     },
     Outcome::Kept,
     {"is a character device, not a file"},
     0,
     false,
     {}},
    // Every save fails: each key is named once, and the best score, tried again with each save,
    // is said to be lost at the end.
    {"FullFileSystem",
     RunAs::Self,
     [](const fs::path& scratch, const std::string& path) {
       WriteBytes(path, GoodStoreBytes(scratch));
       return true;
     },
     Outcome::Kept,
     {"could not save preference \"maxScore\"", "could not save preference \"gameVolume\"",
      "could not save preference \"Score\"", "\"maxScore\" (6000)"},
     GOOD_BEST_SCORE,
     true,
     FillTheDisk},
};

class StoreFaultTest : public SqlitePreferencesTest,
                       public ::testing::WithParamInterface<StoreFault> {};

TEST_P(StoreFaultTest, StartsWithOneLineAndKeepsWhatWasGood) {
  const StoreFault& fault = GetParam();
  const std::string path = (dir_ / "data" / "prefs.db").string();
  fs::create_directories(dir_ / "data");
  ASSERT_TRUE(fault.make(dir_ / "scratch.db", path));
  const bool isFile = fs::is_regular_file(path);
  const fs::file_type type = fs::symlink_status(path).type();
  const std::string bytes = isFile ? ReadBytes(path) : std::string();
  const bool underRoot = geteuid() == 0;
  if (fault.who == RunAs::Unprivileged && underRoot) {
    // The data directory is the player's own, as it would be: only the file is out of bounds.
    for (const fs::path& p : {dir_, dir_ / "data"}) {
      ASSERT_EQ(chown(p.c_str(), NOBODY, NOBODY), 0);
    }
  }

  const StoreRun run = RunGameOn(
      path, fault.who,
      [&] {
        if (fault.name == std::string("Unreadable")) return CannotOpen(path, O_RDONLY);
        if (fault.name == std::string("ReadOnly")) return CannotOpen(path, O_WRONLY);
        return true;
      },
      fault.before ? std::function<void()>([&] { fault.before(path); }) : std::function<void()>());

  ASSERT_TRUE(run.finished) << "the run did not finish";
  ASSERT_TRUE(run.exercised) << "the fault did not hold for the user the run ran as";
  ASSERT_EQ(run.messages.size(), fault.messages.size()) << ::testing::PrintToString(run.messages);
  for (std::size_t i = 0; i < run.messages.size(); ++i) {
    EXPECT_THAT(run.messages[i], StartsWith("mathdrift: "));
    EXPECT_THAT(run.messages[i], HasSubstr(path));
    EXPECT_THAT(run.messages[i], HasSubstr(fault.messages[i]));
  }
  EXPECT_EQ(run.bestScore, fault.bestScore);
  EXPECT_EQ(run.persistent, fault.persistent);

  if (isFile) SetMode(path, 0644);
  switch (fault.outcome) {
    case Outcome::Kept:
      EXPECT_FALSE(Exists(path + ".corrupt-1"));
      EXPECT_EQ(fs::symlink_status(path).type(), type);
      if (type == fs::file_type::directory) {
        EXPECT_EQ(ReadBytes(fs::path(path) / "notes.txt"), "the player's own");
      } else if (isFile) {
        // What was good is still there for the next start that can use it.
        auto store = SqlitePreferences::Open(path, nullptr);
        EXPECT_EQ(store->GetInt("maxScore", 0), GOOD_BEST_SCORE);
        EXPECT_EQ(store->GetFloat("gameVolume", 0.0f), 0.75f);
      }
      break;
    case Outcome::MovedAside:
      EXPECT_EQ(ReadBytes(path + ".corrupt-1"), bytes);
      EXPECT_EQ(OpenClean(path)->GetInt("maxScore", 0), 1000) << "the fresh store took the save";
      break;
    case Outcome::Fresh:
      EXPECT_FALSE(Exists(path + ".corrupt-1"));
      EXPECT_EQ(OpenClean(path)->GetInt("maxScore", 0), 1000);
      break;
  }
}

INSTANTIATE_TEST_SUITE_P(Faults, StoreFaultTest, ::testing::ValuesIn(STORE_FAULTS),
                         [](const ::testing::TestParamInfo<StoreFault>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace engine
