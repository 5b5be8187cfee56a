// The game scene's head-up display, pause panel and sound switch; the rounds and the scoring
// are in Main.cpp.
#include "audio/PersistentPlayer.h"
#include "core/Constants.h"
#include "core/PreferenceKeys.h"
#include "core/SceneNames.h"
#include "host/NumberText.h"
#include "play/Main.h"
#include "play/ShapeScript.h"

namespace game {
namespace {

float W() {
  return core::Constants::screenWidth;
}
float H() {
  return core::Constants::screenHeight;
}

void SetSide(host::Widget& widget, float side) {
  widget.SetWidth(side);
  widget.SetHeight(side);
}

void Scale(host::Widget& widget, float s) {
  widget.SetScale({s, s, 1.0f});
}

void Fill(host::Label& label, const std::string& text, float fontSize) {
  label.SetText(text);
  label.SetFontSize(fontSize);
}

// The shortest text that reads back as the same float: a full minute shows as "60".
std::string FloatText(float value) {
  return host::ShortestText(value);
}

host::SoundSource* Click() {
  SoundPlayer* player = SoundPlayer::Instance();
  return player != nullptr ? &player->Sound() : nullptr;
}

// The click may be absent: the game scene does not bring the persistent players itself.
void SetClickVolume(float volume) {
  if (host::SoundSource* click = Click()) click->SetVolume(volume);
}

host::SoundSource* Music() {
  MusicPlayer* player = MusicPlayer::Instance();
  return player != nullptr ? &player->Sound() : nullptr;
}

}  // namespace

void Main::LayOutHud() {
  const float font = W() / 14.4f;
  const float icon = W() / 10.0f;
  Fill(*currLevel, std::to_string(level), font);
  currLevel->SetPosition({0.1f * W(), 0.15f * H()});
  levelImage->SetPosition({0.1f * W(), 0.21f * H()});
  SetSide(*levelImage, icon);
  Fill(*currScore, std::to_string(score), font);
  currScore->SetPosition({0.88f * W(), 0.15f * H()});
  scoreImage->SetPosition({0.88f * W(), 0.21f * H()});
  SetSide(*scoreImage, icon);
  // Without a clock the time counts up from 0.
  Fill(*timeLeft, FloatText(HasClock() ? time : 0.0f), font);
  timeLeft->SetPosition({0.9f * W(), 0.85f * H()});
  timeImage->SetPosition({0.9f * W(), 0.91f * H()});
  SetSide(*timeImage, icon);
  Fill(*currAnswer, answer, font);
  currAnswer->SetPosition({0.1f * W(), 0.85f * H()});
  answerImage->SetPosition({0.1f * W(), 0.91f * H()});
  SetSide(*answerImage, icon);
}

void Main::PlaceSwitches() {
  pauseButton->SetPosition({0.1f * W(), 0.55f * H()});
  Scale(*pauseButton, W() / 7.2f);
  soundButton->SetPosition({0.9f * W(), 0.55f * H()});
  Scale(*soundButton, W() / 7.2f);
}

void Main::PrepareAudio() {
  const host::Preferences& prefs = GetHost().GetPrefs();
  SetClickVolume(prefs.GetFloat(core::PreferenceKeys::SOUND_VOLUME, 0.0f));
  if (MenuPlayer* menu = MenuPlayer::Instance()) menu->Sound().Stop();
  // Music that runs on from the instructions must not start over.
  if (host::SoundSource* music = Music(); music != nullptr && !music->IsPlaying()) music->Play();
}

void Main::SizePausePanel() {
  const float font = W() / 12.0f;
  continueScoreName->SetFontSize(font);
  continueScoreValue->SetFontSize(font);
  continueAnswerValue->SetFontSize(font);
  continueTimeValue->SetFontSize(font);
  continueLevelValue->SetFontSize(font);
  Scale(*goToMainMenu, W() / 6.0f);
  Scale(*continueGame, W() / 3.5f);
}

void Main::ShowSoundSwitch() {
  const host::Preferences& prefs = GetHost().GetPrefs();
  // Either volume up counts as sound on; the music's is read only when the effects are silent.
  isSoundOn = prefs.GetFloat(core::PreferenceKeys::SOUND_VOLUME, 0.0f) != 0.0f ||
              prefs.GetFloat(core::PreferenceKeys::GAME_VOLUME, 0.0f) != 0.0f;
  soundButton->SetSprite(isSoundOn ? soundOnSprite : soundOffSprite);
}

void Main::LayOutPausePanel() {
  const float icon = 0.125f * W();
  continueGame->SetPosition({0.5f * W(), 0.55f * H()});
  goToMainMenu->SetPosition({0.5f * W(), 0.85f * H()});
  continueScoreImage->SetPosition({0.2f * W(), 0.25f * H()});
  SetSide(*continueScoreImage, icon);
  continueScoreValue->SetPosition({0.2f * W(), 0.15f * H()});
  continueScoreValue->SetText(std::to_string(score));
  continueTimeImage->SetPosition({0.4f * W(), 0.25f * H()});
  SetSide(*continueTimeImage, icon);
  continueTimeValue->SetPosition({0.4f * W(), 0.15f * H()});
  continueTimeValue->SetText(std::to_string(static_cast<int>(HasClock() ? time : playedSeconds)));
  continueAnswerImage->SetPosition({0.6f * W(), 0.25f * H()});
  SetSide(*continueAnswerImage, icon);
  continueAnswerValue->SetPosition({0.6f * W(), 0.15f * H()});
  continueAnswerValue->SetText(answer);
  continueLevelImage->SetPosition({0.8f * W(), 0.25f * H()});
  SetSide(*continueLevelImage, icon);
  continueLevelValue->SetPosition({0.8f * W(), 0.15f * H()});
  continueLevelValue->SetText(std::to_string(level));
}

void Main::onAppEvent(host::AppEvent event) {
  if (leaving) return;
  switch (event) {
    case host::AppEvent::Hidden:
      if (!isPauseOn) PauseOnClick(Cause::Hidden);
      break;
    case host::AppEvent::FocusLost:
      if (!isPauseOn) PauseOnClick(Cause::Focus);
      break;
    case host::AppEvent::Back:
    case host::AppEvent::Escape:
      if (isPauseOn) {
        ContinueGame(Cause::Key);
      } else {
        PauseOnClick(Cause::Key);
      }
      break;
    case host::AppEvent::TogglePause:
      PauseOnClick(Cause::Key);
      break;
    case host::AppEvent::ToggleSound:
      SoundOnClick();
      break;
    default:
      break;
  }
}

void Main::ReportPause(bool paused, Cause cause) {
  const char* name = cause == Cause::Hidden  ? "hidden"
                     : cause == Cause::Focus ? "focus"
                     : cause == Cause::Key   ? "key"
                                             : "button";
  GetHost().GetEvents().Emit(paused ? "pause" : "resume", host::EventFields().Add("cause", name));
}

void Main::PauseOnClick(Cause cause) {
  if (leaving) return;
  // Nobody hears a hidden game, and a player who turned to another window did not press
  // anything here: a click would sound out of place in both.
  if (cause != Cause::Hidden && cause != Cause::Focus) SoundPlayer::PlayClick();
  isPauseOn = !isPauseOn;
  ReportPause(isPauseOn, cause);
  host::Host& h = GetHost();
  if (isPauseOn) {
    pauseButton->SetSprite(playSprite);
    panel->SetVisible(true);
    LayOutPausePanel();
    h.GetAds().HideBanner(banner);
    h.GetApp().SetSleepPolicy(host::SleepPolicy::SystemSetting);
  } else {
    SetShapesPaused(false);
    pauseButton->SetSprite(pauseSprite);
    panel->SetVisible(false);
    h.GetApp().SetSleepPolicy(host::SleepPolicy::NeverSleep);
    h.GetAds().ShowBanner(banner);
  }
}

void Main::ContinueGame(Cause cause) {
  if (leaving) return;
  SoundPlayer::PlayClick();
  if (!isPauseOn) {
    isPauseOn = true;
    ReportPause(true, cause);
    return;
  }
  ReportPause(false, cause);
  SetShapesPaused(false);
  pauseButton->SetSprite(pauseSprite);
  panel->SetVisible(false);
  // The screen may go on sleeping as the system likes: only the pause button's resume keeps
  // it awake again.
  GetHost().GetAds().ShowBanner(banner);
  isPauseOn = false;
}

void Main::GoToMainMenu() {
  // One tap starts the one move; the panel stays as it is until the scene goes.
  if (leaving) return;
  leaving = true;
  SoundPlayer::PlayClick();
  // The banner would otherwise outlive the scene, hidden and never used again.
  adManager->CloseBanner(banner);
  GetHost().GetScenes().LoadSceneAsync(core::SceneNames::MAIN_MENU);
}

void Main::SoundOnClick() {
  isSoundOn = !isSoundOn;
  const host::Preferences& prefs = GetHost().GetPrefs();
  if (!isSoundOn) {
    soundButton->SetSprite(soundOffSprite);
    // Paused, not stopped, so that switching back on goes on where the music was.
    if (host::SoundSource* music = Music()) {
      music->Pause();
      music->SetVolume(prefs.GetFloat(core::PreferenceKeys::GAME_VOLUME, 0.0f));
    }
    SetClickVolume(0.0f);
    correctClickedAudio->SetVolume(0.0f);
    incorrectClickedAudio->SetVolume(0.0f);
  } else {
    soundButton->SetSprite(soundOnSprite);
    const float effects = prefs.GetFloat(core::PreferenceKeys::SOUND_VOLUME, 0.0f);
    SetClickVolume(effects);
    if (host::SoundSource* music = Music()) music->Resume();
    correctClickedAudio->SetVolume(effects);
    incorrectClickedAudio->SetVolume(effects);
  }
  // Silent after muting: the click's own volume is 0 by now.
  SoundPlayer::PlayClick();
}

void Main::SetShapesPaused(bool paused) {
  for (ShapeScript* shape : shapes) shape->SetIsPaused(paused);
}

}  // namespace game
