/*
 * Drives the engine's services through a headless rig and checks what game code would see of them:
 * camera conversions, physics contacts and ray casts, presses, sound voices, widgets, the event
 * log and the preference store. Two fixtures each register a scene whose builder creates the
 * objects or widgets, and start it before the test body runs. Input is queued for the next frame
 * to be run, so a test queues an event, runs a frame and looks at the outcome. Scripts note their
 * callbacks in a shared record and widget listeners fill counters and lists, which the tests
 * compare with what they expect.
 */
#include <gtest/gtest.h>

#include "EngineTestScene.h"
#include "engine/OrthoCamera.h"

namespace {

using enginetest::Count;
using enginetest::Recorder;
using enginetest::Rig;

TEST(CameraTest, ConvertsBothWaysOnAPortraitScreen) {
  // The half-height of 2.5 makes the view 5 units high, and 540/960 of that is 2.8125 wide. The
  // side edges therefore lie at x = ±1.40625, which is where the expected values below come from.
  const engine::OrthoCamera camera(540, 960, 2.5f);
  struct Case {
    host::Vec3 screen;
    host::Vec3 world;
  };
  // The z of a screen point is its distance in front of the camera, which sits at world z = -10:
  // depth 0 gives -10, depth 1 gives -9 and depth 10 gives 0.
  const Case cases[] = {
      {{270, 480, 0}, {0, 0, -10}},         // the centre of the screen is the world origin
      {{0, 0, 10}, {-1.40625f, -2.5f, 0}},  // lower-left corner, at the depth of the world plane
      {{540, 960, 1}, {1.40625f, 2.5f, -9}},
  };
  for (const Case& c : cases) {
    const host::Vec3 w = camera.ScreenToWorld(c.screen);
    EXPECT_NEAR(w.x, c.world.x, 1e-5);
    EXPECT_NEAR(w.y, c.world.y, 1e-5);
    EXPECT_NEAR(w.z, c.world.z, 1e-5);
    // Going back must restore the depth as well as the pixel. The pixel tolerance is wider because
    // one world unit covers 192 pixels here, which magnifies rounding errors by the same factor.
    const host::Vec3 back = camera.WorldToScreen(w);
    EXPECT_NEAR(back.x, c.screen.x, 1e-3);
    EXPECT_NEAR(back.y, c.screen.y, 1e-3);
    EXPECT_NEAR(back.z, c.screen.z, 1e-5);
  }
  // Viewport coordinates run from 0 to 1 across the screen, so the right edge is 1 and the middle
  // height 0.5, whatever the resolution.
  const host::Vec3 viewport = camera.WorldToViewport({1.40625f, 0, 0});
  EXPECT_NEAR(viewport.x, 1.0f, 1e-6);
  EXPECT_NEAR(viewport.y, 0.5f, 1e-6);
  const host::Vec3 screen = camera.ViewportToScreen({0.5f, 0.5f, 0});
  EXPECT_FLOAT_EQ(screen.x, 270);
  EXPECT_FLOAT_EQ(screen.y, 480);
  // An orthographic view looks straight along z, so its rays have no x or y part. The ray cast
  // test below relies on this.
  const host::Ray ray = camera.ScreenPointToRay({270, 480, 0});
  EXPECT_FLOAT_EQ(ray.direction.x, 0);
  EXPECT_FLOAT_EQ(ray.direction.y, 0);
}

// Two boxes that the test moves into each other, and a press on one of them.
class PhysicsSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The builder captures the fixture because each script keeps a reference to `record`; both
    // objects write to that one list and are told apart by the name given to their Recorder.
    rig.Host().GetScenes().RegisterScene("Test", [this](host::Host& h) {
      for (const char* name : {"Left", "Right"}) {
        host::GameObject& o = h.GetWorld().CreateObject(name, "Shape");
        // The first letter of the name picks the side. With corners 0.25 from the centre, the left
        // box covers x from -1.25 to -0.75 and the right one from 0.75 to 1.25.
        o.GetTransform().SetPosition({name[0] == 'L' ? -1.0f : 1.0f, 0, 0});
        host::BodyDef def;
        def.restitution = 0.0f;
        def.collider.kind = host::ColliderDef::Kind::Polygon;
        def.collider.points = {{-0.25f, -0.25f}, {0.25f, -0.25f}, {0.25f, 0.25f}, {-0.25f, 0.25f}};
        o.AddBody(def);
        o.AddScript(std::make_unique<Recorder>(record, name));
      }
    });
    rig.engine->StartScene("Test");
    rig.Frames(1);
  }

  // Dereferences the result of the lookup without a check, so use it only for names the scene
  // holds: "Left" and "Right".
  host::GameObject& Get(const char* name) { return *rig.Host().GetWorld().Find(name); }

  Rig rig;
  std::vector<std::string> record;
};

