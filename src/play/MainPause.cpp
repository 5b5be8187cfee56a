// The game scene's head-up display, pause panel and sound switch; the rounds and the scoring
// are in Main.cpp.
#include "audio/PersistentPlayer.h"
#include "core/Constants.h"
#include "core/PreferenceKeys.h"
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

void Place(host::Widget* widget, float x, float y) {
  if (widget != nullptr) widget->SetPosition({x, y});
}

void SetSide(host::Widget* widget, float side) {
  if (widget == nullptr) return;
  widget->SetWidth(side);
  widget->SetHeight(side);
}

void Scale(host::Widget* widget, float s) {
  if (widget != nullptr) widget->SetScale({s, s, 1.0f});
}

void Fill(host::Label* label, const std::string& text, float fontSize) {
  if (label == nullptr) return;
  label->SetText(text);
  label->SetFontSize(fontSize);
}

void FontSize(host::Label* label, float fontSize) {
  if (label != nullptr) label->SetFontSize(fontSize);
}

void Text(host::Label* label, const std::string& text) {
  if (label != nullptr) label->SetText(text);
}

void Picture(host::Button* button, const host::Sprite* sprite) {
  if (button != nullptr) button->SetSprite(sprite);
}

void Volume(host::SoundSource* sound, float volume) {
  if (sound != nullptr) sound->SetVolume(volume);
}

// The shortest text that reads back as the same float: a full minute shows as "60".
std::string FloatText(float value) {
  return host::ShortestText(value);
}

host::SoundSource* Click() {
  SoundPlayer* player = SoundPlayer::Instance();
  return player != nullptr ? &player->Sound() : nullptr;
}

void PlayClick() {
  if (host::SoundSource* click = Click()) click->Play();
}

host::SoundSource* Music() {
  MusicPlayer* player = MusicPlayer::Instance();
  return player != nullptr ? &player->Sound() : nullptr;
}

}  // namespace

void Main::LayOutHud() {
  const float font = W() / 14.4f;
  const float icon = W() / 10.0f;
  Fill(currLevel, std::to_string(level), font);
  Place(currLevel, 0.1f * W(), 0.15f * H());
  Place(levelImage, 0.1f * W(), 0.21f * H());
  SetSide(levelImage, icon);
  Fill(currScore, std::to_string(score), font);
  Place(currScore, 0.88f * W(), 0.15f * H());
  Place(scoreImage, 0.88f * W(), 0.21f * H());
  SetSide(scoreImage, icon);
  Fill(timeLeft, FloatText(time), font);
  Place(timeLeft, 0.9f * W(), 0.85f * H());
  Place(timeImage, 0.9f * W(), 0.91f * H());
  SetSide(timeImage, icon);
  Fill(currAnswer, answer, font);
  Place(currAnswer, 0.1f * W(), 0.85f * H());
  Place(answerImage, 0.1f * W(), 0.91f * H());
  SetSide(answerImage, icon);
}

void Main::PlaceSwitches() {
  Place(pauseButton, 0.1f * W(), 0.55f * H());
  Scale(pauseButton, W() / 7.2f);
  Place(soundButton, 0.9f * W(), 0.55f * H());
  Scale(soundButton, W() / 7.2f);
}

void Main::PrepareAudio() {
  const host::Preferences& prefs = GetHost().GetPrefs();
  Volume(Click(), prefs.GetFloat(core::PreferenceKeys::SOUND_VOLUME, 0.0f));
  if (MenuPlayer* menu = MenuPlayer::Instance()) menu->Sound().Stop();
  // Music that runs on from the instructions must not start over.
  if (host::SoundSource* music = Music(); music != nullptr && !music->IsPlaying()) music->Play();
}

void Main::SizePausePanel() {
  const float font = W() / 12.0f;
  FontSize(continueScoreName, font);
  FontSize(continueScoreValue, font);
  FontSize(continueAnswerValue, font);
  FontSize(continueTimeValue, font);
  FontSize(continueLevelValue, font);
  Scale(goToMainMenu, W() / 6.0f);
  Scale(continueGame, W() / 3.5f);
}

void Main::ShowSoundSwitch() {
  const host::Preferences& prefs = GetHost().GetPrefs();
  // Either volume up counts as sound on; the music's is read only when the effects are silent.
  isSoundOn = prefs.GetFloat(core::PreferenceKeys::SOUND_VOLUME, 0.0f) != 0.0f ||
              prefs.GetFloat(core::PreferenceKeys::GAME_VOLUME, 0.0f) != 0.0f;
  Picture(soundButton, isSoundOn ? soundOnSprite : soundOffSprite);
}

