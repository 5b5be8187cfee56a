/*
 * Exercises the headless backend, whose time is virtual: it moves only when a frame is waited for
 * or the tick is read, so exact times can be expected without sleeping. The fixture builds a fresh
 * backend at tick 1000 for each test. Further tests cover scripted and queued input by frame
 * number, sound timed by the same clock, the optional renderer, text measuring and the errors
 * Create reports.
 */
#include "backends/headless/HeadlessBackend.h"

#include <gtest/gtest.h>

namespace backends {
namespace {

using Kind = engine::PointerEvent::Kind;

class HeadlessBackendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    HeadlessBackend::Options options;
    options.startTickMs = 1000;
    options.fontPath = MATHDRIFT_FONT;
    std::string error;
    backend_ = HeadlessBackend::Create(options, error);
    // A fatal failure here keeps the test body from running, so the tests can use backend_ without
    // checking it.
    ASSERT_NE(backend_, nullptr) << error;
  }

  std::unique_ptr<HeadlessBackend> backend_;
};

TEST_F(HeadlessBackendTest, StartsAtTheGivenTick) {
  // The seconds are compared before the tick is read, since each TickCount call moves the clock
  // on.
  EXPECT_DOUBLE_EQ(backend_->NowSeconds(), 1.0);
  EXPECT_EQ(backend_->TickCount(), 1000u);
  EXPECT_EQ(backend_->ScreenSize(), (host::Vec2{540, 960}));
}

struct FrameCase {
  int fps;
  int frames;
  double expectedSeconds;
  std::uint32_t expectedTick;
};

// WithParamInterface adds only the parameter; TestWithParam would bring in a second testing::Test
// base beside the fixture's.
class FrameAdvanceTest : public HeadlessBackendTest,
                         public ::testing::WithParamInterface<FrameCase> {};

TEST_P(FrameAdvanceTest, EachFrameAdvancesOneOverFps) {
  const FrameCase& c = GetParam();
  for (int i = 0; i < c.frames; ++i) backend_->WaitForNextFrame(c.fps);
  // This has to come before TickCount, whose 10 microseconds would exceed the tolerance of 1e-9.
  EXPECT_NEAR(backend_->NowSeconds(), c.expectedSeconds, 1e-9);
  EXPECT_EQ(backend_->TickCount(), c.expectedTick);
}

// Ticks are whole milliseconds rounded down: one frame at 60 gives 1016.67, hence 1016. The
// whole-second cases would show a tick short, such as 1999, if rounding errors built up over the
// frames.
INSTANTIATE_TEST_SUITE_P(Rates, FrameAdvanceTest,
                         ::testing::Values(FrameCase{60, 1, 1.0 + 1.0 / 60, 1016},
                                           FrameCase{60, 60, 2.0, 2000},
                                           FrameCase{60, 6000, 101.0, 101000},
                                           FrameCase{30, 3, 1.1, 1100}, FrameCase{7, 7, 2.0, 2000},
                                           // No rate given: the backend's own 60.
                                           FrameCase{0, 30, 1.5, 1500}));

TEST_F(HeadlessBackendTest, EveryTickReadAdvancesTenMicroseconds) {
  for (int i = 0; i < 50; ++i) backend_->TickCount();
  EXPECT_NEAR(backend_->NowSeconds(), 1.0 + 50 * 10e-6, 1e-12);
  EXPECT_EQ(backend_->TickCount(), 1000u) << "0.5 ms of reads do not change the tick";
}

// Code that spins until the tick changes would hang on a clock moved by frames alone; advancing on
// reads lets it finish.
TEST_F(HeadlessBackendTest, LoopWaitingForTheTickToChangeEnds) {
  const std::uint32_t first = backend_->TickCount();
  int reads = 0;
  std::uint32_t tick = first;
  // The cap on reads turns a clock that stands still into a failure rather than an endless loop.
  while (tick == first && reads < 1000) {
    tick = backend_->TickCount();
    ++reads;
  }
  EXPECT_EQ(tick, first + 1);
  // A read returns the tick first and advances afterwards: the first read sees 1.00000 s, and the
  // hundredth in the loop sees 1.00100 s, which is tick 1001.
  EXPECT_EQ(reads, 100);
}

TEST_F(HeadlessBackendTest, TickReadsShiftLaterFrames) {
  for (int i = 0; i < 100; ++i) backend_->TickCount();
  backend_->WaitForNextFrame(60);
  // The 100 reads add 1 ms, and the frame's step is added on top of that, not snapped to a grid of
  // frames.
  EXPECT_NEAR(backend_->NowSeconds(), 1.001 + 1.0 / 60, 1e-9);
}

