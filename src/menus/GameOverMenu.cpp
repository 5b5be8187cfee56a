#include "menus/GameOverMenu.h"

#include "core/Constants.h"
#include "core/PreferenceKeys.h"
#include "core/SceneNames.h"
#include "core/SpriteNames.h"

namespace game {

namespace {

using core::Constants;
using core::PreferenceKeys;
using core::SceneNames;
using core::SpriteNames;

constexpr host::Color RED{1.0f, 0.0f, 0.0f, 1.0f};
constexpr host::Color GREEN{0.0f, 1.0f, 0.0f, 1.0f};

}  // namespace

void LayOutScoreLabel(host::Label& label, const ScoreLabelLayout& layout) {
  const float w = Constants::screenWidth;
  const float h = Constants::screenHeight;
  label.SetPosition({static_cast<float>(w * layout.x), static_cast<float>(h * layout.y)});
  label.SetFontSize(w / layout.fontDivisor);
  label.SetWidth(w);
  if (layout.heightDivisor > 0) label.SetHeight(w / layout.heightDivisor);
}

void GameOverMenu::onBegin() {
  host::Host& host = GetHost();
  if (BANNER_ID.empty()) BANNER_ID = host.GetAds().Identifiers().BannerFor(SceneNames::GAME_OVER);
  adManager.emplace(host.GetAds());
  const float icon = Constants::screenWidth / 6.0f;

  circleScript =
      &buttons.Add(host, {"Circle", Constants::lightPink, RED, SpriteNames::MENU_HEXAGON, 0.5, 0.5},
                   *replayImage, icon, [this] { RestartGame(); });
  quitScript = &buttons.Add(
      host, {"Triangle", Constants::lightGreen, GREEN, SpriteNames::MENU_SQUARE, 0.5, 0.28},
      *menuImage, icon, [this] { LoadMenu(); });
  buttons.SetBackButton(*quitScript);

  host::Preferences& prefs = host.GetPrefs();
  currentScoreValue->SetText(std::to_string(prefs.GetInt(PreferenceKeys::CURR_SCORE, 0)));
  bestScoreValue->SetText(std::to_string(prefs.GetInt(PreferenceKeys::MAX_SCORE, 0)));

  LayOutScoreLabel(*title, {0.5, 0.95, 10, 0});
  LayOutScoreLabel(*currentScore, {0.5, 0.87, 18, 10});
  LayOutScoreLabel(*currentScoreValue, {0.5, 0.82, 12, 0});
  LayOutScoreLabel(*bestScore, {0.5, 0.72, 18, 10});
  LayOutScoreLabel(*bestScoreValue, {0.5, 0.67, 12, 0});

  host.GetAds().Initialize(host.GetAds().Identifiers().application);
  RequestBanner();
}

void GameOverMenu::onFrame() {
  // Re-tinted every frame, so a flash lasts until the next one.
  TintMenuButton(*circleScript, Constants::lightPink);
  TintMenuButton(*quitScript, Constants::lightGreen);
  buttons.Press(PressedObject(GetHost()));
}

void GameOverMenu::RestartGame() {
  if (!buttons.Take(*circleScript)) return;
  adManager->CloseBanner(banner);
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
