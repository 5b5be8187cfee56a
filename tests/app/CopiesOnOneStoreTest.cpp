// Copies of the real game playing at the same time on one store: whatever the order in which
// their games end, the stored best score is the best of every game any of them played.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/SqlitePreferences.h"

// POSIX leaves this declaration to the program. Spawn passes it on so that the copies run with the
// test's own environment.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// The final scores a run wrote, from its event stream.
std::vector<int> FinalScores(const fs::path& events) {
  std::vector<int> scores;
  std::ifstream in(events);
  // Matched as plain text, so it depends on the stream's exact key order and on there being no
  // spaces.
  const std::string marker = R"("type":"pref","key":"currScore","value":)";
  for (std::string line; std::getline(in, line);) {
    const std::size_t at = line.find(marker);
    // stoi stops at the first character that is not part of the number, so the rest of the JSON
    // line does no harm. A file that cannot be opened yields no lines, and so an empty list.
    if (at != std::string::npos) scores.push_back(std::stoi(line.substr(at + marker.size())));
  }
  return scores;
}

// Starts args[0] with its standard error sent to the file `errors`, and returns without waiting.
// The result is the process id, which the caller must wait for, or -1 on failure.
pid_t Spawn(std::vector<std::string> args, const fs::path& errors) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::vector<char*> argv;
  // posix_spawn wants writable pointers ended by a null one. These point into `args`, which must
  // stay unchanged until the call returns.
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

// The accuracy is text because it goes to --bot as it stands; the number of games is also compared
// with the count of scores.
struct Player {
  const char* accuracy;
  int games;
};

// Three copies of different skill, so that their bests differ and come at different times.
const Player PLAYERS[] = {{"0.9", 12}, {"0.7", 20}, {"0.5", 20}};
constexpr int ROUNDS = 3;

TEST(CopiesOnOneStoreTest, TheStoredBestIsTheBestGameOfAnyCopy) {
  const fs::path dir =
      fs::path(::testing::TempDir()) / ("mathdrift-copies-" + std::to_string(getpid()));
  for (int round = 0; round < ROUNDS; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string prefs = (dir / "prefs.sqlite3").string();
    std::vector<pid_t> copies;
    for (std::size_t i = 0; i < std::size(PLAYERS); ++i) {
      const std::string n = std::to_string(i);
      // Seeds differ across copies and rounds: copy 1 of round 2 gets 100 * 2 + 1 + 1 = 202. All
      // copies are started before the first wait, so that their games overlap.
      copies.push_back(Spawn({MATHDRIFT_EXE, "--headless", "--bot", PLAYERS[i].accuracy, "--games",
                              std::to_string(PLAYERS[i].games), "--seed",
                              std::to_string(100 * round + static_cast<int>(i) + 1), "--prefs",
                              prefs, "--events", (dir / ("events-" + n)).string()},
                             dir / ("errors-" + n)));
      ASSERT_GT(copies.back(), 0);
    }
    int best = 0;
    for (std::size_t i = 0; i < copies.size(); ++i) {
      int status = 0;
      waitpid(copies[i], &status, 0);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "copy " << i;
      const std::vector<int> scores = FinalScores(dir / ("events-" + std::to_string(i)));
      EXPECT_EQ(scores.size(), static_cast<std::size_t>(PLAYERS[i].games)) << "copy " << i;
      // max_element of an empty list gives its end, which must not be dereferenced.
      if (!scores.empty()) best = std::max(best, *std::max_element(scores.begin(), scores.end()));
      std::ifstream errors(dir / ("errors-" + std::to_string(i)));
      for (std::string line; std::getline(errors, line);) {
        EXPECT_EQ(line.find("preference"), std::string::npos) << "copy " << i << ": " << line;
      }
    }
    // With a best of 0 the last comparison would also hold for the 0 handed to GetInt, and would
    // prove nothing.
    ASSERT_GT(best, 0);
    std::string warning;
    // Opened after every copy has been waited for, so no game can still change the score.
    auto store = engine::SqlitePreferences::Open(prefs, &warning);
    EXPECT_EQ(warning, "");
    EXPECT_EQ(store->GetInt("maxScore", 0), best);
  }
  fs::remove_all(dir);
}

}  // namespace
