/*
 * Runs the best-score screen. onBegin builds the two shape buttons, shows the stored score and
 * requests the banner; it must come before the other methods, which dereference the scripts and ad
 * manager it sets. Each frame re-tints the shapes, then hands the pressed object to the button
 * set. All three exits claim the buttons, close the banner and start an asynchronous load.
 */
#include "menus/BestScoreMenu.h"

#include "core/Constants.h"
#include "core/PreferenceKeys.h"
#include "core/SceneNames.h"
#include "core/SpriteNames.h"
#include "menus/GameOverMenu.h"
#include "menus/LoadNewGameTask.h"

namespace game {

namespace {

using core::Constants;
using core::SceneNames;
using core::SpriteNames;

constexpr host::Color RED{1.0f, 0.0f, 0.0f, 1.0f};

}  // namespace

void BestScoreMenu::onBegin() {
  host::Host& host = GetHost();
  // Static, so an identifier found once also serves later instances of this screen.
  if (BANNER_ID.empty()) BANNER_ID = host.GetAds().Identifiers().BannerFor(SceneNames::BEST_SCORE);
  adManager.emplace(host.GetAds());
  const float icon = Constants::screenWidth / 6.0f;

  menuScript =
      &buttons.Add(host, {"Menu", Constants::lightPink, RED, SpriteNames::MENU_HEXAGON, 0.5, 0.55},
                   *menuImage, icon, [this] { LoadMenu(); });
  buttons.SetBackButton(*menuScript);
  playScript =
      &buttons.Add(host, {"Play", Constants::yellow, RED, SpriteNames::MENU_SQUARE, 0.5, 0.28},
                   *playImage, icon, [this] { LoadGame(); });

  progressButton->AddClickListener([this] { OpenProgress(); });

  // With no stored score the label reads "0".
  bestScoreValue->SetText(
      std::to_string(host.GetPrefs().GetInt(core::PreferenceKeys::MAX_SCORE, 0)));

  LayOutScoreLabel(*title, {0.5, 0.95, 10, 0});
  LayOutScoreLabel(*bestScore, {0.5, 0.87, 18, 10});
  LayOutScoreLabel(*bestScoreValue, {0.5, 0.82, 12, 0});

  host.GetAds().Initialize(host.GetAds().Identifiers().application);
  RequestBanner();
}

void BestScoreMenu::onFrame() {
  // Re-tinted every frame, so a flash lasts until the next one.
  TintMenuButton(*menuScript, Constants::lightPink);
  TintMenuButton(*playScript, playScript->mainColor);
  buttons.Press(PressedObject(GetHost()));
}

void BestScoreMenu::LoadMenu() {
  // The load finishes in a later frame at the earliest, so input can still arrive here; a refused
  // claim leaves before the banner or the scene is touched.
  if (!buttons.Take(*menuScript)) return;
  adManager->CloseBanner(banner);
  GetHost().GetScenes().LoadSceneAsync(SceneNames::MAIN_MENU);
}

void BestScoreMenu::LoadGame() {
  if (!buttons.Take(*playScript)) return;
  adManager->CloseBanner(banner);
  GetHost().GetScenes().LoadSceneAsync(SceneNames::GAME);
}

void BestScoreMenu::OpenProgress() {
  // The progress button has no shape script to pass to Take, so the claim names none.
  if (!buttons.TakeAll()) return;
  adManager->CloseBanner(banner);
  GetHost().GetScenes().LoadSceneAsync(core::SceneNames::PROGRESS);
}

void BestScoreMenu::RequestBanner() {
  banner = RequestBottomBanner(GetHost().GetAds(), BANNER_ID);
}

void BestScoreMenu::onAppEvent(host::AppEvent event) {
  buttons.OnAppEvent(event);
}

}  // namespace game
