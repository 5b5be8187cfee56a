// Pictures defined by their size are drawn only when first needed: a renderer sees each one
// uploaded exactly once, before the first draw that uses it, and a run that draws nothing
// never makes one.
#include "engine/SpriteStore.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "backends/headless/HeadlessBackend.h"
#include "engine/Engine.h"

namespace {

// Writes "upload NAME" and "draw NAME" in the order the calls come.
class CallRecorder final : public engine::Renderer {
 public:
  // Logs the upload in the same list as the draws, so a test can check that a picture arrives
  // before its first use. The byte count goes into a separate list, which shows that the pixels
  // really came with it.
  void UploadSprite(const host::Sprite& sprite, const host::SpriteImage& image) override {
    calls.push_back("upload " + sprite.Name());
    uploadedBytes.push_back(image.rgba.size());
  }
  void BeginFrame(host::Color) override {}
  void DrawTriangles(const host::Sprite* sprite, const std::vector<engine::Vertex>&) override {
    // A draw without a sprite has no name to log, so it leaves no trace in the list.
    if (sprite != nullptr) calls.push_back("draw " + sprite->Name());
  }
  void DrawSprite(const host::Sprite* sprite, const host::Rect&, float, host::Color) override {
    if (sprite != nullptr) calls.push_back("draw " + sprite->Name());
  }
  void DrawText(const std::string&, float, float, int, host::Color) override {}
  void EndFrame() override {}
  bool SaveScreenshot(const std::string&, std::string&) override { return false; }

