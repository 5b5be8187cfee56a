#pragma once
#include <array>
#include <string_view>

#include "host/Host.h"
#include "menus/GameSession.h"
#include "menus/PracticeChoices.h"

namespace game {

/// The practice set-up: which operations are dealt (any but none), the start level, a clock of
/// 60 seconds or none, and school signs. Every tap changes one choice and stores it at once;
/// start plays a practice of the choices.
class PracticeMenu final : public host::SceneBehaviour {
 public:
  /// A button that stands for one choice, and its word.
  struct Choice {
    host::Button* button = nullptr;
    host::Label* text = nullptr;
  };

  // From the scene.
  /// By host::Operation.
  std::array<Choice, host::OPERATION_COUNT> operations;
  /// Levels 1 to 4.
  std::array<Choice, 4> levels;
  /// The 60-second clock, and none.
  Choice withClock, withoutClock;
  /// * and /, and × and ÷.
  Choice plainSigns, schoolSigns;
  host::Button* start = nullptr;
  host::Button* back = nullptr;
  /// What the screens ask of the next game; the content's, for the run.
  GameSession* session = nullptr;

  void onBegin() override;
  /// Back returns to the progress screen, as the back button does.
  void onAppEvent(host::AppEvent event) override;

  const PracticeChoices& Choices() const { return choices; }

 private:
  void ToggleOperation(host::Operation operation);
  void ChooseLevel(int level);
  void ChooseClock(bool clock);
  void ChooseSchoolSigns(bool school);
  /// Shows each choice as chosen or not.
  void Show();
  void Start();
  void GoBack();

  PracticeChoices choices;
  bool leaving = false;
};

}  // namespace game
