/*
 * Follows the options screen's settings from stored preference to widget to audio player, and back
 * again when a widget is moved. The evidence is the stored values, the preference write events,
 * the click count and the log lines. Building the screen can itself run handlers, so most tests
 * first store the values the scene's widgets already have, and those that watch user input clear
 * the events after opening.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/PersistentPlayer.h"
#include "support/GameHarness.h"

namespace {

using harness::JsonValue;

class OptionsMenuTest : public testing::Test {
 protected:
  /// Stores the values the scene's widgets start with, so that building fires no handler.
  void StoreSceneValues() {
    // Call this before opening the screen: the handlers run while it is built, so values stored
    // later would not keep them quiet.
    Prefs().SetFloat("gameVolume", 1.0f);
    Prefs().SetFloat("soundVolume", 1.0f);
    Prefs().SetFloat("menuVolume", 1.0f);
    Prefs().SetInt("showInstructions", 1);
  }
  // Counts the recorded preference events whose key matches exactly; the comparison adds 0 or 1
  // for each line.
  int Writes(const std::string& key) const {
    int count = 0;
    for (const std::string& line : harness.Events("pref")) count += JsonValue(line, "key") == key;
    return count;
  }
  // Compares whole lines, so "ON" is not found inside a longer message.
  bool Logged(const std::string& text) const {
    for (const std::string& line : harness.LogLines()) {
      if (line == text) return true;
    }
    return false;
  }
  // A key other than the first two falls through to the menu player, so pass one of the three
  // volume keys. The players must exist already, which the tests ensure by opening the screen
  // first.
  static float PlayerVolume(const std::string& key) {
    if (key == "gameVolume") return game::MusicPlayer::Instance()->Sound().GetVolume();
    if (key == "soundVolume") return game::SoundPlayer::Instance()->Sound().GetVolume();
    return game::MenuPlayer::Instance()->Sound().GetVolume();
  }
  host::Preferences& Prefs() { return harness.Host().GetPrefs(); }

  harness::GameHarness harness;
};

// Nothing is stored beforehand, and the screen is reached by tapping through from the main menu,
// so the widgets must show the defaults.
TEST_F(OptionsMenuTest, AfterAFreshInstallTheSlidersStartFullAndTheSwitchOn) {
  harness.Open("MainMenu");
  harness.Tap(harness.ScreenPointOf("Square"));
  ASSERT_TRUE(harness.RunUntilScene("OptionsMenu"));
  harness.RunFrames(1);

  for (const char* slider : {"gameVolumeSlider", "soundVolumeSlider", "menuVolumeSlider"}) {
    EXPECT_FLOAT_EQ(harness.Widget<host::Slider>(slider).GetValue(), 1.0f) << slider;
  }
  EXPECT_TRUE(harness.Widget<host::Toggle>("showInstructionsToggle").IsOn());
}

struct BuildCase {
  const char* description;
  const char* key;
  // A float for both kinds of widget; for the switch it is cast to int before it is stored.
  float stored;
  // Differs from `stored` where the handler rewrites the value: a switch stored as 3 ends as 0.
  float storedAfter;
  int writes;  ///< Of `key`, while the screen is built.
  int clicks;
  // Empty when neither "ON" nor "OFF" may be logged.
  const char* logLine;
};

class OptionsBuildTest : public OptionsMenuTest, public testing::WithParamInterface<BuildCase> {};

TEST_P(OptionsBuildTest, AWidgetWhoseSceneValueDiffersFromTheStoreRunsItsHandlerOnce) {
  const BuildCase& c = GetParam();
  StoreSceneValues();
  const bool isSwitch = std::string(c.key) == "showInstructions";
  if (isSwitch) {
    // Overwrites one of the values set just above, so at most one widget differs from its scene
    // value and the counts below belong to it.
    Prefs().SetInt(c.key, static_cast<int>(c.stored));
  } else {
    Prefs().SetFloat(c.key, c.stored);
  }
  harness.Open("OptionsMenu");

  EXPECT_EQ(Writes(c.key), c.writes);
  EXPECT_EQ(harness.Clicks(), c.clicks);
  // Checks both directions: a line must appear when one is expected, and neither may appear
  // otherwise.
  EXPECT_EQ(Logged("ON") || Logged("OFF"), *c.logLine != '\0');
  if (*c.logLine != '\0') {
    EXPECT_TRUE(Logged(c.logLine));
  }
  if (isSwitch) {
    // The fallback of -1 matches no expected value, so a missing key fails the test.
    EXPECT_EQ(Prefs().GetInt(c.key, -1), static_cast<int>(c.storedAfter));
    EXPECT_EQ(harness.Widget<host::Toggle>("showInstructionsToggle").IsOn(), c.storedAfter == 1.0f);
  } else {
    EXPECT_FLOAT_EQ(Prefs().GetFloat(c.key, -1.0f), c.storedAfter);
    EXPECT_FLOAT_EQ(harness.Widget<host::Slider>(std::string(c.key) + "Slider").GetValue(),
                    c.storedAfter);
    EXPECT_FLOAT_EQ(PlayerVolume(c.key), c.storedAfter);
  }
}

// A stored 3 does not read as on: the switch goes from on to off, and its handler writes 0, clicks
// once and logs "OFF". Among the sliders just the sound one clicks, and that click is counted even
// at volume 0.
INSTANTIATE_TEST_SUITE_P(
    StoredValues, OptionsBuildTest,
    testing::Values(BuildCase{"AllAsTheSceneHasThem", "gameVolume", 1.0f, 1.0f, 0, 0, ""},
                    BuildCase{"GameVolume", "gameVolume", 0.3f, 0.3f, 1, 0, ""},
                    BuildCase{"SoundVolumeZero", "soundVolume", 0.0f, 0.0f, 1, 1, ""},
                    BuildCase{"MenuVolume", "menuVolume", 0.6f, 0.6f, 1, 0, ""},
                    BuildCase{"SwitchOff", "showInstructions", 0.0f, 0.0f, 1, 1, "OFF"},
                    BuildCase{"SwitchAtAnotherValue", "showInstructions", 3.0f, 0.0f, 1, 1, "OFF"}),
    [](const auto& info) { return std::string(info.param.description); });

struct SliderCase {
  const char* key;
  int clicksPerChange;
};

class OptionsSliderTest : public OptionsMenuTest, public testing::WithParamInterface<SliderCase> {};

TEST_P(OptionsSliderTest, EveryChangeIsStoredAndHeardAtOnce) {
  const std::string key = GetParam().key;
  StoreSceneValues();
  harness.Open("OptionsMenu");
  harness.ClearEvents();
  host::Slider& slider = harness.Widget<host::Slider>(key + "Slider");
  const host::Vec2 centre = slider.GetPosition();

  // Pressing the middle of the slider sets half its range, 0.5. The checks come before the
  // release, so the change has to take effect during the press.
  harness.Press(centre);
  EXPECT_NEAR(slider.GetValue(), 0.5f, 1e-5f);
  EXPECT_FLOAT_EQ(Prefs().GetFloat(key, -1.0f), slider.GetValue());
  EXPECT_FLOAT_EQ(PlayerVolume(key), slider.GetValue());
  EXPECT_EQ(harness.Clicks(), GetParam().clicksPerChange);

  harness.Drag({0.0f, centre.y});
  // Letting go at the point already dragged to must not count as a further change, or the click
  // total below would exceed two changes' worth.
  harness.Release({0.0f, centre.y});
  EXPECT_FLOAT_EQ(slider.GetValue(), 0.0f);
  EXPECT_FLOAT_EQ(Prefs().GetFloat(key, -1.0f), 0.0f);
  EXPECT_FLOAT_EQ(PlayerVolume(key), 0.0f);
  EXPECT_EQ(harness.Clicks(), 2 * GetParam().clicksPerChange);
  EXPECT_EQ(harness.SceneName(), "OptionsMenu");
}

INSTANTIATE_TEST_SUITE_P(Sliders, OptionsSliderTest,
                         testing::Values(SliderCase{"gameVolume", 0}, SliderCase{"soundVolume", 1},
                                         SliderCase{"menuVolume", 0}),
                         [](const auto& info) { return std::string(info.param.key); });

TEST_F(OptionsMenuTest, TheSwitchStoresItsStateWithAClickAndALine) {
  StoreSceneValues();
  harness.Open("OptionsMenu");
  harness.ClearEvents();
  host::Toggle& toggle = harness.Widget<host::Toggle>("showInstructionsToggle");

  // The stored 1 makes the switch start on, so the first tap turns it off and the second on again.
  // The click count runs on over both taps.
  harness.Tap(toggle.GetPosition());
  EXPECT_FALSE(toggle.IsOn());
  EXPECT_EQ(Prefs().GetInt("showInstructions", -1), 0);
  EXPECT_TRUE(Logged("OFF"));
  EXPECT_EQ(harness.Clicks(), 1);

  harness.Tap(toggle.GetPosition());
  EXPECT_TRUE(toggle.IsOn());
  EXPECT_EQ(Prefs().GetInt("showInstructions", -1), 1);
  EXPECT_TRUE(Logged("ON"));
  EXPECT_EQ(harness.Clicks(), 2);
}

TEST_F(OptionsMenuTest, TheBackButtonFlashesBlueAndReturnsToTheMainMenu) {
  StoreSceneValues();
  harness.Open("OptionsMenu");
  host::GameObject& back = harness.Object("Back");
  const host::Vec2 icon = harness.Widget<host::Image>("backImage").GetPosition();
  // The icon is a widget and the button a world object, so both have to land on the same screen
  // point for a tap on the picture to hit.
  EXPECT_NEAR(icon.x, harness.ScreenPointOf("Back").x, 0.01f);
  EXPECT_NEAR(icon.y, harness.ScreenPointOf("Back").y, 0.01f);

  // Press and release are sent separately because the blue can be observed only between them.
  harness.Press(harness.ScreenPointOf("Back"));
  EXPECT_EQ(back.GetSpriteDrawer()->GetColor(), (host::Color{0.0f, 0.0f, 1.0f, 1.0f}));
  harness.Release(harness.ScreenPointOf("Back"));

  EXPECT_TRUE(harness.RunUntilScene("MainMenu"));
}

TEST_F(OptionsMenuTest, ATapOffTheBackButtonLeavesTheScreenAndTheSettingsAlone) {
  StoreSceneValues();
  harness.Open("OptionsMenu");
  harness.ClearEvents();

  harness.Tap(harness.Widget<host::Label>("title").GetPosition());
  harness.Tap(harness.Widget<host::Label>("gameVolume").GetPosition());
  // Gives a scene change wrongly started by the taps time to show up in the events.
  harness.RunFrames(60);

  EXPECT_EQ(harness.SceneName(), "OptionsMenu");
  EXPECT_TRUE(harness.Events("scene").empty());
  EXPECT_TRUE(harness.Events("pref").empty());
}

}  // namespace
