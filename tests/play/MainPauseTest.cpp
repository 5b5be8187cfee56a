// The game scene's set-up, pause panel, sound switch and banner, driven through its widgets.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "audio/PersistentPlayer.h"
#include "core/Constants.h"
#include "engine/GuiPass.h"
#include "play/Main.h"
#include "play/ShapeScript.h"
#include "support/GameHarness.h"
#include "support/GameSceneFixture.h"

namespace {

// Runs the real game scene frame by frame, taps its widgets by name and compares labels, sprites,
// shape positions, logged events and ad state with what the scene should show. Most tests first
// call Start(), which leaves a running game behind it, then go through Press(), so input takes the
// same path as a finger on the screen. The parameterised fixtures built on this one repeat a
// scenario for several buttons or stored volumes. The missing-reference tests stand apart: they
// have to alter Main before its first frame, so they build the harness themselves and never call
// Start(). Event checks depend on when ClearEvents() was last called.
class GameScene : public harness::GameSceneTest {
 protected:
  // The prefs callback goes in with Open(), ahead of the first frame, because the scene takes its
  // volumes from the stored values at set-up.
  void Start(const PrefsSetUp& prefs = {}) {
    harness::HarnessOptions options;
    // With no delay the banner finishes loading inside the frames run below, so tests can expect
    // it on screen as soon as Start() returns.
    options.adLoadDelaySeconds = 0.0;
    Open(options, prefs);
    // Long enough for the banner to load and every shape to have moved.
    run->RunFrames(30);
  }

  std::string Text(const std::string& name) const {
    return run->Widget<host::Label>(name).GetText();
  }

  // Returns the sprite object itself, so comparing it with Sprite(name) checks identity and not
  // just an equal name.
  const host::Sprite* ButtonSprite(const std::string& name) const {
    return run->Widget<host::Button>(name).GetSprite();
  }

  const host::Sprite* Sprite(const std::string& name) const {
    return run->Host().GetSprites().Find(name);
  }

  // Taps the point where the widget lies rather than calling its click handler. Whatever else is
  // under that point is exposed to the tap too, which SwitchOverAShape relies on.
  void Press(const std::string& widget) {
    const host::Vec2 at = run->Widget(widget).GetPosition();
    run->Tap(at);
  }

  // Positions come in the order of GetShapes(), so two results can be compared with == as long as
  // no new round was dealt between them.
  std::vector<host::Vec2> ShapePositions() const {
    std::vector<host::Vec2> positions;
    for (const game::ShapeScript* shape : Main().GetShapes()) {
      positions.push_back({shape->GetX(), shape->GetY()});
    }
    return positions;
  }

  // Matches the text of the recorded draw commands against the shapes' equations. Four shapes with
  // different equations give 4 when their labels are drawn and 0 when they are not. The cast is to
  // a reference, so a GUI of another type throws instead of yielding null.
  std::size_t ShapeLabelsDrawn() const {
    const auto& gui = dynamic_cast<engine::GuiPass&>(run->Host().GetGui());
    std::size_t drawn = 0;
    for (const auto& command : gui.Commands()) {
      for (const game::ShapeScript* shape : Main().GetShapes()) {
        if (command.text == shape->GetEquation().ToString()) ++drawn;
      }
    }
    return drawn;
  }

  // Keeps the order of the log, so a whole sequence of ad calls can be compared at once. It
  // reaches back to the last ClearEvents(), or to the start of the run if there was none.
  std::vector<std::string> AdOps() const {
    std::vector<std::string> ops;
    for (const std::string& line : run->Events("ad")) ops.push_back(harness::JsonValue(line, "op"));
    return ops;
  }

  host::SleepPolicy Sleep() const { return run->Host().GetApp().GetSleepPolicy(); }