void Main::LayOutPausePanel() {
  const float icon = 0.125f * W();
  Place(continueGame, 0.5f * W(), 0.55f * H());
  Place(goToMainMenu, 0.5f * W(), 0.85f * H());
  Place(continueScoreImage, 0.2f * W(), 0.25f * H());
  SetSide(continueScoreImage, icon);
  Place(continueScoreValue, 0.2f * W(), 0.15f * H());
  Text(continueScoreValue, std::to_string(score));
  Place(continueTimeImage, 0.4f * W(), 0.25f * H());
  SetSide(continueTimeImage, icon);
  Place(continueTimeValue, 0.4f * W(), 0.15f * H());
  Text(continueTimeValue, std::to_string(static_cast<int>(time)));
  Place(continueAnswerImage, 0.6f * W(), 0.25f * H());
  SetSide(continueAnswerImage, icon);
  Place(continueAnswerValue, 0.6f * W(), 0.15f * H());
  Text(continueAnswerValue, answer);
  Place(continueLevelImage, 0.8f * W(), 0.25f * H());
  SetSide(continueLevelImage, icon);
  Place(continueLevelValue, 0.8f * W(), 0.15f * H());
  Text(continueLevelValue, std::to_string(level));
}

void Main::onAppEvent(host::AppEvent event) {
  if (leaving) return;
  switch (event) {
    case host::AppEvent::Hidden:
    case host::AppEvent::FocusLost:
      if (!isPauseOn) PauseOnClick(Cause::Hidden);
      break;
    case host::AppEvent::Back:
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
  const char* name = cause == Cause::Hidden ? "hidden" : cause == Cause::Key ? "key" : "button";
  GetHost().GetEvents().Emit(paused ? "pause" : "resume", host::EventFields().Add("cause", name));
}

void Main::PauseOnClick(Cause cause) {
  if (leaving) return;
  // Nobody hears a hidden game; a click held until it comes back would sound out of place.
  if (cause != Cause::Hidden) PlayClick();
  isPauseOn = !isPauseOn;
  ReportPause(isPauseOn, cause);
  host::Host& h = GetHost();
  if (isPauseOn) {
    Picture(pauseButton, playSprite);
    if (panel != nullptr) panel->SetVisible(true);
    LayOutPausePanel();
    h.GetAds().HideBanner(banner);
    h.GetApp().SetSleepPolicy(host::SleepPolicy::SystemSetting);
  } else {
    SetShapesPaused(false);
    Picture(pauseButton, pauseSprite);
    if (panel != nullptr) panel->SetVisible(false);
    h.GetApp().SetSleepPolicy(host::SleepPolicy::NeverSleep);
    h.GetAds().ShowBanner(banner);
  }
}

void Main::ContinueGame(Cause cause) {
  if (leaving) return;
  PlayClick();
  if (!isPauseOn) {
    isPauseOn = true;
    ReportPause(true, cause);
    return;
  }
  ReportPause(false, cause);
  SetShapesPaused(false);
  Picture(pauseButton, pauseSprite);
  if (panel != nullptr) panel->SetVisible(false);
  // The screen may go on sleeping as the system likes: only the pause button's resume keeps
  // it awake again.
  GetHost().GetAds().ShowBanner(banner);
  isPauseOn = false;
}

void Main::GoToMainMenu() {
  // One tap starts the one move; the panel stays as it is until the scene goes.
  if (leaving) return;
  leaving = true;
  PlayClick();
  // The banner would otherwise outlive the scene, hidden and never used again.
  adManager->CloseBanner(banner);
  GetHost().GetScenes().LoadSceneAsync(std::string(core::Constants::MAIN_MENU));
}

void Main::SoundOnClick() {
  isSoundOn = !isSoundOn;
  const host::Preferences& prefs = GetHost().GetPrefs();
  if (!isSoundOn) {
    Picture(soundButton, soundOffSprite);
    // Paused, not stopped, so that switching back on goes on where the music was.
    if (host::SoundSource* music = Music()) {
      music->Pause();
      music->SetVolume(prefs.GetFloat(core::PreferenceKeys::GAME_VOLUME, 0.0f));
    }
    Volume(Click(), 0.0f);
    Volume(correctClickedAudio, 0.0f);
    Volume(incorrectClickedAudio, 0.0f);
  } else {
    Picture(soundButton, soundOnSprite);
    Volume(Click(), prefs.GetFloat(core::PreferenceKeys::SOUND_VOLUME, 0.0f));
    if (host::SoundSource* music = Music()) music->Resume();
    Volume(correctClickedAudio, prefs.GetFloat(core::PreferenceKeys::SOUND_VOLUME, 0.0f));
    Volume(incorrectClickedAudio, prefs.GetFloat(core::PreferenceKeys::SOUND_VOLUME, 0.0f));
  }
  // Silent after muting: the click's own volume is 0 by now.
  PlayClick();
}

void Main::SetShapesPaused(bool paused) {
  for (ShapeScript* shape : shapes) shape->SetIsPaused(paused);
}

}  // namespace game
