#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "host/Host.h"
#include "menus/InstructionPage.h"
#include "menus/LoadNewGameTask.h"

namespace game {

/// The instructions shown before a game while the switch is on: five pages browsed with a
/// previous and a next button, and closed, from any page or by going on from the last, into
/// a new game through the loading screen.
class InstructionsManager final : public host::SceneBehaviour {
 public:
  /// The three buttons, from the scene; laid out and wired in onBegin.
  host::Button* closeModal = nullptr;
  host::Button* next = nullptr;
  host::Button* previous = nullptr;
  /// Title and text of the pages on the level, the time, the answer, the score and the shapes.
  host::Label* levelTitle = nullptr;
  host::Label* levelText = nullptr;
  host::Label* timeTitle = nullptr;
  host::Label* timeText = nullptr;
  host::Label* answerTitle = nullptr;
  host::Label* answerText = nullptr;
  host::Label* scoreTitle = nullptr;
  host::Label* scoreText = nullptr;
  host::Label* shapeTitle = nullptr;
  host::Label* shapeText = nullptr;
  /// The pictures of the five pages.
  host::Image* levelImage = nullptr;
  host::Image* timeImage = nullptr;
  host::Image* answerImage = nullptr;
  host::Image* scoreImage = nullptr;
  host::Image* shapesImage = nullptr;

  void onBegin() override;
  /// Back turns to the previous page, as its button does; from the first page it leaves for
  /// the main menu.
  void onAppEvent(host::AppEvent event) override;

 private:
  void NextInstruction();
  void PreviousInstruction();
  void CloseModal();
  std::unique_ptr<LoadNewGameTask> LoadNewGame();
  /// True once going on from the last page has started the game.
  bool IsPastLastPage() const;

  std::vector<InstructionPage> planes;
  std::int32_t counter = 0;
  /// Set once the close button or the last page has started the game: the game is on its way
  /// and no button starts it again.
  bool isGameLoading = false;
  /// True once Back from the first page has started the load of the main menu.
  bool leaving = false;
};

}  // namespace game