TEST_F(HeadlessBackendTest, PollInputHandsOutThatFramesEvents) {
  backend_->Input().Add(2, engine::PointerEvent{Kind::Down, {270, 480}});
  backend_->Input().Add(3, engine::PointerEvent{Kind::Up, {270, 480}});
  EXPECT_TRUE(backend_->PollInput(1).pointer.empty());
  const engine::InputBatch frame2 = backend_->PollInput(2);
  ASSERT_EQ(frame2.pointer.size(), 1u);
  EXPECT_EQ(frame2.pointer[0].kind, Kind::Down);
  EXPECT_FALSE(frame2.quitRequested);
  EXPECT_EQ(backend_->PollInput(3).pointer.size(), 1u);
}

TEST_F(HeadlessBackendTest, QueuedPointersFollowTheScriptOnTheNextPoll) {
  backend_->Input().Add(4, engine::PointerEvent{Kind::Down, {1, 1}});
  // Queued without a frame number, so it goes out with whichever poll comes next, after that
  // frame's scripted events.
  backend_->QueuePointer(engine::PointerEvent{Kind::Move, {2, 2}});
  const engine::InputBatch frame4 = backend_->PollInput(4);
  ASSERT_EQ(frame4.pointer.size(), 2u);
  EXPECT_EQ(frame4.pointer[0].kind, Kind::Down);
  EXPECT_EQ(frame4.pointer[1].kind, Kind::Move);
  EXPECT_EQ(frame4.pointer[1].position, (host::Vec2{2, 2}));
  EXPECT_TRUE(backend_->PollInput(5).pointer.empty()) << "queued events arrive once";
}

TEST_F(HeadlessBackendTest, DrawsNothingUnlessAskedForScreenshots) {
  EXPECT_EQ(backend_->GetRenderer(), nullptr);
  HeadlessBackend::Options options;
  options.renderForScreenshots = true;
  options.fontPath = MATHDRIFT_FONT;
  std::string error;
  auto drawing = HeadlessBackend::Create(options, error);
  ASSERT_NE(drawing, nullptr) << error;
  EXPECT_NE(drawing->GetRenderer(), nullptr);
}

TEST_F(HeadlessBackendTest, AudioRunsOnTheVirtualClock) {
  host::SoundClip clip;
  clip.name = "tick";
  clip.sampleRate = 1000;
  clip.samples.assign(100, 0);  // 0.1 s
  engine::AudioDevice& audio = backend_->GetAudio();
  audio.RegisterClip(clip);
  audio.Play(1, "tick", 1.0f, false);
  // Five frames make 83 ms, inside the 100 ms clip; two more make 117 ms, past its end.
  for (int i = 0; i < 5; ++i) backend_->WaitForNextFrame(60);
  EXPECT_TRUE(audio.IsSounding(1));
  for (int i = 0; i < 2; ++i) backend_->WaitForNextFrame(60);
  EXPECT_FALSE(audio.IsSounding(1));
}

TEST_F(HeadlessBackendTest, MeasuresWithTheRealFont) {
  const host::Vec2 size = backend_->GetTextMeasure().Measure("12", 40);
  EXPECT_GT(size.x, 0.0f);
  EXPECT_GT(size.y, 0.0f);
}

TEST(HeadlessBackendCreateTest, RejectsWhatItCannotRun) {
  struct Case {
    int width;
    int height;
    std::string fontPath;
    std::string expectedError;
  };
  // The size cases leave the font empty too, so they also show that the size is checked before the
  // font.
  const Case cases[] = {
      {0, 960, "", "bad screen size 0x960"},
      {540, -1, "", "bad screen size 540x-1"},
      {540, 960, "/nonexistent/Font.ttf", "cannot open font /nonexistent/Font.ttf"},
      {540, 960, "", "no font file given"},
  };
  for (const Case& c : cases) {
    HeadlessBackend::Options options;
    options.width = c.width;
    options.height = c.height;
    options.fontPath = c.fontPath;
    std::string error;
    EXPECT_EQ(HeadlessBackend::Create(options, error), nullptr);
    // rfind from position 0 tests for a prefix, so a message may go on with further detail.
    EXPECT_EQ(error.rfind(c.expectedError, 0), 0u) << error;
  }
}

}  // namespace
}  // namespace backends
