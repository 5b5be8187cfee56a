// The game scene as a phone app: a hidden or unfocused window pauses it, and the keys work the
// pause panel and the two switches through the same paths as the buttons.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/PersistentPlayer.h"
#include "support/GameHarness.h"
#include "support/GameSceneFixture.h"

namespace {

using harness::JsonValue;
using host::AppEvent;

// Each test starts from a game already in play with an empty event log, sends app events or taps
// real widgets, then reads the outcome from three places: the game's own state, the widgets on
// show and the logged pause and resume events. The cause in those events tells a key, a button, a
// hidden window and a lost focus apart.
class AppEvents : public harness::GameSceneTest {
 protected:
  void Start() {
    harness::HarnessOptions options;
    options.adLoadDelaySeconds = 0.0;
    Open(options, [](host::Preferences& prefs) {
      // The sound key test reads this 0.8 back and compares it with the music's volume, so muting
      // by setting the volume to zero would be noticed.
      prefs.SetFloat("gameVolume", 0.8f);
      prefs.SetFloat("soundVolume", 1.0f);
    });
    run->RunFrames(30);
    // Drops whatever the set-up frames logged, so that PauseTrail holds only what the test itself
    // caused.
    run->ClearEvents();
  }

  // Taps the screen where the widget stands instead of calling its Click, so the press takes the
  // whole input path.
  void Press(const std::string& widget) { run->Tap(run->Widget(widget).GetPosition()); }