  std::vector<std::string> calls;
  std::vector<std::size_t> uploadedBytes;
};

// A definition whose drawing is counted in `drawn` under its name.
host::SpriteDef Counted(const std::string& name, int width, int height,
                        std::vector<std::string>& drawn) {
  // The drawing copies its name and size but holds the drawn list by reference, so that list must
  // still exist whenever the drawing runs. Running it appends the name, which makes every run
  // countable, repeats included.
  return {name, width, height, 2.0f, [name, width, height, &drawn] {
            drawn.push_back(name);
            host::SpriteImage image;
            image.name = name;
            image.width = width;
            image.height = height;
            // Four bytes a pixel: a 4 by 4 picture fills 64 bytes. The cast comes first so that
            // the whole product is worked out as std::size_t.
            image.rgba.assign(static_cast<std::size_t>(width) * height * 4, 255);
            image.worldWidth = 2.0f;
            return image;
          }};
}

TEST(SpriteStore, ADefinedSpriteHasItsSizeAtOnceAndIsNeverDrawnWithoutARenderer) {
  engine::SpriteStore store;
  std::vector<std::string> drawn;
  const host::Sprite* sprite = store.Define(Counted("Wide", 40, 10, drawn));

  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(store.Find("Wide"), sprite);
  EXPECT_FLOAT_EQ(sprite->WorldSize().x, 2.0f);
  // The height follows from the defined size without running the drawing: 2.0 wide for 40 pixels
  // makes 10 pixels 0.5 high.
  EXPECT_FLOAT_EQ(sprite->WorldSize().y, 0.5f);
  EXPECT_EQ(store.Drawing(), nullptr);
  // With no renderer set, neither call may run the drawing. PrepareNext returns false even though
  // one definition waits, and the waiting count stays at 1.
  store.Prepare(sprite);
  EXPECT_FALSE(store.PrepareNext());
  EXPECT_TRUE(drawn.empty());
  EXPECT_EQ(store.WaitingCount(), 1u);
}

TEST(SpriteStore, TheFirstDrawUploadsThePictureJustBeforeItOnce) {
  engine::SpriteStore store;
  CallRecorder recorder;
  store.SetRenderer(&recorder);
  std::vector<std::string> drawn;
  const host::Sprite* a = store.Define(Counted("A", 4, 4, drawn));
  const host::Sprite* b = store.Define(Counted("B", 4, 4, drawn));
  EXPECT_TRUE(recorder.calls.empty()) << "defining draws nothing";

  // Draws have to go through what Drawing() returns, as that is where the uploads are slipped in.
  // Calling the recorder directly would log a draw with no upload before it.
  engine::Renderer& drawing = *store.Drawing();
  drawing.DrawSprite(b, {}, 0, {});
  drawing.DrawSprite(b, {}, 0, {});
  drawing.DrawTriangles(a, {});
  // A null sprite must neither cause an upload nor stop the call.
  drawing.DrawTriangles(nullptr, {});

  const std::vector<std::string> expected{"upload B", "draw B", "draw B", "upload A", "draw A"};
  EXPECT_EQ(recorder.calls, expected);
  // The order is that of first use, B then A, although A was defined first.
  EXPECT_EQ(drawn, (std::vector<std::string>{"B", "A"}));
  EXPECT_EQ(recorder.uploadedBytes, (std::vector<std::size_t>{64, 64}));
  EXPECT_EQ(store.WaitingCount(), 0u);
}

TEST(SpriteStore, AheadOfTimeThePicturesAreDrawnInTheOrderDefined) {
  engine::SpriteStore store;
  CallRecorder recorder;
  store.SetRenderer(&recorder);
  std::vector<std::string> drawn;
  store.Define(Counted("First", 2, 2, drawn));
  const host::Sprite* second = store.Define(Counted("Second", 2, 2, drawn));
  store.Define(Counted("Third", 2, 2, drawn));
  // Taking the second picture out of turn checks that PrepareNext skips what is already made: it
  // goes on with First, then Third, and then returns false.
  store.Prepare(second);

  EXPECT_TRUE(store.PrepareNext());
  EXPECT_TRUE(store.PrepareNext());
  EXPECT_FALSE(store.PrepareNext());
  EXPECT_EQ(drawn, (std::vector<std::string>{"Second", "First", "Third"}));
  EXPECT_EQ(recorder.calls,
            (std::vector<std::string>{"upload Second", "upload First", "upload Third"}));
}

TEST(SpriteStore, ANameRegisteredAgainKeepsItsSpriteAndOnlyTheLastPicture) {
  engine::SpriteStore store;
  CallRecorder recorder;
  store.SetRenderer(&recorder);
  std::vector<std::string> drawn;
  const host::Sprite* first = store.Define(Counted("Pic", 2, 2, drawn));
  // The new shape tells the two definitions apart: 8 by 2 at a width of 2.0 is 0.5 high, where the
  // first, 2 by 2, would be 2.0.
  host::SpriteDef replacement = Counted("Pic", 8, 2, drawn);
  // The capture copies the old drawing before the assignment replaces it, so the wrapper calls the
  // counted drawing and not itself. One run therefore logs "replacement" and then "Pic".
  replacement.draw = [inner = replacement.draw, &drawn] {
    drawn.push_back("replacement");
    return inner();
  };
  const host::Sprite* second = store.Define(replacement);
  EXPECT_EQ(first, second) << "drawers hold the pointer";
  EXPECT_FLOAT_EQ(second->WorldSize().y, 0.5f);

  store.Drawing()->DrawSprite(second, {}, 0, {});
  // A single "Pic", after "replacement", shows that the first definition's drawing never ran.
  EXPECT_EQ(drawn, (std::vector<std::string>{"replacement", "Pic"}));

  // Pixels given outright replace a picture still waiting to be drawn.
  store.Define(Counted("Other", 2, 2, drawn));
  host::SpriteImage given;
  given.name = "Other";
  given.width = 1;
  given.height = 1;
  given.rgba = {1, 2, 3, 4};
  store.Register(given);
  store.Drawing()->DrawSprite(store.Find("Other"), {}, 0, {});
  EXPECT_EQ(drawn.size(), 2u) << "the defined drawing of Other must not run";
  EXPECT_EQ(recorder.calls,
            (std::vector<std::string>{"upload Pic", "draw Pic", "upload Other", "draw Other"}));
}

// Headless in everything but its renderer, which records.
class RecordingBackend final : public engine::Backend {
 public:
  RecordingBackend() {
    std::string error;
    backends::HeadlessBackend::Options options;
    options.fontPath = MATHDRIFT_FONT;
    headless_ = backends::HeadlessBackend::Create(options, error);
    // A constructor has no result to return, so a failed Create becomes an exception carrying its
    // error text.
    if (!headless_) throw std::runtime_error(error);
  }
  engine::InputBatch PollInput(std::uint64_t frame) override { return headless_->PollInput(frame); }
  void QueuePointer(const engine::PointerEvent& event) override { headless_->QueuePointer(event); }
  double NowSeconds() override { return headless_->NowSeconds(); }
  std::uint32_t TickCount() override { return headless_->TickCount(); }
  void WaitForNextFrame(int fps) override { headless_->WaitForNextFrame(fps); }
  host::Vec2 ScreenSize() const override { return headless_->ScreenSize(); }
  void AllowScreenSleep(bool allowed) override { headless_->AllowScreenSleep(allowed); }
  // Handing out a renderer is what makes the engine draw here; the pointer is to a member and
  // lasts as long as this backend.
  engine::Renderer* GetRenderer() override { return &recorder; }
  engine::TextMeasure& GetTextMeasure() override { return headless_->GetTextMeasure(); }
  engine::AudioDevice& GetAudio() override { return headless_->GetAudio(); }