TEST_F(PhysicsSceneTest, ContactsThatBeginReachBothObjectsOnce) {
  // Pushed together at a shape's pace and kept pressing: one contact, not one per step.
  for (int i = 0; i < 150; ++i) {
    for (const char* name : {"Left", "Right"}) {
      host::Body2D& body = *Get(name).GetBody();
      // The centres start 2 apart and the boxes are 0.5 wide, so each has 0.75 to travel. At 0.008
      // a frame that takes about 94 frames, and the remaining ones keep the boxes pressed
      // together.
      const float towards = name[0] == 'L' ? 0.008f : -0.008f;
      body.MovePosition({body.GetPosition().x + towards, 0});
    }
    rig.Frames(1);
  }
  // Shows that the boxes really ended up against each other: edge to edge their centres are 0.5
  // apart, and the other 0.1 is slack for the solver.
  EXPECT_LT(Get("Right").GetBody()->GetPosition().x - Get("Left").GetBody()->GetPosition().x, 0.6f);
  EXPECT_EQ(Count(record, "Left.onContact:Right"), 1);
  EXPECT_EQ(Count(record, "Right.onContact:Left"), 1);
}

TEST_F(PhysicsSceneTest, RayCastFindsTheColliderUnderAScreenPoint) {
  const host::Camera& camera = rig.Host().GetCamera();
  // The point (1.2, 0.2) lies near a corner of the right box, which reaches to 1.25 and 0.25.
  // Going to the screen and back through a ray follows the path a script takes from a pointer
  // position to an object.
  const host::Vec3 onRight = camera.WorldToScreen({1.2f, 0.2f, 0});
  const host::Ray ray = camera.ScreenPointToRay({onRight.x, onRight.y, 0});
  host::GameObject* hit = rig.Host().GetPhysics().Raycast({ray.origin.x, ray.origin.y},
                                                          {ray.direction.x, ray.direction.y});
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(hit->Name(), "Right");
  // A zero direction turns the cast into a test of a single point. The origin lies in the gap
  // between the boxes, so nothing may be found there.
  EXPECT_EQ(rig.Host().GetPhysics().Raycast({0, 0}, {0, 0}), nullptr);
}

TEST_F(PhysicsSceneTest, APressOnAColliderReachesItsScripts) {
  // Pointer events are in screen pixels, so the centre of the left box has to be converted first.
  const host::Vec3 s = rig.Host().GetCamera().WorldToScreen({-1.0f, 0, 0});
  rig.Pointer(engine::PointerEvent::Kind::Down, {s.x, s.y});
  rig.Frames(1);
  EXPECT_EQ(Count(record, "Left.onPress"), 1);
  EXPECT_EQ(Count(record, "Right.onPress"), 0);
  EXPECT_TRUE(rig.Host().GetPointer().WentDown());
  // No new event is queued for this frame, so the pointer is still held but the press is no longer
  // new.
  rig.Frames(1);
  EXPECT_FALSE(rig.Host().GetPointer().WentDown()) << "went down in one frame only";
}

