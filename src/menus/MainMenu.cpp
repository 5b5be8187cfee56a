#include "menus/MainMenu.h"

#include "audio/PersistentPlayer.h"
#include "core/Constants.h"
#include "core/PreferenceKeys.h"
#include "core/SceneNames.h"
#include "core/SpriteNames.h"
#include "menus/StartScene.h"

namespace game {

namespace {

using core::Constants;
using core::PreferenceKeys;
using core::SceneNames;
using core::SpriteNames;

constexpr int FRAME_RATE = 60;
// The amber the best-score button flashes.
constexpr host::Color AMBER{1.0f, 0.7f, 0.016f, 1.0f};
constexpr host::Color GREEN{0.0f, 1.0f, 0.0f, 1.0f};

}  // namespace

void PrepareScreen(host::Host& host) {
  host::Application& app = host.GetApp();
  app.SetTargetFrameRate(FRAME_RATE);
  // Every scene lays itself out from these, so they must be set before any other screen
  // begins; a notch or rounded corners make them smaller than the screen.
  Constants::screenWidth = app.SafeArea().width;
  Constants::screenHeight = app.SafeArea().height;
}

void MainMenu::onCreate() {
  PrepareScreen(GetHost());
}

void MainMenu::onBegin() {
  host::Host& host = GetHost();
  if (BANNER_ID.empty()) BANNER_ID = host.GetAds().Identifiers().BannerFor(SceneNames::MAIN_MENU);
  adManager.emplace(host.GetAds());
  const float w = Constants::screenWidth;
  const float h = Constants::screenHeight;
  const float icon = w / 6.0f;

  playScript = &buttons.Add(
      host, {"Circle", Constants::lightBlue, darkBlue, SpriteNames::MENU_HEXAGON, 0.5, 0.7},
      *playImage, icon, [this] { PlayGame(); });
  optionsScript = &buttons.Add(
      host, {"Square", Constants::lightRed, darkRed, SpriteNames::MENU_SQUARE, 0.25, 0.48},
      *settingsImage, icon, [this] { OpenOptionsWindow(); });
  statsScript =
      &buttons.Add(host, {"Stats", Constants::yellow, AMBER, SpriteNames::MENU_SQUARE, 0.75, 0.48},
                   *statsImage, icon, [this] { OpenStats(); });
  quitScript = &buttons.Add(
      host, {"Quit", Constants::lightGreen, GREEN, SpriteNames::MENU_HEXAGON, 0.5, 0.26},
      *quitImage, icon, [this] { QuitGame(); });
  buttons.SetBackButton(*quitScript);
  // A game asked for and never played is forgotten: play starts what it always starts.
  session->ForgetAsked();
  dailyButton->AddClickListener([this] { PlayDaily(); });

  titleImage->SetPosition({0.5f * w, 0.9f * h});
  titleImage->SetWidth(w);
  titleImage->SetHeight(h / 3.0f);
  // In the daily button's place, the one room below the quit button, for as long as it shows.
  quitNote->SetPosition({0.5f * w, 0.125f * h});
  quitNote->SetWidth(0.9f * w);
  quitNote->SetHeight(w / 10.0f);
  quitNote->SetFontSize(w / 20.0f);

  // Defaults first: on a fresh install a player's own onBegin has read silence, and the
  // volumes below must come from the freshly written values.
  WriteMissingPreferences();
  host::Preferences& prefs = host.GetPrefs();
  MusicPlayer::Instance()->Sound().SetVolume(prefs.GetFloat(PreferenceKeys::GAME_VOLUME, 0.0f));
  MenuPlayer::Instance()->Sound().SetVolume(prefs.GetFloat(PreferenceKeys::MENU_VOLUME, 0.0f));
  SoundPlayer::Instance()->Sound().SetVolume(prefs.GetFloat(PreferenceKeys::SOUND_VOLUME, 0.0f));
  StartMenuMusic();

  TintMenuButton(*playScript, playScript->mainColor);
  TintMenuButton(*optionsScript, optionsScript->mainColor);
  TintMenuButton(*quitScript, quitScript->mainColor);
  TintMenuButton(*statsScript, statsScript->mainColor);

  host.GetAds().Initialize(host.GetAds().Identifiers().application);
  RequestBanner();
}

void MainMenu::WriteMissingPreferences() {
  host::Preferences& prefs = GetHost().GetPrefs();
  if (!prefs.HasKey(PreferenceKeys::SHOW_INSTRUCTIONS)) {
    prefs.SetInt(PreferenceKeys::SHOW_INSTRUCTIONS, 1);
  }
  if (!prefs.HasKey(PreferenceKeys::GAME_VOLUME)) prefs.SetFloat(PreferenceKeys::GAME_VOLUME, 1.0f);
  if (!prefs.HasKey(PreferenceKeys::SOUND_VOLUME)) {
    prefs.SetFloat(PreferenceKeys::SOUND_VOLUME, 1.0f);
  }
  if (!prefs.HasKey(PreferenceKeys::MENU_VOLUME)) prefs.SetFloat(PreferenceKeys::MENU_VOLUME, 1.0f);
}

void MainMenu::StartMenuMusic() {
  MusicPlayer::Instance()->Sound().Stop();
  host::SoundSource& menuMusic = MenuPlayer::Instance()->Sound();
  menuMusic.SetLoop(true);
  // Back from the options or the best score, the music is still running: let it run on.
  if (!menuMusic.IsPlaying()) menuMusic.Play();
}

void MainMenu::onFrame() {
  if (quitNoteLeft > 0.0f) {
    quitNoteLeft -= GetHost().GetTime().DeltaTime();
    if (quitNoteLeft <= 0.0f) {
      quitNoteLeft = 0.0f;
      ShowQuitNote(false);
    }
  }
  buttons.Press(PressedObject(GetHost()));
}

void MainMenu::PlayGame() {
  if (!buttons.Take(*playScript)) return;
  PassInstructionsGate(*this, LoadNewGame());
  // The gate's loads are asynchronous, so the banner still goes in this very frame.
  adManager->CloseBanner(banner);
}

void MainMenu::PlayDaily() {
  if (!buttons.TakeAll()) return;
  session->AskForNext(session->Daily(GetHost().GetCalendar()));
  PassInstructionsGate(*this, LoadNewGame());
  adManager->CloseBanner(banner);
}

void MainMenu::OpenOptionsWindow() {
  if (!buttons.Take(*optionsScript)) return;
  adManager->CloseBanner(banner);
  GetHost().GetScenes().LoadSceneAsync(SceneNames::OPTIONS_MENU);
}

void MainMenu::OpenStats() {
  if (!buttons.Take(*statsScript)) return;
  adManager->CloseBanner(banner);
  GetHost().GetScenes().LoadSceneAsync(SceneNames::BEST_SCORE);
}

void MainMenu::QuitGame() {
  if (!buttons.Take(*quitScript)) return;
  adManager->CloseBanner(banner);
  GetHost().GetApp().Quit();
}

void MainMenu::RequestBanner() {
  banner = RequestBottomBanner(GetHost().GetAds(), BANNER_ID);
}

std::unique_ptr<LoadNewGameTask> MainMenu::LoadNewGame() {
  return std::make_unique<LoadNewGameTask>(GetHost().GetScenes(), false);
}

void MainMenu::ShowQuitNote(bool shown) {
  quitNote->SetVisible(shown);
  dailyButton->SetVisible(!shown);
}

void MainMenu::onAppEvent(host::AppEvent event) {
  // Escape is also the way back from every other screen, so a player leaving the game-over
  // screen in a hurry presses it twice: here it asks first. The phone's Back keeps the meaning
  // its platform gives it.
  if (event == host::AppEvent::Escape && quitNoteLeft <= 0.0f) {
    quitNoteLeft = QUIT_NOTE_SECONDS;
    ShowQuitNote(true);
    return;
  }
  buttons.OnAppEvent(event);
}

}  // namespace game