  // Visible is not the same as loaded: a pause hides the banner but keeps it loaded, and the pause
  // test checks both.
  bool BannerShown() const { return run->Engine().GetAds().IsBannerVisible(Main().GetBanner()); }
};

TEST_F(GameScene, SetUpLaysOutTheHudAndStartsMusicAndAds) {
  Start();
  const float w = core::Constants::screenWidth, h = core::Constants::screenHeight;
  struct Placed {
    const char* name;
    float x, y;
  };
  // Positions are fractions of the screen: if it were 720 wide, x = 0.1 would mean 72. The
  // tolerance absorbs float rounding in the products.
  for (const Placed p : {Placed{"currLevel", 0.1f, 0.15f}, Placed{"levelImage", 0.1f, 0.21f},
                         Placed{"currScore", 0.88f, 0.15f}, Placed{"scoreImage", 0.88f, 0.21f},
                         Placed{"timeLeft", 0.9f, 0.85f}, Placed{"timeImage", 0.9f, 0.91f},
                         Placed{"currAnswer", 0.1f, 0.85f}, Placed{"answerImage", 0.1f, 0.91f},
                         Placed{"pauseButton", 0.1f, 0.55f}, Placed{"soundButton", 0.9f, 0.55f}}) {
    SCOPED_TRACE(p.name);
    EXPECT_NEAR(run->Widget(p.name).GetPosition().x, p.x * w, 1e-3f);
    EXPECT_NEAR(run->Widget(p.name).GetPosition().y, p.y * h, 1e-3f);
  }
  EXPECT_FLOAT_EQ(run->Widget<host::Label>("timeLeft").GetFontSize(), w / 14.4f);
  EXPECT_FLOAT_EQ(run->Widget("levelImage").GetSize().x, w / 10.0f);
  EXPECT_FLOAT_EQ(run->Widget("pauseButton").GetScale().x, w / 7.2f);
  // These two buttons belong to the pause panel, which is still hidden here, so their scale has to
  // be set at set-up and not when the panel opens.
  EXPECT_FLOAT_EQ(run->Widget("goToMainMenu").GetScale().x, w / 6.0f);
  EXPECT_FLOAT_EQ(run->Widget("continueGame").GetScale().x, w / 3.5f);
  EXPECT_EQ(Text("currLevel"), "1");
  EXPECT_EQ(Text("currScore"), "0");
  EXPECT_EQ(Text("currAnswer"), Main().GetAnswer());
  EXPECT_FALSE(run->Widget("panel").IsShown());
  EXPECT_EQ(ButtonSprite("pauseButton"), Sprite("Icon.Pause"));

  EXPECT_FALSE(game::MenuPlayer::Instance()->Sound().IsPlaying());
  EXPECT_TRUE(game::MusicPlayer::Instance()->Sound().IsPlaying());
  EXPECT_EQ(Sleep(), host::SleepPolicy::NeverSleep);
  // The default of -1 tells a stored 0 from a key that was never written.
  EXPECT_EQ(run->Host().GetPrefs().GetInt("Score", -1), 0);
  const std::vector<std::string> ops = AdOps();
  const std::vector<std::string> setUp = {"initialize",          "create_banner",
                                          "load_banner",         "show_banner",
                                          "create_interstitial", "load_interstitial"};
  // Stops the test if the log is too short, since begin() + 6 below would otherwise run past its
  // end. Ad calls after the sixth are left out of the comparison.
  ASSERT_GE(ops.size(), setUp.size());
  EXPECT_EQ(std::vector<std::string>(ops.begin(), ops.begin() + 6), setUp);
  EXPECT_TRUE(BannerShown());
}

// What a widget of the game scene is given by the screen's width: a label's font size, an
// image's side, or a button's scale.
struct Sized {
  const char* name;
  // Chooses the property to compare and, for Font, the widget type: that case casts to Label and
  // throws if the named widget is something else.
  enum class By { Font, Side, Scale } by;
  float widthOver;  // the size is the screen's width over this
};

// Sides and scales are checked on both axes against the width alone, so images and buttons must
// stay square whatever the screen's height. On a width of 720, a widthOver of 14.4 means a font
// size of 50. The lookup is passed in because this function stands outside the fixture.
void ExpectSizes(const std::function<host::Widget&(const std::string&)>& widget,
                 const std::vector<Sized>& sizes) {
  const float w = core::Constants::screenWidth;
  for (const Sized& s : sizes) {
    SCOPED_TRACE(s.name);
    const float size = w / s.widthOver;
    host::Widget& it = widget(s.name);
    switch (s.by) {
      case Sized::By::Font:
        EXPECT_FLOAT_EQ(dynamic_cast<host::Label&>(it).GetFontSize(), size);
        break;
      case Sized::By::Side:
        EXPECT_FLOAT_EQ(it.GetSize().x, size);
        EXPECT_FLOAT_EQ(it.GetSize().y, size);
        break;
      case Sized::By::Scale:
        EXPECT_FLOAT_EQ(it.GetScale().x, size);
        EXPECT_FLOAT_EQ(it.GetScale().y, size);
        break;
    }
  }
}

TEST_F(GameScene, TheHudIsSizedByTheScreenWidth) {
  Start();
  using By = Sized::By;
  // The return type is spelled out because a lambda would otherwise deduce a plain Widget and drop
  // the reference.
  ExpectSizes([this](const std::string& name) -> host::Widget& { return run->Widget(name); },
              {{"currLevel", By::Font, 14.4f},
               {"currScore", By::Font, 14.4f},
               {"timeLeft", By::Font, 14.4f},
               {"currAnswer", By::Font, 14.4f},
               {"levelImage", By::Side, 10.0f},
               {"scoreImage", By::Side, 10.0f},
               {"timeImage", By::Side, 10.0f},
               {"answerImage", By::Side, 10.0f},
               {"pauseButton", By::Scale, 7.2f},
               {"soundButton", By::Scale, 7.2f}});
}

TEST_F(GameScene, ThePausePanelLaysOutItsButtonsIconsAndValues) {
  Start();
  // A right tap on a fresh game scores 2, so the panel has to show a live score and cannot pass
  // with the initial 0.
  TapShape(true);
  Press("pauseButton");
  ASSERT_TRUE(run->Widget("panel").IsShown());
  const float w = core::Constants::screenWidth, h = core::Constants::screenHeight;
  struct Placed {
    const char* name;
    float x, y;
  };
  for (const Placed p :
       {Placed{"continueGame", 0.5f, 0.55f}, Placed{"goToMainMenu", 0.5f, 0.85f},
        Placed{"continueScoreImage", 0.2f, 0.25f}, Placed{"continueScoreValue", 0.2f, 0.15f},
        Placed{"continueTimeImage", 0.4f, 0.25f}, Placed{"continueTimeValue", 0.4f, 0.15f},
        Placed{"continueAnswerImage", 0.6f, 0.25f}, Placed{"continueAnswerValue", 0.6f, 0.15f},
        Placed{"continueLevelImage", 0.8f, 0.25f}, Placed{"continueLevelValue", 0.8f, 0.15f}}) {
    SCOPED_TRACE(p.name);
    EXPECT_NEAR(run->Widget(p.name).GetPosition().x, p.x * w, 1e-3f);
    EXPECT_NEAR(run->Widget(p.name).GetPosition().y, p.y * h, 1e-3f);
  }
  using By = Sized::By;
  ExpectSizes([this](const std::string& name) -> host::Widget& { return run->Widget(name); },
              {{"continueScoreName", By::Font, 12.0f},
               {"continueScoreValue", By::Font, 12.0f},
               {"continueTimeValue", By::Font, 12.0f},
               {"continueAnswerValue", By::Font, 12.0f},
               {"continueLevelValue", By::Font, 12.0f},
               {"continueScoreImage", By::Side, 8.0f},
               {"continueTimeImage", By::Side, 8.0f},
               {"continueAnswerImage", By::Side, 8.0f},
               {"continueLevelImage", By::Side, 8.0f},
               {"goToMainMenu", By::Scale, 6.0f},
               {"continueGame", By::Scale, 3.5f}});
  // The values are those of the moment of the pause, the time in whole seconds.
  EXPECT_EQ(Text("continueScoreValue"), std::to_string(Main().GetScore()));
  // The cast truncates and does not round: 58.7 seconds left must read 58.
  EXPECT_EQ(Text("continueTimeValue"), std::to_string(static_cast<int>(Main().GetTime())));
  EXPECT_EQ(Text("continueAnswerValue"), Main().GetAnswer());
  EXPECT_EQ(Text("continueLevelValue"), std::to_string(Main().GetLevel()));
}

TEST_F(GameScene, PauseStopsTimeTapsAndShapesAndShowsThePanel) {
  Start();
  Press("pauseButton");
  ASSERT_TRUE(Main().IsPauseOn());
  EXPECT_TRUE(run->Widget("panel").IsShown());
  EXPECT_TRUE(run->Widget("continueGame").IsShown());
  EXPECT_EQ(ButtonSprite("pauseButton"), Sprite("Icon.Play"));
  EXPECT_EQ(Text("continueScoreValue"), std::to_string(Main().GetScore()));
  EXPECT_EQ(Text("continueTimeValue"), std::to_string(static_cast<int>(Main().GetTime())));
  EXPECT_EQ(Text("continueAnswerValue"), Main().GetAnswer());
  EXPECT_EQ(Text("continueLevelValue"), std::to_string(Main().GetLevel()));
  // The banner is hidden but stays loaded, so resuming can show the same one again without another
  // load.
  EXPECT_FALSE(BannerShown());
  EXPECT_TRUE(run->Engine().GetAds().IsBannerLoaded(Main().GetBanner()));
  EXPECT_EQ(Sleep(), host::SleepPolicy::SystemSetting);

  run->RunFrames(3);
  // The baseline is taken three frames into the pause; from here on, nothing may change at all,
  // which is why the time is compared exactly below.
  const float time = Main().GetTime();
  const std::string label = Text("timeLeft");
  const std::vector<host::Vec2> positions = ShapePositions();
  // Pressed on the right shape and let go elsewhere, so that no button under it clicks.
  for (const game::ShapeScript* shape : Main().GetShapes()) {
    if (shape->IsCorrect()) run->Press(ScreenOf(*shape));
  }
  run->Release({1.0f, 1.0f});
  run->RunFrames(30);

  EXPECT_EQ(Main().GetTime(), time);
  EXPECT_EQ(Text("timeLeft"), label);
  EXPECT_EQ(Main().GetScore(), 0);
  EXPECT_TRUE(run->Events("tap").empty());
  EXPECT_EQ(ShapePositions(), positions);
  EXPECT_EQ(ShapeLabelsDrawn(), 0u);
  for (const game::ShapeScript* shape : Main().GetShapes()) {
    EXPECT_TRUE(shape->IsPaused());
    // The bodies sleep and report zero velocity, while the shape keeps its original velocity
    // separately. The Resume tests check that this is what comes back.
    EXPECT_FALSE(shape->GetGameObject().GetBody()->IsAwake());
    EXPECT_EQ(shape->GetVelocityX(), 0.0f);
    EXPECT_EQ(shape->GetVelocityY(), 0.0f);
  }
}

// The name becomes the suffix of the generated test, and button is the widget to press.
struct SwitchPress {
  const char* name;
  const char* button;
};

class SwitchOverAShape : public GameScene, public ::testing::WithParamInterface<SwitchPress> {};

// Large shapes drift to the screen's edges, under the two switches: a press that a switch takes
// is the switch's alone, and the shape beneath it is not answered.
TEST_P(SwitchOverAShape, APressOnTheSwitchDoesNotAnswerTheShapeBeneath) {
  Start();
  const bool soundWasOn = Main().IsSoundOn();
  const host::Vec2 at = run->Widget(GetParam().button).GetPosition();
  // Widgets are placed in screen coordinates and bodies in world coordinates, so the switch's
  // position has to be converted before a shape can be moved under it.
  const host::Vec3 world = run->Host().GetCamera().ScreenToWorld({at.x, at.y, 0.0f});
  // The right shape is used because a tap leaking through to it would score and deal a new round,
  // both of which show in the checks below.
  host::GameObject& shape = Pick(true).GetGameObject();
  shape.GetBody()->SetPosition({world.x, world.y});
  // A ray of zero length asks what lies at that very point. Without this check the test could pass
  // simply because no shape was under the switch.
  ASSERT_EQ(run->Host().GetPhysics().Raycast({world.x, world.y}, {0.0f, 0.0f}), &shape);
  // The id is kept because an answered shape is destroyed, and a reference to it could then no
  // longer be used to ask whether it exists.
  const host::ObjectId shapeId = shape.Id();
  // Set-up has already logged the first round, which would break the expectation that the press
  // deals none.
  run->ClearEvents();

  run->Tap(at);

  EXPECT_TRUE(run->Events("tap").empty());
  EXPECT_TRUE(run->Events("round").empty());
  EXPECT_EQ(Main().GetScore(), 0);
  EXPECT_EQ(Main().GetConsecutive(), 0);
  EXPECT_TRUE(run->Host().GetWorld().Exists(shapeId));
  // The switch itself still did its job.
  EXPECT_EQ(Main().IsPauseOn(), std::string(GetParam().button) == "pauseButton");
  // For the pause button the right-hand comparison is true, so the sound state must equal
  // soundWasOn. For the sound button it is false, so the state must be the opposite of soundWasOn.
  EXPECT_EQ(Main().IsSoundOn(), soundWasOn == (std::string(GetParam().button) == "pauseButton"));
}

INSTANTIATE_TEST_SUITE_P(GameScene, SwitchOverAShape,
                         ::testing::Values(SwitchPress{"Pause", "pauseButton"},
                                           SwitchPress{"Sound", "soundButton"}),
                         [](const ::testing::TestParamInfo<SwitchPress>& info) {
                           return std::string(info.param.name);
                         });

struct ResumePath {
  const char* name;
  const char* button;
  // The sleep policy expected after resuming, the one outcome in which the two buttons differ.
  host::SleepPolicy sleepAfter;
};

class Resume : public GameScene, public ::testing::WithParamInterface<ResumePath> {};

TEST_P(Resume, GoesOnWhereThePauseLeftOff) {
  Start();
  Press("pauseButton");
  run->RunFrames(10);
  const std::vector<host::Vec2> frozen = ShapePositions();
  const float time = Main().GetTime();
  // Counted during the pause, so an unchanged count after resuming shows that the hidden banner
  // was reused and no second one created.
  const std::size_t bannersMade = run->Engine().GetAds().LiveBannerCount();

  Press(GetParam().button);
  EXPECT_FALSE(Main().IsPauseOn());
  EXPECT_FALSE(run->Widget("panel").IsShown());
  EXPECT_EQ(ButtonSprite("pauseButton"), Sprite("Icon.Pause"));
  EXPECT_TRUE(BannerShown());
  EXPECT_EQ(run->Engine().GetAds().LiveBannerCount(), bannersMade);
  EXPECT_EQ(Sleep(), GetParam().sleepAfter);

  run->RunFrames(10);
  // The clock counts down, so a smaller value means that time is running again.
  EXPECT_LT(Main().GetTime(), time);
  // Compares the whole lists, so one shape that has moved is enough to make them differ.
  EXPECT_NE(ShapePositions(), frozen);
  EXPECT_EQ(ShapeLabelsDrawn(), 4u);
  for (const game::ShapeScript* shape : Main().GetShapes()) {
    EXPECT_FALSE(shape->IsPaused());
    EXPECT_EQ(shape->GetVelocityX(), shape->GetOriginalVelocityX());
    EXPECT_EQ(shape->GetVelocityY(), shape->GetOriginalVelocityY());
  }
}

// Only the pause button's resume keeps the screen awake again.
INSTANTIATE_TEST_SUITE_P(
    GameScene, Resume,
    ::testing::Values(ResumePath{"PauseButton", "pauseButton", host::SleepPolicy::NeverSleep},
                      ResumePath{"ContinueButton", "continueGame",
                                 host::SleepPolicy::SystemSetting}),
    [](const ::testing::TestParamInfo<ResumePath>& info) { return std::string(info.param.name); });

TEST_F(GameScene, ContinueWhileRunningOnlyRaisesThePauseFlag) {
  Start();
  // The panel is hidden, so the click goes straight to the button and not through a tap on the
  // screen. It raises the flag without the rest of a pause: no panel, the banner still up and the
  // screen still kept awake.
  run->Widget<host::Button>("continueGame").Click();
  EXPECT_TRUE(Main().IsPauseOn());
  EXPECT_FALSE(run->Widget("panel").IsShown());
  EXPECT_TRUE(BannerShown());
  EXPECT_EQ(Sleep(), host::SleepPolicy::NeverSleep);
}

TEST_F(GameScene, TheMainMenuButtonDestroysTheBannerAndLeavesPauseAndScoresAlone) {
  Start();
  Press("pauseButton");
  // Taken before the button is pressed, so that the destroyed banner can still be looked up by its
  // handle; an empty unit id then means that it is gone.
  const host::AdHandle banner = Main().GetBanner();
  // Drops the set-up and pause events, so that the destroy is the single ad call left to find and
  // any stored preference would stand out.
  run->ClearEvents();
  Press("goToMainMenu");
  EXPECT_TRUE(run->Engine().GetAds().BannerUnitId(banner).empty());
  EXPECT_EQ(AdOps(), std::vector<std::string>{"destroy_banner"});
  EXPECT_TRUE(Main().IsPauseOn());
  EXPECT_TRUE(run->Events("pref").empty());
  const std::vector<std::string> sounds = run->Events("sound");
  ASSERT_FALSE(sounds.empty());
  EXPECT_EQ(harness::JsonValue(sounds.front(), "source"), "sound");
  EXPECT_EQ(harness::JsonValue(sounds.front(), "op"), "play");
  // The menu is not expected at once: the scene change gets up to 120 frames, and the call returns
  // false if they run out.
  EXPECT_TRUE(run->RunUntilScene("MainMenu", 120));
}

TEST_F(GameScene, ATapAgainOnTheMainMenuButtonLoadsTheMenuOnce) {
  Start();
  Press("pauseButton");
  run->ClearEvents();
  Press("goToMainMenu");
  // The game scene is still there after the first tap, so further taps reach it while the menu is
  // on its way. Neither this one nor the one on continue may have any effect.
  Press("goToMainMenu");
  Press("continueGame");
  EXPECT_TRUE(Main().IsPauseOn()) << "leaving, the game does not go on";
  ASSERT_TRUE(run->RunUntilScene("MainMenu", 120));
  // Gives a second load, had one been started, time to show up in the list of scenes.
  run->RunFrames(60);
  EXPECT_EQ(run->ScenesShown(), std::vector<std::string>{"MainMenu"});
  EXPECT_LE(run->Engine().GetAds().LiveBanners().size(), 1u);
}

// The stored volumes, and what the sound switch sets from them.
struct SoundCase {
  const char* name;
  // An empty optional means that the key is absent, which is not the same as a stored 0: the tap
  // sounds then start at 1 and not at 0.
  std::optional<float> soundVolume;
  std::optional<float> gameVolume;
};

class SoundSwitch : public GameScene, public ::testing::WithParamInterface<SoundCase> {
 protected:
  float Click() const { return game::SoundPlayer::Instance()->Sound().GetVolume(); }
  const host::SoundSource& Music() const { return game::MusicPlayer::Instance()->Sound(); }
  float Right() const { return Main().correctClickedAudio->GetVolume(); }
  float Wrong() const { return Main().incorrectClickedAudio->GetVolume(); }
};

TEST_P(SoundSwitch, FollowsTheStoredVolumes) {
  const SoundCase& c = GetParam();
  Start([&](host::Preferences& prefs) {
    // Nothing is written for an empty optional, so the scene really meets a missing key.
    if (c.soundVolume) prefs.SetFloat("soundVolume", *c.soundVolume);
    if (c.gameVolume) prefs.SetFloat("gameVolume", *c.gameVolume);
  });
  const float effects = c.soundVolume.value_or(0.0f);
  const float music = c.gameVolume.value_or(0.0f);
  // One volume above zero is enough for the switch to start on: effects at 0 and music at 0.3
  // count as on.
  const bool on = effects != 0.0f || music != 0.0f;

  EXPECT_EQ(Main().IsSoundOn(), on);
  EXPECT_EQ(ButtonSprite("soundButton"), Sprite(on ? "Icon.SoundOn" : "Icon.SoundOff"));
  EXPECT_EQ(Click(), effects);
  // The click sounds of a tap start at full volume when nothing is stored.
  EXPECT_EQ(Right(), c.soundVolume.value_or(1.0f));
  EXPECT_EQ(Wrong(), c.soundVolume.value_or(1.0f));
  for (const game::ShapeScript* shape : Main().GetShapes()) {
    // The shapes' own sources differ from Main's two: with nothing stored they start at 0, not at
    // full volume.
    EXPECT_EQ(shape->corr->GetVolume(), effects);
    EXPECT_EQ(shape->incorr->GetVolume(), effects);
  }
  // The music plays even when the switch starts off; it is a press of the switch that pauses it.
  ASSERT_TRUE(Music().IsPlaying());

  // Two presses bring the switch back to where it began. With 0.5 and 0.8 stored, the first mutes
  // the effects and pauses the music, and the second restores 0.5 and resumes it. With nothing
  // stored, the first press turns the switch on, yet the tap sounds drop from 1 to 0, because the
  // stored effects volume counts as 0.
  for (int flip = 1; flip <= 2; ++flip) {
    SCOPED_TRACE("flip " + std::to_string(flip));
    run->ClearEvents();
    Press("soundButton");
    const bool nowOn = flip == 1 ? !on : on;
    EXPECT_EQ(Main().IsSoundOn(), nowOn);
    EXPECT_EQ(ButtonSprite("soundButton"), Sprite(nowOn ? "Icon.SoundOn" : "Icon.SoundOff"));
    EXPECT_EQ(Click(), nowOn ? effects : 0.0f);
    EXPECT_EQ(Right(), nowOn ? effects : 0.0f);
    EXPECT_EQ(Wrong(), nowOn ? effects : 0.0f);
    // Muting pauses the music, so that switching back on goes on where it was.
    EXPECT_EQ(Music().IsPlaying(), nowOn);
    if (!nowOn) {
      // While muted the music keeps its stored volume: it is silenced by the pause and not by
      // setting the volume to 0.
      EXPECT_EQ(Music().GetVolume(), music);
    }
    const std::vector<std::string> sounds = run->Events("sound");
    ASSERT_FALSE(sounds.empty());
    // The click is the last sound logged, even on the press that mutes.
    EXPECT_EQ(harness::JsonValue(sounds.back(), "source"), "sound");
    EXPECT_EQ(harness::JsonValue(sounds.back(), "op"), "play");
  }
  EXPECT_TRUE(run->Events("pref").empty()) << "the switch stores nothing";
}

INSTANTIATE_TEST_SUITE_P(
    GameScene, SoundSwitch,
    ::testing::Values(SoundCase{"NothingStored", std::nullopt, std::nullopt},
                      SoundCase{"BothStored", 0.5f, 0.8f}, SoundCase{"OnlyMusicUp", 0.0f, 0.3f},
                      SoundCase{"OnlyEffectsUp", 0.4f, 0.0f}, SoundCase{"BothSilent", 0.0f, 0.0f}),
    [](const ::testing::TestParamInfo<SoundCase>& info) { return std::string(info.param.name); });

// The scene's side of Main's contract is checked once, at set-up: a reference left unset stops
// the scene there, by name, rather than somewhere later in the game.
struct MissingReference {
  // Serves both as the test's suffix and as the text that the error message must contain, so it
  // has to match the member's name exactly.
  const char* name;
  std::function<void(game::Main&)> unset;
};

// Built on the base fixture and not on GameScene, whose Start() would run the frames in which the
// references are checked.
class MissingReferenceTest : public harness::GameSceneTest,
                             public ::testing::WithParamInterface<MissingReference> {};

TEST_P(MissingReferenceTest, StopsTheFirstFrameNamingIt) {
  run = std::make_unique<harness::GameHarness>();
  run->StartLikeMainMenu("Game");
  // Has to come between loading the scene and running its first frame, since the references are
  // checked during that frame.
  GetParam().unset(Main());
  try {
    run->RunFrames(1);
    // FAIL() records the failure and returns from the test without throwing, so the handler below
    // does not catch it. An exception of a type other than logic_error escapes and fails the test
    // as well.
    FAIL() << "the scene began without " << GetParam().name;
  } catch (const std::logic_error& error) {
    EXPECT_NE(std::string(error.what()).find(GetParam().name), std::string::npos) << error.what();
  }
  // The shapes are still empty after the throw, which shows that the check comes before the first
  // round is dealt.
  EXPECT_TRUE(Main().GetShapes().empty()) << "nothing was dealt";
}

// Samples one reference of each kind: a label, the panel, a button, an image and an audio source.
INSTANTIATE_TEST_SUITE_P(
    GameScene, MissingReferenceTest,
    ::testing::Values(MissingReference{"currLevel", [](game::Main& m) { m.currLevel = nullptr; }},
                      MissingReference{"panel", [](game::Main& m) { m.panel = nullptr; }},
                      MissingReference{"goToMainMenu",
                                       [](game::Main& m) { m.goToMainMenu = nullptr; }},
                      MissingReference{"continueLevelImage",
                                       [](game::Main& m) { m.continueLevelImage = nullptr; }},
                      MissingReference{"incorrectClickedAudio",
                                       [](game::Main& m) { m.incorrectClickedAudio = nullptr; }}),
    [](const ::testing::TestParamInfo<MissingReference>& info) {
      return std::string(info.param.name);
    });

}  // namespace
