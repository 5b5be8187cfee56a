#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "EngineTestScene.h"

namespace {

using enginetest::Recorder;
using enginetest::Rig;

constexpr double FRAME_SECONDS = 1.0 / 60.0;

// How a loop is told to end, and where it should have ended. Frame numbers count from 0.
struct LoopCase {
  const char* name;
  std::uint64_t endFrame;
  int refuseBeforeFrame;  ///< beforeFrame says no before this frame; -1 never.
  int refuseAfterFrame;   ///< afterFrame says no after this frame; -1 never.
  int quitInFrame;        ///< A script asks to quit during this frame; -1 never.
  std::uint64_t framesRun;
  /// Frames the backend was waited for: one after every frame but one that ended the loop.
  int waits;
};

class FrameLoopTest : public ::testing::TestWithParam<LoopCase> {
 protected:
  void SetUp() override {
    const int quitInFrame = GetParam().quitInFrame;
    rig.Host().GetScenes().RegisterScene("Loop", [this, quitInFrame](host::Host& h) {
      auto script = std::make_unique<Recorder>(record, "script");
      script->frameAction = [quitInFrame](Recorder& self) {
        host::Host& host = self.GetHost();
        if (static_cast<int>(host.GetTime().FrameCount()) == quitInFrame) host.GetApp().Quit();
      };
      h.GetWorld().CreateObject("Script").AddScript(std::move(script));
    });
    rig.engine->StartScene("Loop");
  }

  engine::FrameLoopDef Loop() {
    const LoopCase& c = GetParam();
    engine::FrameLoopDef loop;
    loop.endFrame = c.endFrame;
    loop.beforeFrame = [this, c] {
      before.push_back(rig.engine->FramesRun());
      return static_cast<int>(rig.engine->FramesRun()) != c.refuseBeforeFrame;
    };
    loop.afterFrame = [this, c] {
      after.push_back(rig.engine->FramesRun());
      return static_cast<int>(rig.engine->FramesRun()) - 1 != c.refuseAfterFrame;
    };
    return loop;
  }

  Rig rig;
  std::vector<std::string> record;
  std::vector<std::uint64_t> before;
  std::vector<std::uint64_t> after;
};

TEST_P(FrameLoopTest, RunLoopEndsWhereItIsToldAndWaitsBetweenFrames) {
  const LoopCase& c = GetParam();
  const double start = rig.backend->NowSeconds();
  rig.engine->RunLoop(Loop());
  EXPECT_EQ(rig.engine->FramesRun(), c.framesRun);
  // afterFrame hears every frame, beforeFrame is asked before each (and once more when it
  // ends the loop).
  std::vector<std::uint64_t> ran;
  for (std::uint64_t f = 1; f <= c.framesRun; ++f) ran.push_back(f);
  EXPECT_EQ(after, ran);
  EXPECT_GE(before.size(), c.framesRun);
  EXPECT_NEAR(rig.backend->NowSeconds() - start, c.waits * FRAME_SECONDS, 1e-6);
}

TEST_P(FrameLoopTest, StepFrameRunsTheSameFramesWithoutWaiting) {
  const LoopCase& c = GetParam();
  const double start = rig.backend->NowSeconds();
  const engine::FrameLoopDef loop = Loop();
  int turns = 0;
  while (rig.engine->StepFrame(loop)) ++turns;
  EXPECT_EQ(rig.engine->FramesRun(), c.framesRun);
  // A turn that ran its frame and then ended the loop does not count as one that went on.
  EXPECT_EQ(turns, c.waits);
  EXPECT_EQ(rig.backend->NowSeconds(), start);
}

INSTANTIATE_TEST_SUITE_P(Ends, FrameLoopTest,
                         ::testing::Values(LoopCase{"frame_limit", 5, -1, -1, -1, 5, 5},
                                           LoopCase{"before_frame_says_no", 0, 3, -1, -1, 3, 3},
                                           LoopCase{"after_frame_says_no", 0, -1, 2, -1, 3, 2},
                                           LoopCase{"quit_asked_in_a_frame", 0, -1, -1, 4, 5, 5},
                                           LoopCase{"the_earliest_end_wins", 4, 6, 7, 9, 4, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FrameLoopRunFramesTest, RunsTheCountFromWhereTheRunIsAndNoneForZero) {
  Rig rig;
  rig.engine->RunFrames(3);
  rig.engine->RunFrames(0);
  EXPECT_EQ(rig.engine->FramesRun(), 3u);
  rig.engine->RunFrames(2);
  EXPECT_EQ(rig.engine->FramesRun(), 5u);
  EXPECT_NEAR(rig.backend->NowSeconds() - 1.0, 5 * FRAME_SECONDS, 1e-6);
}

TEST(FrameLoopSlowFramesTest, ASlowFrameIsPlacedInTheSceneAndFrameItBeganWith) {
  // Every read of the virtual clock moves it on by 10 us: 2,000 reads hold a frame up 20 ms.
  Rig rig;
  std::vector<std::string> record;
  std::map<std::string, std::uint64_t> framesIn;
  auto stallIn = [&](const char* scene, std::uint64_t stalledFrame, const char* next) {
    rig.Host().GetScenes().RegisterScene(scene, [&, scene, stalledFrame, next](host::Host& h) {
      auto script = std::make_unique<Recorder>(record, scene);
      script->frameAction = [&, stalledFrame, next](Recorder& self) {
        host::Host& host = self.GetHost();
        if (++framesIn[self.GetGameObject().Name()] == stalledFrame) {
          for (int i = 0; i < 2'000; ++i) host.GetClock().TickCount();
        }
        if (next != nullptr && framesIn[self.GetGameObject().Name()] == 4) {
          host.GetScenes().LoadScene(next);
        }
      };
      h.GetWorld().CreateObject(scene).AddScript(std::move(script));
    });
  };
  stallIn("Menu", 2, "Game");
  stallIn("Game", 1, nullptr);
  rig.engine->StartScene("Menu");
  rig.engine->RunLoop([] {
    engine::FrameLoopDef loop;
    loop.endFrame = 8;
    return loop;
  }());
  const std::vector<engine::SlowFrames::Frame>& slow = rig.engine->Slow().Longest();
  ASSERT_EQ(slow.size(), 2u);
  EXPECT_EQ(slow[0].scene, "Menu");
  EXPECT_EQ(slow[0].sceneFrame, 2u);
  EXPECT_FALSE(slow[0].sceneEnded);
  EXPECT_NEAR(slow[0].ms, 1000.0 * FRAME_SECONDS + 20.0, 0.5);
  EXPECT_EQ(slow[1].scene, "Game");
  EXPECT_EQ(slow[1].sceneFrame, 1u) << "the frame a scene is first drawn in is its first";
}

}  // namespace