  // The pause and resume events since the last clear, as "pause:cause" and "resume:cause".
  std::vector<std::string> PauseTrail() const {
    // Other event types are skipped and the log's order is kept: a tap on the pause button
    // followed by the Back key gives "pause:button", "resume:key".
    std::vector<std::string> trail;
    for (const std::string& line : run->Events()) {
      const std::string type = JsonValue(line, "type");
      if (type == "pause" || type == "resume")
        trail.push_back(type + ":" + JsonValue(line, "cause"));
    }
    return trail;
  }
  bool Suspended() { return run->Backend().Audio().IsSuspended(); }
  host::SleepPolicy Sleep() const { return run->Host().GetApp().GetSleepPolicy(); }
};

struct PausingCase {
  const char* name;
  AppEvent event;
  const char* cause;
  int clicks;  ///< A pause the player did not ask for here does not click.
};

class PausingEvent : public AppEvents, public testing::WithParamInterface<PausingCase> {};

TEST_P(PausingEvent, OpensThePausePanelAsThePauseButtonWould) {
  Start();
  // Read before the event is sent, so that the exact comparison at the end also covers the frame
  // in which the event arrives.
  const float time = Main().GetTime();

  run->Send(GetParam().event);

  EXPECT_TRUE(Main().IsPauseOn());
  EXPECT_TRUE(run->Widget("panel").IsShown());
  EXPECT_EQ(run->Widget<host::Button>("pauseButton").GetSprite(),
            run->Host().GetSprites().Find("Icon.Play"));
  // Comparing the whole list also rules out a second pause or a resume straight after it.
  EXPECT_EQ(PauseTrail(), std::vector<std::string>{std::string("pause:") + GetParam().cause});
  EXPECT_EQ(run->Clicks(), GetParam().clicks);
  run->RunFrames(30);
  EXPECT_EQ(Main().GetTime(), time) << "the event's own frame stood still already";
}

// The two keys share the cause "key" and click once, as a press by the player does; the two window
// events are silent.
INSTANTIATE_TEST_SUITE_P(Events, PausingEvent,
                         testing::Values(PausingCase{"Hidden", AppEvent::Hidden, "hidden", 0},
                                         PausingCase{"FocusLost", AppEvent::FocusLost, "focus", 0},
                                         PausingCase{"Back", AppEvent::Back, "key", 1},
                                         PausingCase{"PauseKey", AppEvent::TogglePause, "key", 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AppEvents, AGameHiddenStaysPausedWhenItComesBack) {
  Start();
  run->Send(AppEvent::Hidden);
  EXPECT_TRUE(Suspended()) << "nobody hears a hidden game";

  // Coming back must not resume the game, and hiding it again while it is paused must not log
  // another pause.
  run->Send(AppEvent::Shown);
  run->Send(AppEvent::FocusGained);
  run->Send(AppEvent::Hidden);
  run->Send(AppEvent::FocusLost);
  run->RunFrames(10);

  EXPECT_TRUE(Main().IsPauseOn());
  EXPECT_TRUE(run->Widget("panel").IsShown());
  EXPECT_EQ(PauseTrail(), std::vector<std::string>{"pause:hidden"});
  // The suspended audio follows the window and not the pause: showing the window lifts it although
  // the panel is still open.
  run->Send(AppEvent::Shown);
  EXPECT_FALSE(Suspended());
  EXPECT_TRUE(game::MusicPlayer::Instance()->Sound().IsPlaying());
}

struct ResumeCase {
  const char* name;
  AppEvent key;
  host::SleepPolicy sleepAfter;  ///< As the button each key stands for leaves it.
};

class KeyResume : public AppEvents, public testing::WithParamInterface<ResumeCase> {};

TEST_P(KeyResume, GoesOnAsItsButtonWould) {
  Start();
  Press("pauseButton");
  const float time = Main().GetTime();

  run->Send(GetParam().key);

  EXPECT_FALSE(Main().IsPauseOn());
  EXPECT_FALSE(run->Widget("panel").IsShown());
  // Here the two keys part: Back leaves the system's own sleep setting, while the pause key keeps
  // the screen awake.
  EXPECT_EQ(Sleep(), GetParam().sleepAfter);
  EXPECT_EQ(PauseTrail(), (std::vector<std::string>{"pause:button", "resume:key"}));
  run->RunFrames(10);
  EXPECT_LT(Main().GetTime(), time);
}

// Back on the panel is its continue button; the pause key is the pause switch.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyResume,
    testing::Values(ResumeCase{"Back", AppEvent::Back, host::SleepPolicy::SystemSetting},
                    ResumeCase{"PauseKey", AppEvent::TogglePause, host::SleepPolicy::NeverSleep}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AppEvents, TheButtonsReportThemselvesAsTheCause) {
  Start();
  Press("pauseButton");
  Press("continueGame");
  // The second round uses the pause button both ways, since it is a switch; the first one resumed
  // through the panel's continue button.
  Press("pauseButton");
  Press("pauseButton");

  EXPECT_EQ(PauseTrail(), (std::vector<std::string>{"pause:button", "resume:button", "pause:button",
                                                    "resume:button"}));
}

TEST_F(AppEvents, TheSoundKeyIsTheSoundSwitch) {
  Start();
  const host::Sprite* on = run->Host().GetSprites().Find("Icon.SoundOn");
  const host::Sprite* off = run->Host().GetSprites().Find("Icon.SoundOff");
  auto& button = run->Widget<host::Button>("soundButton");
  ASSERT_TRUE(Main().IsSoundOn());

  run->Send(AppEvent::ToggleSound);
  EXPECT_FALSE(Main().IsSoundOn());
  EXPECT_EQ(button.GetSprite(), off);
  // The fallback of -1 differs from the 0.8 stored in Start, so a lost preference cannot pass for
  // a kept volume.
  EXPECT_EQ(game::MusicPlayer::Instance()->Sound().GetVolume(),
            run->Host().GetPrefs().GetFloat("gameVolume", -1.0f))
      << "the music is paused, its volume kept, as by the switch";

  // Key, button and key take turns on one switch; if each path kept a state of its own, one of
  // these steps would leave the sound the wrong way round.
  Press("soundButton");
  EXPECT_TRUE(Main().IsSoundOn());
  EXPECT_EQ(button.GetSprite(), on);
  run->Send(AppEvent::ToggleSound);
  EXPECT_FALSE(Main().IsSoundOn());
  EXPECT_TRUE(PauseTrail().empty());
}

}  // namespace
