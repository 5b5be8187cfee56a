/*
 * Covers the main menu from its first opening to each way out of it. Opening stores defaults in an
 * empty store, sets the players' volumes, takes the screen's size and sets the frame rate; the
 * tests read these back from the preferences, the static players, the constants and the app. Other
 * tests tap the four shape buttons and follow the scenes shown, with the play button's route
 * depending on a stored switch. The music tests move between screens and check that the same
 * players live on and hand over to one another. Preferences that matter to a test must be set
 * before the menu opens.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "audio/PersistentPlayer.h"
#include "core/Constants.h"
#include "menus/MenuShapeScript.h"
#include "support/GameHarness.h"

namespace {

using harness::JsonValue;

// The harness screen's size, which the constants test expects the menu to measure. Positions below
// are fractions of it.
constexpr float W = 540.0f;
constexpr float H = 960.0f;

class MainMenuTest : public testing::Test {
 protected:
  host::Preferences& Prefs() { return harness.Host().GetPrefs(); }

  harness::GameHarness harness;
};

TEST_F(MainMenuTest, AFreshStoreGetsItsDefaultsBeforeAnyVolumeIsRead) {
  harness.Open("MainMenu");

  // Reading with a fallback of -1 proves that the value was really stored, since a missing key
  // would give -1 and not the default.
  EXPECT_EQ(Prefs().GetInt("showInstructions", -1), 1);
  EXPECT_FLOAT_EQ(Prefs().GetFloat("gameVolume", -1.0f), 1.0f);
  EXPECT_FLOAT_EQ(Prefs().GetFloat("soundVolume", -1.0f), 1.0f);
  EXPECT_FLOAT_EQ(Prefs().GetFloat("menuVolume", -1.0f), 1.0f);
  // Each player's own begin read silence from the empty store; the menu levels them after.
  EXPECT_FLOAT_EQ(game::MusicPlayer::Instance()->Sound().GetVolume(), 1.0f);
  EXPECT_FLOAT_EQ(game::SoundPlayer::Instance()->Sound().GetVolume(), 1.0f);
  EXPECT_FLOAT_EQ(game::MenuPlayer::Instance()->Sound().GetVolume(), 1.0f);
}

// The three volumes differ, so a value sent to the wrong player shows up. The 0 for the menu also
// proves that a stored zero is kept and not replaced by the default of 1.
TEST_F(MainMenuTest, StoredSettingsAreKeptAndGoEachToItsOwnPlayer) {
  Prefs().SetInt("showInstructions", 0);
  Prefs().SetFloat("gameVolume", 0.2f);
  Prefs().SetFloat("soundVolume", 0.5f);
  Prefs().SetFloat("menuVolume", 0.0f);
  harness.Open("MainMenu");

  EXPECT_EQ(Prefs().GetInt("showInstructions", -1), 0);
  EXPECT_FLOAT_EQ(Prefs().GetFloat("menuVolume", -1.0f), 0.0f);
  EXPECT_FLOAT_EQ(game::MusicPlayer::Instance()->Sound().GetVolume(), 0.2f);
  EXPECT_FLOAT_EQ(game::SoundPlayer::Instance()->Sound().GetVolume(), 0.5f);
  EXPECT_FLOAT_EQ(game::MenuPlayer::Instance()->Sound().GetVolume(), 0.0f);
}

TEST_F(MainMenuTest, MeasuresTheScreenAndRunsAtSixtyFramesASecond) {
  // Starting from 30 shows that the menu itself sets 60, whatever the rate was before.
  harness.Host().GetApp().SetTargetFrameRate(30);
  harness.Open("MainMenu");

  EXPECT_EQ(harness.Host().GetApp().GetTargetFrameRate(), 60);
  EXPECT_FLOAT_EQ(core::Constants::screenWidth, W);
  EXPECT_FLOAT_EQ(core::Constants::screenHeight, H);
}

TEST_F(MainMenuTest, EveryIconStandsOnItsButton) {
  harness.Open("MainMenu");
  const std::pair<const char*, const char*> pairs[] = {{"Circle", "playImage"},
                                                       {"Square", "settingsImage"},
                                                       {"Stats", "statsImage"},
                                                       {"Quit", "quitImage"}};
  // Buttons are world objects and icons are widgets, so the button's place is turned into screen
  // coordinates before the two are compared.
  for (const auto& [button, icon] : pairs) {
    SCOPED_TRACE(button);
    host::Widget* image = harness.Engine().GetUi().Find(icon);
    ASSERT_NE(image, nullptr);
    const host::Vec2 centre = harness.ScreenPointOf(button);
    EXPECT_NEAR(image->GetPosition().x, centre.x, 0.01f);
    EXPECT_NEAR(image->GetPosition().y, centre.y, 0.01f);
    // A sixth of the screen's width: 540 / 6 = 90.
    EXPECT_FLOAT_EQ(image->GetSize().x, W / 6.0f);
  }
}

// An empty switch stands for a store that has never been written.
struct GateCase {
  const char* description;
  std::optional<int> showInstructions;
  std::vector<std::string> scenes;
};

class PlayButtonTest : public MainMenuTest, public testing::WithParamInterface<GateCase> {};

TEST_P(PlayButtonTest, GoesToTheInstructionsExactlyWhenTheSwitchIsOne) {
  if (GetParam().showInstructions) Prefs().SetInt("showInstructions", *GetParam().showInstructions);
  harness.Open("MainMenu");
  harness.ClearEvents();

  harness.Tap(harness.ScreenPointOf("Circle"));
  ASSERT_TRUE(harness.RunUntilScene(GetParam().scenes.back()));
  // Runs on for 60 frames so that a scene coming after the expected last one would also be in the
  // list.
  harness.RunFrames(60);

  EXPECT_EQ(harness.ScenesShown(), GetParam().scenes);
}

// Only 1 leads to the instructions. A fresh install counts as 1 because opening the menu stores
// that default before the tap; 7 acts like 0, so the switch is compared with 1 and not tested for
// being non-zero.
INSTANTIATE_TEST_SUITE_P(Switch, PlayButtonTest,
                         testing::Values(GateCase{"FreshInstall", std::nullopt, {"Instructions"}},
                                         GateCase{"On", 1, {"Instructions"}},
                                         GateCase{"Off", 0, {"Loading", "Game"}},
                                         GateCase{"AnyOtherValue", 7, {"Loading", "Game"}}),
                         [](const auto& info) { return std::string(info.param.description); });

// The two buttons whose destination does not depend on the switch; the play button has its own
// cases above.
struct MoveCase {
  const char* button;
  const char* scene;
};

class MenuMoveTest : public MainMenuTest, public testing::WithParamInterface<MoveCase> {};

TEST_P(MenuMoveTest, OpensItsScreen) {
  harness.Open("MainMenu");
  harness.ClearEvents();

  harness.Tap(harness.ScreenPointOf(GetParam().button));
  ASSERT_TRUE(harness.RunUntilScene(GetParam().scene));

  EXPECT_EQ(harness.ScenesShown(), std::vector<std::string>{GetParam().scene});
}

INSTANTIATE_TEST_SUITE_P(Buttons, MenuMoveTest,
                         testing::Values(MoveCase{"Square", "OptionsMenu"},
                                         MoveCase{"Stats", "BestScore"}),
                         [](const auto& info) { return std::string(info.param.button); });

TEST_F(MainMenuTest, TheQuitButtonEndsTheRunWithoutWritingAnything) {
  harness.Open("MainMenu");
  // Opening the menu writes defaults to the empty store. Those writes are cleared here so that the
  // check for no "pref" events covers only the tap.
  harness.ClearEvents();

  harness.Tap(harness.ScreenPointOf("Quit"));

  EXPECT_TRUE(harness.Engine().QuitRequested());
  EXPECT_TRUE(harness.Events("pref").empty());
  // Quitting raises a request that the engine holds; the scene itself stays where it is.
  EXPECT_EQ(harness.SceneName(), "MainMenu");
}

struct FlashCase {
  const char* button;
  host::Color flash;
};

class FlashTest : public MainMenuTest, public testing::WithParamInterface<FlashCase> {};

TEST_P(FlashTest, APressedButtonKeepsItsFlashColourUntilTheScreenGoes) {
  harness.Open("MainMenu");
  host::SpriteDrawer& drawer = *harness.Object(GetParam().button).GetSpriteDrawer();
  // The resting colour comes from the button's own script, so the test does not depend on a
  // particular value for it.
  EXPECT_EQ(drawer.GetColor(),
            harness.Object(GetParam().button).GetScript<game::MenuShapeScript>()->mainColor);

  harness.Press(harness.ScreenPointOf(GetParam().button));
  EXPECT_EQ(drawer.GetColor(), GetParam().flash);
  // One frame later the flash must still be there, in contrast to the best-score and game-over
  // buttons, which are back at rest by then.
  harness.RunFrames(1);
  EXPECT_EQ(drawer.GetColor(), GetParam().flash);
}

INSTANTIATE_TEST_SUITE_P(Buttons, FlashTest,
                         testing::Values(FlashCase{"Circle", {0.0f, 0.0f, 1.0f, 1.0f}},
                                         FlashCase{"Square", {1.0f, 0.0f, 0.0f, 1.0f}},
                                         FlashCase{"Stats", {1.0f, 0.7f, 0.016f, 1.0f}},
                                         FlashCase{"Quit", {0.0f, 1.0f, 0.0f, 1.0f}}),
                         [](const auto& info) { return std::string(info.param.button); });

TEST_F(MainMenuTest, ATapOnAnythingButTheFourButtonsDoesNothing) {
  harness.Open("MainMenu");
  // A collider whose name means nothing to the menu, in a free spot between the buttons.
  host::GameObject& stranger = harness.Host().GetWorld().CreateObject("Stranger");
  // The spot is chosen on the screen, at (270, 364.8), and turned into world coordinates because
  // objects are placed in the world.
  stranger.GetTransform().SetPosition(
      harness.Host().GetCamera().ScreenToWorld({0.5f * W, 0.38f * H, 0.0f}));
  host::BodyDef body;
  body.type = host::BodyType::Static;
  body.collider.radius = 0.1f;
  stranger.AddBody(body);
  // The new body gets a frame in the world before the taps begin.
  harness.RunFrames(1);
  harness.ClearEvents();

  const host::Vec2 taps[] = {{0.5f * W, 0.9f * H},    // the title
                             {0.1f * W, 0.62f * H},   // a drifting decoration
                             {0.5f * W, 0.38f * H}};  // the stranger
  for (const host::Vec2 tap : taps) harness.Tap(tap);
  harness.RunFrames(60);

  EXPECT_TRUE(harness.ScenesShown().empty());
  // Leaving the menu destroys its banner, so a "destroy_banner" call would betray an exit that had
  // begun even if no new scene had appeared.
  for (const std::string& line : harness.Events("ad")) {
    EXPECT_NE(JsonValue(line, "op"), "destroy_banner");
  }
  EXPECT_FALSE(harness.Engine().QuitRequested());
}

TEST_F(MainMenuTest, TheMenuMusicCarriesOnBetweenTheMenusWithOneSetOfPlayers) {
  harness.Open("MainMenu");
  // Kept for the end, where the same id proves that the player is still the same object and not a
  // replacement.
  const host::ObjectId menuPlayer = game::MenuPlayer::Instance()->GetGameObject().Id();
  EXPECT_EQ(harness.SoundPlays("menu"), 1);
  EXPECT_TRUE(game::MenuPlayer::Instance()->Sound().IsPlaying());
  EXPECT_FALSE(game::MusicPlayer::Instance()->Sound().IsPlaying());

  // The tour goes to the options and back, then to the best score and back, with one frame on each
  // new screen so that it can run before the next tap.
  harness.Tap(harness.ScreenPointOf("Square"));
  ASSERT_TRUE(harness.RunUntilScene("OptionsMenu"));
  harness.RunFrames(1);
  harness.Tap(harness.ScreenPointOf("Back"));
  ASSERT_TRUE(harness.RunUntilScene("MainMenu"));
  harness.RunFrames(1);
  harness.Tap(harness.ScreenPointOf("Stats"));
  ASSERT_TRUE(harness.RunUntilScene("BestScore"));
  harness.RunFrames(1);
  harness.Tap(harness.ScreenPointOf("Menu"));
  ASSERT_TRUE(harness.RunUntilScene("MainMenu"));
  harness.RunFrames(1);

  EXPECT_EQ(harness.SoundPlays("menu"), 1) << "the music never started over";
  EXPECT_TRUE(game::MenuPlayer::Instance()->Sound().IsPlaying());
  EXPECT_EQ(game::MenuPlayer::Instance()->GetGameObject().Id(), menuPlayer);
  // Counts the players over all the engine's objects. Instance() gives just one of each kind, so
  // it could not reveal a duplicate left by a second visit to the menu.
  int menuPlayers = 0, musicPlayers = 0, soundPlayers = 0;
  for (engine::SceneObject* object : harness.Engine().Objects()) {
    menuPlayers += object->GetScript<game::MenuPlayer>() != nullptr;
    musicPlayers += object->GetScript<game::MusicPlayer>() != nullptr;
    soundPlayers += object->GetScript<game::SoundPlayer>() != nullptr;
  }
  EXPECT_EQ(menuPlayers, 1);
  EXPECT_EQ(musicPlayers, 1);
  EXPECT_EQ(soundPlayers, 1);
}

TEST_F(MainMenuTest, TheMenuMusicGivesWayToTheGameMusic) {
  // With the switch at 0 the play button skips the instructions, which would otherwise start the
  // game music themselves.
  Prefs().SetInt("showInstructions", 0);
  harness.Open("MainMenu");

  harness.Tap(harness.ScreenPointOf("Circle"));
  ASSERT_TRUE(harness.RunUntilScene("Game"));
  harness.RunFrames(1);

  EXPECT_FALSE(game::MenuPlayer::Instance()->Sound().IsPlaying());
  EXPECT_TRUE(game::MusicPlayer::Instance()->Sound().IsPlaying());
}

}  // namespace
