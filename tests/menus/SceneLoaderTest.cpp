/*
 * Checks the way into a game through the loading screen, first for the task alone and then for
 * whole scenes in the harness. LoadNewGameTask is resumed by hand against a scene manager that
 * merely records requests: true means that it is still waiting, false that it has ended. The later
 * tests let SceneLoader run inside real frames and read the scene events, the label layout and the
 * score text.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "menus/LoadNewGameTask.h"
#include "menus/SceneLoader.h"
#include "support/GameHarness.h"

namespace {

// Records what the task asks of the scenes; every asynchronous load is done when `done` says.
class RecordingScenes final : public host::SceneManager {
 public:
  struct Handle final : host::LoadHandle {
    bool done = false;
    bool IsDone() const override { return done; }
  };

  // With false, a load stays pending until a test sets `done` on its handle.
  explicit RecordingScenes(bool loadsDoneAtOnce) : loadsDoneAtOnce(loadsDoneAtOnce) {}

  void RegisterScene(std::string_view, host::SceneBuilder) override {}
  // The prefixes "now:" and "async:" keep the two ways of loading apart in one ordered list.
  void LoadScene(std::string_view name) override { calls.push_back("now:" + std::string(name)); }
  std::shared_ptr<const host::LoadHandle> LoadSceneAsync(std::string_view name) override {
    calls.push_back("async:" + std::string(name));
    auto handle = std::make_shared<Handle>();
    handle->done = loadsDoneAtOnce;
    // The handle is shared with the caller, who sees it as const; keeping it here lets a test
    // finish the load later.
    handles.push_back(handle);
    return handle;
  }
  const std::string& ActiveSceneName() const override { return active; }

  bool loadsDoneAtOnce;
  std::vector<std::string> calls;
  std::vector<std::shared_ptr<Handle>> handles;
  // Loads are only recorded, so this name does not change with them.
  std::string active = "MainMenu";
};

struct TaskCase {
  bool loadingImmediately;
  std::vector<std::string> expectedCalls;
};

class LoadNewGameTaskTest : public testing::TestWithParam<TaskCase> {};

TEST_P(LoadNewGameTaskTest, LoadsTheLoadingScreenThenTheGameAndWaitsForTheGame) {
  RecordingScenes scenes(false);
  game::LoadNewGameTask task(scenes, GetParam().loadingImmediately);

  // Both loads are requested in this first stretch, before the task waits at all.
  EXPECT_TRUE(task.Resume());
  EXPECT_EQ(scenes.calls, GetParam().expectedCalls);
  EXPECT_TRUE(task.Resume());
  // The game is requested last, so the last handle is its own. When the loading screen is loaded
  // asynchronously too, its handle stays unfinished, and the task must end without waiting for it.
  scenes.handles.back()->done = true;
  EXPECT_FALSE(task.Resume());
  EXPECT_EQ(scenes.calls, GetParam().expectedCalls) << "later stretches start no further loads";
}

TEST_P(LoadNewGameTaskTest, EndsAtOnceWhenTheGameIsAlreadyLoaded) {
  RecordingScenes scenes(true);
  game::LoadNewGameTask task(scenes, GetParam().loadingImmediately);

  EXPECT_FALSE(task.Resume());
  EXPECT_EQ(scenes.calls, GetParam().expectedCalls);
}

INSTANTIATE_TEST_SUITE_P(BothWaysOfLoadingTheLoadingScreen, LoadNewGameTaskTest,
                         testing::Values(TaskCase{true, {"now:Loading", "async:Game"}},
                                         TaskCase{false, {"async:Loading", "async:Game"}}));

// Keeps order and repeats, so a scene loaded twice appears twice.
std::vector<std::string> SceneNames(const harness::GameHarness& harness) {
  std::vector<std::string> names;
  for (const std::string& line : harness.Events("scene")) {
    names.push_back(harness::JsonValue(line, "name"));
  }
  return names;
}

TEST(SceneLoaderTest, InAnyOtherSceneItsFirstFrameTakesThePlayerThroughLoadingIntoTheGame) {
  harness::GameHarness harness;
  harness.Host().GetScenes().RegisterScene("Test.Starter", [](host::Host& h) {
    auto loader = std::make_unique<game::SceneLoader>();
    // This scene has no label of its own, so one is made and assigned before the loader is moved
    // into the object.
    loader->loadingText =
        &h.GetUi().CreateLabel({"loadingText", {}, {200.0f, 40.0f}}, "Loading...", 20.0f);
    h.GetWorld().CreateObject("Starter").AddScript(std::move(loader));
  });
  harness.StartLikeMainMenu("Test.Starter");
  harness.ClearEvents();

  harness.RunFrames(1);
  EXPECT_EQ(harness.SceneName(), "Loading") << "the loading screen replaces the scene at once";
  ASSERT_TRUE(harness.RunUntilScene("Game"));
  // Runs well past the arrival, so that a second load started late would show in the names.
  harness.RunFrames(120);

  EXPECT_EQ(SceneNames(harness), (std::vector<std::string>{"Loading", "Game"}));
}

TEST(SceneLoaderTest, OnTheLoadingScreenItNeverStartsThatScreenOver) {
  harness::GameHarness harness;
  harness.StartScene("MainMenu");
  // With the instructions off, the tap on play leads to the loading screen directly.
  harness.Host().GetPrefs().SetInt("showInstructions", 0);
  harness.RunFrames(1);
  harness.ClearEvents();

  harness.TapWorld(harness.Host().GetWorld().Find("Circle")->GetTransform().GetPosition());
  ASSERT_TRUE(harness.RunUntilScene("Loading"));
  auto* loader = harness.Host().GetWorld().Find("SceneLoader")->GetScript<game::SceneLoader>();
  ASSERT_NE(loader, nullptr);
  harness.RunFrames(2);
  // The load under way was begun from the menu. The script on this screen must not start one of
  // its own, which would show as a second "Loading" below.
  EXPECT_FALSE(loader->isLoadingStarted);
  ASSERT_TRUE(harness.RunUntilScene("Game"));
  harness.RunFrames(120);

  EXPECT_EQ(SceneNames(harness), (std::vector<std::string>{"Loading", "Game"}));
}

TEST(SceneLoaderTest, CentresItsLabelAtATenthOfTheScreenWidth) {
  harness::GameHarness harness;
  harness.StartLikeMainMenu("Loading");
  harness.RunFrames(1);

  // The cast gives null both for a missing widget and for one of another type.
  auto* label = dynamic_cast<host::Label*>(harness.Engine().GetUi().Find("loadingText"));
  ASSERT_NE(label, nullptr);
  // On a screen of 540 by 960 the centre is 270, 480 and a tenth of the width is 54.
  EXPECT_FLOAT_EQ(label->GetPosition().x, 270.0f);
  EXPECT_FLOAT_EQ(label->GetPosition().y, 480.0f);
  EXPECT_FLOAT_EQ(label->GetFontSize(), 54.0f);
}

struct StartingScoreCase {
  const char* description;
  bool scoreStored;
  // Ignored when `scoreStored` is false, as the key is then left absent.
  int score;
  const char* expected;
};

class StartingScoreTest : public testing::TestWithParam<StartingScoreCase> {};

TEST_P(StartingScoreTest, TheLoadingScreenShowsTheScoreWrittenWhenAGameBegins) {
  harness::GameHarness harness;
  if (GetParam().scoreStored) harness.Host().GetPrefs().SetInt("Score", GetParam().score);
  // Set in both cases as a decoy: a label that read this key would show 37 instead of 0 or 5.
  harness.Host().GetPrefs().SetInt("currScore", 37);
  harness.StartLikeMainMenu("Loading");
  harness.RunFrames(1);

  auto* label = dynamic_cast<host::Label*>(harness.Engine().GetUi().Find("score"));
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->GetText(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(StoredOrNot, StartingScoreTest,
                         testing::Values(StartingScoreCase{"absent", false, 0, "Your score: 0"},
                                         StartingScoreCase{"stored", true, 5, "Your score: 5"}),
                         [](const auto& info) { return std::string(info.param.description); });

}  // namespace