  CallRecorder recorder;

 private:
  std::unique_ptr<backends::HeadlessBackend> headless_;
};

class EngineSprites : public ::testing::Test {
 protected:
  // Defines four pictures of which the scene shows two. "Unused" sits between those two, so making
  // pictures in the order defined would give a different list from making them as they are shown.
  // No frame runs here; each test calls Frames itself.
  void Start(engine::EngineConfig config) {
    engine_ = std::make_unique<engine::Engine>(backend_, config);
    host::Host& host = *engine_;
    host.GetSprites().Define(Counted("OnObject", 4, 4, drawn_));
    host.GetSprites().Define(Counted("Unused", 4, 4, drawn_));
    host.GetSprites().Define(Counted("OnWidget", 4, 4, drawn_));
    host.GetSprites().Define(Counted("Later", 4, 4, drawn_));
    host.GetScenes().RegisterScene("Scene", [](host::Host& h) {
      h.GetWorld().CreateObject("Thing").AddSpriteDrawer(h.GetSprites().Find("OnObject"));
      h.GetUi().CreateImage({"image", {100, 100}, {50, 50}}, h.GetSprites().Find("OnWidget"));
    });
    engine_->StartScene("Scene");
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine_->RunFrame();
  }

  // Declared before the engine, so it is destroyed after the engine that was built on it.
  RecordingBackend backend_;
  std::unique_ptr<engine::Engine> engine_;
  std::vector<std::string> drawn_;
};

TEST_F(EngineSprites, AFrameDrawsOnlyThePicturesItShows) {
  Start({});
  Frames(3);
  EXPECT_EQ(drawn_, (std::vector<std::string>{"OnObject", "OnWidget"}));
  const std::vector<std::string>& calls = backend_.recorder.calls;
  // Stops the test here if there are fewer than four calls, since the range below would run past
  // the end. Only the first four are compared, because the later frames go on adding draws.
  ASSERT_GE(calls.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + 4),
            (std::vector<std::string>{"upload OnObject", "draw OnObject", "upload OnWidget",
                                      "draw OnWidget"}));
}

TEST_F(EngineSprites, DrawingAheadMakesTheRestOneAtATime) {
  Start({});
  Frames(1);
  // The first frame has made the two pictures on show, so each call makes one of the rest in the
  // order defined, Unused and then Later. False then means that none is left.
  EXPECT_TRUE(engine_->DrawAhead());
  EXPECT_EQ(drawn_, (std::vector<std::string>{"OnObject", "OnWidget", "Unused"}));
  EXPECT_TRUE(engine_->DrawAhead());
  EXPECT_EQ(drawn_, (std::vector<std::string>{"OnObject", "OnWidget", "Unused", "Later"}));
  EXPECT_FALSE(engine_->DrawAhead());
  Frames(5);
  // Five more frames draw the shown pictures again without making any a second time.
  EXPECT_EQ(drawn_.size(), 4u);
}

TEST_F(EngineSprites, ARunThatDrawsNothingMakesNoPicture) {
  Start({});
  // This has to come before the first frame, which would otherwise make the two pictures the scene
  // shows.
  engine_->SetDrawing(false);
  Frames(5);
  // False here does not mean that all are made: the four definitions are still undrawn, and with
  // drawing off none may be made ahead either.
  EXPECT_FALSE(engine_->DrawAhead());
  EXPECT_TRUE(drawn_.empty());
  EXPECT_TRUE(backend_.recorder.calls.empty());
}

}  // namespace