// Widgets lie above the objects: a press one takes is its own until released, so neither the
// collider beneath nor a script reading the pointer answers it as well.
TEST_F(PhysicsSceneTest, APressThatAWidgetTakesReachesNeitherTheColliderNorThePointer) {
  const host::Vec3 s = rig.Host().GetCamera().WorldToScreen({-1.0f, 0, 0});
  // The widget is 20 pixels wide and centred on the left box, so it reaches 10 pixels to each side
  // of the press. The later press, 30 pixels along, is clear of it.
  host::Button& over = rig.Host().GetUi().CreateButton({"over", {s.x, s.y}, {20, 20}}, nullptr);
  int clicks = 0;
  over.AddClickListener([&clicks] { ++clicks; });
  const host::Pointer& pointer = rig.Host().GetPointer();

  rig.Pointer(engine::PointerEvent::Kind::Down, {s.x, s.y});
  rig.Frames(1);
  EXPECT_EQ(Count(record, "Left.onPress"), 0);
  EXPECT_FALSE(pointer.WentDown());
  EXPECT_FALSE(pointer.IsHeld());
  rig.Pointer(engine::PointerEvent::Kind::Up, {s.x, s.y});
  rig.Frames(1);
  // The release belongs to the widget as the press did: the button turns the pair into a click
  // while the pointer reports neither half.
  EXPECT_FALSE(pointer.WentUp());
  EXPECT_EQ(clicks, 1);

  // Beside the widget, still on the box: the press is the game's again.
  rig.Pointer(engine::PointerEvent::Kind::Down, {s.x + 30.0f, s.y});
  rig.Frames(1);
  EXPECT_EQ(Count(record, "Left.onPress"), 1);
  EXPECT_TRUE(pointer.WentDown());
  EXPECT_TRUE(pointer.IsHeld());

  // The last press of a frame decides what the game sees of it.
  rig.Pointer(engine::PointerEvent::Kind::Up, {s.x + 30.0f, s.y});
  // Release and press are queued for the same frame. The press lands on the widget, so the pointer
  // reports nothing new and the box's count stays at the 1 it had.
  rig.Pointer(engine::PointerEvent::Kind::Down, {s.x, s.y});
  rig.Frames(1);
  EXPECT_FALSE(pointer.WentDown());
  EXPECT_EQ(Count(record, "Left.onPress"), 1);
}

TEST_F(PhysicsSceneTest, ScalingAnObjectScalesItsCollider) {
  Get("Right").GetTransform().SetLocalScale({3, 3, 1});
  // The box is 0.5 across at scale 1, so 1.5 across now: 0.7 off centre is inside.
  host::GameObject* hit = rig.Host().GetPhysics().Raycast({1.7f, 0}, {0, 0});
  // No frame runs between the scaling and the cast, so the new size must count at once. At the old
  // size the box ended at 1.25 and the point 1.7 would miss; at three times the size it ends at
  // 1.75.
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(hit->Name(), "Right");
}

TEST(SoundSourceTest, AnObjectsSoundsFreeTheirVoicesWithIt) {
  Rig rig;
  // The engine's count is compared with this starting value, so voices it may hold for other
  // purposes do not matter.
  const std::size_t before = rig.engine->LiveVoices();
  host::GameObject& object = rig.Host().GetWorld().CreateObject("Speaker");
  object.AddSound({"click", 0.5f, false, ""}).Play();
  object.AddSound({"music", 1.0f, true, ""}).SetVolume(0.25f);
  // Only the first sound was played, yet both count: a sound takes its voice when it is added to
  // the object.
  EXPECT_EQ(rig.engine->LiveVoices(), before + 2);
  EXPECT_EQ(rig.backend->Audio().KeptVoiceCount(), 2u);

  rig.Host().GetWorld().Destroy(object);
  // The voices are looked at after a frame has run, so the test does not demand that they are
  // freed inside Destroy itself.
  rig.Frames(1);
  EXPECT_EQ(rig.engine->LiveVoices(), before);
  EXPECT_EQ(rig.backend->Audio().KeptVoiceCount(), 0u);
}

