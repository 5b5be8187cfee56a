#include "menus/InstructionsManager.h"

#include "audio/PersistentPlayer.h"
#include "core/Constants.h"
#include "core/SceneNames.h"

namespace game {

namespace {

void PlaceButton(host::Button& button, const host::Camera& camera, float x, float y, float side) {
  const host::Vec3 screen = camera.ViewportToScreen({x, y, 0.0f});
  button.SetPosition({screen.x, screen.y});
  button.SetWidth(side);
  button.SetHeight(side);
}

}  // namespace

void InstructionsManager::onBegin() {
  planes.clear();
  counter = 0;
  isGameLoading = false;
  const host::Camera& camera = GetHost().GetCamera();
  const float w = core::Constants::screenWidth;
  PlaceButton(*closeModal, camera, 0.9f, 0.9f, w / 10.0f);
  closeModal->AddClickListener([this] { CloseModal(); });
  PlaceButton(*next, camera, 0.8f, 0.2f, w / 6.0f);
  next->AddClickListener([this] { NextInstruction(); });
  PlaceButton(*previous, camera, 0.2f, 0.2f, w / 6.0f);
  previous->AddClickListener([this] { PreviousInstruction(); });

  planes.emplace_back(*levelTitle, *levelText, *levelImage, camera);
  planes.emplace_back(*timeTitle, *timeText, *timeImage, camera);
  planes.emplace_back(*answerTitle, *answerText, *answerImage, camera);
  planes.emplace_back(*scoreTitle, *scoreText, *scoreImage, camera);
  planes.emplace_back(*shapeTitle, *shapeText, *shapesImage, camera);
  planes[static_cast<std::size_t>(counter)].EnableInstructionPage();

  // The game's music starts here, before the game, and runs on into it.
  host::SoundSource& music = MusicPlayer::Instance()->Sound();
  if (!music.IsPlaying()) music.Play();
  MenuPlayer::Instance()->Sound().Stop();
}

bool InstructionsManager::IsPastLastPage() const {
  return counter >= static_cast<std::int32_t>(planes.size());
}

void InstructionsManager::NextInstruction() {
  SoundPlayer::PlayClick();
  // The game is already loading; the page on show stays as it is until the scene goes.
  if (isGameLoading || IsPastLastPage()) return;
  ++counter;
  if (IsPastLastPage()) {
    CloseModal();
    return;
  }
  planes[static_cast<std::size_t>(counter - 1)].DisableInstructionPage();
  planes[static_cast<std::size_t>(counter)].EnableInstructionPage();
}

void InstructionsManager::PreviousInstruction() {
  SoundPlayer::PlayClick();
  // Going back while the game loads would show a page the player is about to lose.
  if (counter == 0 || isGameLoading || IsPastLastPage()) return;
  planes[static_cast<std::size_t>(counter)].DisableInstructionPage();
  --counter;
  planes[static_cast<std::size_t>(counter)].EnableInstructionPage();
}

void InstructionsManager::CloseModal() {
  // A second tap before the scene changes only clicks: one game, or the main menu, is on its
  // way already.
  if (isGameLoading || leaving) {
    SoundPlayer::PlayClick();
    return;
  }
  isGameLoading = true;
  GetHost().GetLog().Write("Clicked on close");
  SoundPlayer::PlayClick();
  // The switch stays as it is: the pages come again before every game until it is turned off.
  GetHost().GetWorld().StartStepTask(*this, LoadNewGame());
}

std::unique_ptr<LoadNewGameTask> InstructionsManager::LoadNewGame() {
  return std::make_unique<LoadNewGameTask>(GetHost().GetScenes(), false);
}

void InstructionsManager::onAppEvent(host::AppEvent event) {
  if (!host::IsBack(event) || isGameLoading || IsPastLastPage()) return;
  if (counter > 0) {
    PreviousInstruction();
    return;
  }
  if (leaving) return;
  leaving = true;
  SoundPlayer::PlayClick();
  GetHost().GetScenes().LoadSceneAsync(core::SceneNames::MAIN_MENU);
}

}  // namespace game
