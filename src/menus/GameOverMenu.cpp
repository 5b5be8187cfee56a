#include "menus/GameOverMenu.h"

#include "core/Constants.h"
#include "core/PreferenceKeys.h"
#include "core/SceneNames.h"
#include "core/SpriteNames.h"
#include "core/Statistics.h"
#include "host/Dates.h"
#include "menus/ScreenTexts.h"

namespace game {

namespace {

using core::Constants;
using core::PreferenceKeys;
using core::SceneNames;
using core::SpriteNames;

constexpr host::Color RED{1.0f, 0.0f, 0.0f, 1.0f};
constexpr host::Color GREEN{0.0f, 1.0f, 0.0f, 1.0f};

MenuButtonSetup ReplaySetup() {
  return {"Circle", Constants::lightPink, RED, SpriteNames::MENU_HEXAGON, 0.5, 0.5};
}
MenuButtonSetup MenuSetup() {
  return {"Triangle", Constants::lightGreen, GREEN, SpriteNames::MENU_SQUARE, 0.5, 0.28};
}

}  // namespace

void LayOutScoreLabel(host::Label& label, const ScoreLabelLayout& layout) {
  const float w = Constants::screenWidth;
  const float h = Constants::screenHeight;
  label.SetPosition({static_cast<float>(w * layout.x), static_cast<float>(h * layout.y)});
  label.SetFontSize(w / layout.fontDivisor);
  label.SetWidth(w);
  if (layout.heightDivisor > 0) label.SetHeight(w / layout.heightDivisor);
}

void GameOverMenu::Foresee(host::Host& host) {
  // Tinted as onFrame tints them; they turn from their second frame on.
  ForeseeMenuButton(host, ReplaySetup(), Constants::lightPink);
  ForeseeMenuButton(host, MenuSetup(), Constants::lightGreen);
}

void GameOverMenu::onBegin() {
  host::Host& host = GetHost();
  if (BANNER_ID.empty()) BANNER_ID = host.GetAds().Identifiers().BannerFor(SceneNames::GAME_OVER);
  adManager.emplace(host.GetAds());
  const float icon = Constants::screenWidth / 6.0f;

  circleScript = &buttons.Add(host, ReplaySetup(), *replayImage, icon, [this] { RestartGame(); });
  quitScript = &buttons.Add(host, MenuSetup(), *menuImage, icon, [this] { LoadMenu(); });
  buttons.SetBackButton(*quitScript);

  host::Preferences& prefs = host.GetPrefs();
  currentScoreValue->SetText(std::to_string(prefs.GetInt(PreferenceKeys::CURR_SCORE, 0)));
  bestScoreValue->SetText(std::to_string(prefs.GetInt(PreferenceKeys::MAX_SCORE, 0)));

  LayOutScoreLabel(*title, {0.5, 0.95, 10, 0});
  LayOutScoreLabel(*currentScore, {0.5, 0.87, 18, 10});
  LayOutScoreLabel(*currentScoreValue, {0.5, 0.82, 12, 0});
  LayOutScoreLabel(*bestScore, {0.5, 0.72, 18, 10});
  LayOutScoreLabel(*bestScoreValue, {0.5, 0.67, 12, 0});

  game = host.GetHistory().LastRecorded();
  reviewButton->AddClickListener([this] { OpenReview(); });
  shareButton->AddClickListener([this] { Share(); });
  modeTag->SetVisible(false);
  shareButton->SetVisible(false);
  shareNote->SetVisible(false);
  if (game != nullptr) ShowMode(*game);

  host.GetAds().Initialize(host.GetAds().Identifiers().application);
  RequestBanner();
}

void GameOverMenu::ShowMode(const host::GameRecord& played) {
  const host::Texts& texts = GetHost().GetTexts();
  switch (played.mode.kind) {
    case host::ModeKind::Classic:
      return;
    case host::ModeKind::Practice:
      modeTag->SetText(texts.Translate("Practice"));
      break;
    case host::ModeKind::Daily: {
      std::string tag =
          texts.Translate("Daily challenge") + "\n" + host::DateText(played.mode.date);
      // TRANSLATORS: a daily challenge played again on the same day, which counts for nothing.
      if (!played.dailyCounts) tag += "\n" + texts.Translate("for fun");
      modeTag->SetText(tag);
      shareButton->SetVisible(true);
      break;
    }
  }
  modeTag->SetVisible(true);
}

void GameOverMenu::Share() {
  if (game == nullptr) return;
  host::Host& host = GetHost();
  const int streak = core::StreakEndingOn(host.GetHistory().CountedDailyDates(), game->mode.date);
  const std::string pattern =
      // TRANSLATORS: the line a player shares after the daily challenge: the date, the points,
      // the right answers of all answers, and the days in a row, in this order.
      host.GetTexts().Translate("Mathdrift daily %s: %d points, %d of %d right, streak %d");
  const std::string line =
      Filled(pattern, {host::DateText(game->mode.date), std::to_string(game->score),
                       std::to_string(game->right), std::to_string(game->right + game->wrong),
                       std::to_string(streak)});
  const bool taken = host.GetApp().ShareText(line);
  host.GetEvents().Emit("share", host::EventFields().Add("text", line).Add("taken", taken));
  // TRANSLATORS: a short note under the share button: the result line is on the clipboard.
  const std::string copied = host.GetTexts().Translate("Copied");
  // TRANSLATORS: the note when the result line could not be put on the clipboard.
  const std::string notCopied = host.GetTexts().Translate("Could not copy");
  shareNote->SetText(taken ? copied : notCopied);
  shareNote->SetVisible(true);
  shareNoteLeft = SHARE_NOTE_SECONDS;
}

void GameOverMenu::OpenReview() {
  if (!buttons.TakeAll()) return;
  adManager->CloseBanner(banner);
  GetHost().GetScenes().LoadSceneAsync(core::SceneNames::REVIEW);
}

void GameOverMenu::onFrame() {
  if (shareNoteLeft > 0.0f) {
    shareNoteLeft -= GetHost().GetTime().DeltaTime();
    if (shareNoteLeft <= 0.0f) shareNote->SetVisible(false);
  }
  // Re-tinted every frame, so a flash lasts until the next one.
  TintMenuButton(*circleScript, Constants::lightPink);
  TintMenuButton(*quitScript, Constants::lightGreen);
  buttons.Press(PressedObject(GetHost()));
}

void GameOverMenu::RestartGame() {
  if (!buttons.Take(*circleScript)) return;
  adManager->CloseBanner(banner);
  // Again what was just played: a practice with its choices, the same day's challenge.
  if (game != nullptr) session->AskForNext(game->mode);
  PassInstructionsGate(*this, LoadNewGame());
}

void GameOverMenu::LoadMenu() {
  if (!buttons.Take(*quitScript)) return;
  adManager->CloseBanner(banner);
  GetHost().GetScenes().LoadSceneAsync(SceneNames::MAIN_MENU);
}

void GameOverMenu::RequestBanner() {
  banner = RequestBottomBanner(GetHost().GetAds(), BANNER_ID);
}

std::unique_ptr<LoadNewGameTask> GameOverMenu::LoadNewGame() {
  return std::make_unique<LoadNewGameTask>(GetHost().GetScenes(), false);
}

void GameOverMenu::onAppEvent(host::AppEvent event) {
  buttons.OnAppEvent(event);
}

}  // namespace game