// One widget of each kind, placed so that no two overlap except the panel and its child. The
// builder stores raw pointers to widgets the Ui created, and listeners are attached after
// StartScene because those pointers are null until the builder has run. Listeners only count or
// collect, so a test can check how often a change was raised as well as its value.
class WidgetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rig.Host().GetScenes().RegisterScene("Test", [this](host::Host& h) {
      host::Ui& ui = h.GetUi();
      button = &ui.CreateButton({"button", {100, 100}, {80, 80}}, nullptr);
      slider = &ui.CreateSlider({"slider", {270, 400}, {400, 40}}, 0.0f, 1.0f, 0.5f);
      toggle = &ui.CreateToggle({"toggle", {270, 600}, {100, 50}}, false);
      panel = &ui.CreateImage({"panel", {270, 800}, {200, 200}}, nullptr);
      child = &ui.CreateButton({"child", {270, 800}, {50, 50}, panel}, nullptr);
    });
    rig.engine->StartScene("Test");
    button->AddClickListener([this] { ++clicks; });
    child->AddClickListener([this] { ++childClicks; });
    slider->AddValueChangedListener([this](float v) { sliderValues.push_back(v); });
    toggle->AddValueChangedListener([this](bool on) { toggleValues.push_back(on); });
  }

  // Press and release go into separate frames, so the widget sees a whole press before it sees the
  // release. Both happen at the same point, as a click requires.
  void Tap(host::Vec2 p) {
    rig.Pointer(engine::PointerEvent::Kind::Down, p);
    rig.Frames(1);
    rig.Pointer(engine::PointerEvent::Kind::Up, p);
    rig.Frames(1);
  }

  Rig rig;
  host::Button* button = nullptr;
  host::Slider* slider = nullptr;
  host::Toggle* toggle = nullptr;
  host::Image* panel = nullptr;
  host::Button* child = nullptr;
  int clicks = 0, childClicks = 0;
  std::vector<float> sliderValues;
  std::vector<bool> toggleValues;
};

TEST_F(WidgetTest, AButtonClicksOnPressAndReleaseOverIt) {
  Tap({100, 100});
  EXPECT_EQ(clicks, 1);
  rig.Pointer(engine::PointerEvent::Kind::Down, {100, 100});
  rig.Frames(1);
  rig.Pointer(engine::PointerEvent::Kind::Up, {300, 300});
  rig.Frames(1);
  EXPECT_EQ(clicks, 1) << "released elsewhere: no click";
  // An empty spot, pressed and released: it must not complete the press that was abandoned there
  // before.
  Tap({300, 300});
  EXPECT_EQ(clicks, 1);
}

TEST_F(WidgetTest, AHiddenParentHidesAndDisarmsItsChildren) {
  Tap({270, 800});
  EXPECT_EQ(childClicks, 1);
  panel->SetVisible(false);
  // Hiding the panel leaves the child's own flag alone. IsVisible reports that flag, while IsShown
  // takes the parents into account, and taps follow IsShown.
  EXPECT_FALSE(child->IsShown());
  EXPECT_TRUE(child->IsVisible());
  Tap({270, 800});
  EXPECT_EQ(childClicks, 1);
}

TEST_F(WidgetTest, ASliderFollowsADragAndRaisesEachChange) {
  // The knob runs between the track's ends, inset by the knob's radius.
  rig.Pointer(engine::PointerEvent::Kind::Down, {70, 400});
  rig.Frames(1);
  rig.Pointer(engine::PointerEvent::Kind::Move, {470, 400});
  rig.Frames(1);
  rig.Pointer(engine::PointerEvent::Kind::Up, {470, 400});
  rig.Frames(1);
  // The value goes from 0.5 to 0 on the press and to 1 on the move. The release at the same point
  // changes nothing and so raises nothing.
  ASSERT_EQ(sliderValues.size(), 2u);
  EXPECT_FLOAT_EQ(sliderValues[0], 0.0f);
  EXPECT_FLOAT_EQ(sliderValues[1], 1.0f);
  EXPECT_FLOAT_EQ(slider->GetValue(), 1.0f);
}

TEST_F(WidgetTest, SettingFromCodeRaisesExactlyWhenTheValueChanges) {
  // These are the values the widgets were created with, so neither call is a change.
  slider->SetValue(0.5f);
  toggle->SetIsOn(false);
  EXPECT_TRUE(sliderValues.empty());
  EXPECT_TRUE(toggleValues.empty());
  slider->SetValue(0.25f);
  toggle->SetIsOn(true);
  EXPECT_EQ(sliderValues, std::vector<float>{0.25f});
  EXPECT_EQ(toggleValues, std::vector<bool>{true});
  slider->SetValue(7.0f);
  EXPECT_FLOAT_EQ(slider->GetValue(), 1.0f) << "clamped to the range";
}

TEST_F(WidgetTest, ATapFlipsASwitch) {
  Tap({270, 600});
  Tap({270, 600});
  EXPECT_EQ(toggleValues, (std::vector<bool>{true, false}));
}

// On Linux, /dev/full opens normally but fails each write for lack of space. The failure therefore
// appears at the flush and not at the open, and the reason must still be there after a further
// event and the close. The second log makes the same calls on an ordinary file to show that they
// succeed and leave the reason empty.
TEST(EventTest, AFileThatRefusesWritesSaysWhyAndIsWrittenNoMore) {
  engine::EventLog events;
  ASSERT_TRUE(events.OpenFile("/dev/full"));
  EXPECT_EQ(events.FileError(), "");
  events.Emit("scene", host::EventFields().Add("name", "MainMenu"));
  EXPECT_FALSE(events.Flush());
  EXPECT_EQ(events.FileError(), "No space left on device");
  events.Emit("scene", host::EventFields().Add("name", "Game"));
  EXPECT_FALSE(events.Close());
  EXPECT_EQ(events.FileError(), "No space left on device");

  engine::EventLog fine;
  const std::string path = ::testing::TempDir() + "events-fine.jsonl";
  ASSERT_TRUE(fine.OpenFile(path));
  fine.Emit("scene", host::EventFields().Add("name", "MainMenu"));
  EXPECT_TRUE(fine.Flush());
  EXPECT_TRUE(fine.Close());
  EXPECT_EQ(fine.FileError(), "");
}

TEST(PreferencesTest, AReadOfTheWrongTypeIsToldInTheDebugLog) {
  Rig rig;
  host::Preferences& prefs = rig.Host().GetPrefs();
  prefs.SetFloat("maxScore", 3.5f);
  EXPECT_EQ(prefs.GetInt("maxScore", 0), 0);
  // The repeated read still gets the default but must add no second line, so a script that reads
  // the key in each frame cannot flood the log.
  EXPECT_EQ(prefs.GetInt("maxScore", 0), 0);
  const std::vector<std::string> lines = rig.engine->GetLog().Lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "Preference \"maxScore\" holds a float, read as an int: the default is used");
}

TEST(EventTest, StoreWritesBecomeEventsAndLogLinesOnlyWhenAskedFor) {
  for (const bool logEvents : {false, true}) {
    SCOPED_TRACE(logEvents ? "log lines asked for" : "log lines not asked for");
    engine::EngineConfig config;
    config.logEvents = logEvents;
    Rig rig(config);
    rig.Host().GetPrefs().SetInt("maxScore", 12);
    rig.Host().GetLog().Write("Added: 2");
    const auto& lines = rig.engine->GetEvents().Lines();
    // The store write is an event in both runs; the log line becomes the second one only when the
    // setting is on. Both carry frame 0 because no frame has been run.
    ASSERT_EQ(lines.size(), logEvents ? 2u : 1u);
    EXPECT_EQ(lines[0], R"({"frame":0,"type":"pref","key":"maxScore","value":12})");
    if (logEvents) {
      EXPECT_EQ(lines[1], R"({"frame":0,"type":"log","text":"Added: 2"})");
    }
    EXPECT_EQ(rig.engine->GetLog().Lines(), std::vector<std::string>{"Added: 2"})
        << "the debug log keeps its lines either way";
  }
}

// A host whose files need saving hears of every write once it is in the store.
TEST(EventTest, EveryStoreWriteIsFollowedByTheSaveHook) {
  engine::EngineConfig config;
  std::vector<int> seen;
  host::Preferences* prefs = nullptr;
  // The hook captures `prefs` by reference because the store does not exist until the rig is
  // built. The pointer must be set before the first write, or the hook would dereference null. The
  // default of -1 would show up in `seen` if the hook ran before the value was stored.
  config.afterPrefsWrite = [&] { seen.push_back(prefs->GetInt("maxScore", -1)); };
  Rig rig(config);
  prefs = &rig.Host().GetPrefs();
  prefs->SetInt("maxScore", 12);
  prefs->SetFloat("gameVolume", 0.5f);
  prefs->SetInt("maxScore", 30);
  // The second 12 comes from the write of "gameVolume": the hook runs for any key, and "maxScore"
  // is unchanged at that moment.
  EXPECT_EQ(seen, (std::vector<int>{12, 12, 30}));
}

}  // namespace
