/*
 * Holds one set of practice choices and mirrors it in the preferences and on the buttons. onBegin
 * reads the stored set and gives each button a listener; the listener's handler changes `choices`,
 * writes the one key concerned and calls Show, which repaints the buttons from `choices`. Start
 * and GoBack share the `leaving` flag, so the first of them to run decides where the screen goes.
 */
#include "menus/PracticeMenu.h"

#include <string>

#include "core/Operations.h"
#include "core/PreferenceKeys.h"
#include "core/SceneNames.h"
#include "menus/LoadNewGameTask.h"

namespace game {
namespace {

using core::PreferenceKeys;

constexpr host::Color CHOSEN{0.25f, 0.42f, 0.82f, 1.0f};
constexpr host::Color CHOSEN_TEXT{1.0f, 1.0f, 1.0f, 1.0f};
constexpr host::Color OFFERED{0.87f, 0.9f, 0.97f, 1.0f};
constexpr host::Color OFFERED_TEXT{0.16f, 0.2f, 0.42f, 1.0f};

void Mark(const PracticeMenu::Choice& choice, bool chosen) {
  choice.button->SetColor(chosen ? CHOSEN : OFFERED);
  choice.text->SetColor(chosen ? CHOSEN_TEXT : OFFERED_TEXT);
}

}  // namespace

void PracticeMenu::onBegin() {
  choices = PracticeChoices::Read(GetHost().GetPrefs());
  for (int i = 0; i < host::OPERATION_COUNT; ++i) {
    const auto operation = static_cast<host::Operation>(i);
    // Each listener holds its own copy of the operation, as the loop's variable is gone when a tap
    // comes.
    operations[static_cast<std::size_t>(i)].button->AddClickListener(
        [this, operation] { ToggleOperation(operation); });
  }
  for (int level = 1; level <= 4; ++level) {
    // Levels count from 1 and the array from 0, so level 4 is at index 3.
    levels[static_cast<std::size_t>(level - 1)].button->AddClickListener(
        [this, level] { ChooseLevel(level); });
  }
  withClock.button->AddClickListener([this] { ChooseClock(true); });
  withoutClock.button->AddClickListener([this] { ChooseClock(false); });
  plainSigns.button->AddClickListener([this] { ChooseSchoolSigns(false); });
  schoolSigns.button->AddClickListener([this] { ChooseSchoolSigns(true); });
  start->AddClickListener([this] { Start(); });
  back->AddClickListener([this] { GoBack(); });
  Show();
}

void PracticeMenu::ToggleOperation(host::Operation operation) {
  // The change is tried on a copy, so a refused tap leaves choices, store and buttons alone: with
  // one operation chosen, tapping it empties the copy and returns.
  host::OperationSet chosen = choices.operations;
  if (chosen.Has(operation)) {
    chosen.Remove(operation);
  } else {
    chosen.Add(operation);
  }
  // A practice deals something: the last operation chosen stays.
  if (chosen.Empty()) return;
  choices.operations = chosen;
  GetHost().GetPrefs().SetInt(PreferenceKeys::PRACTICE_OPERATIONS, chosen.bits);
  Show();
}

void PracticeMenu::ChooseLevel(int level) {
  choices.level = level;
  GetHost().GetPrefs().SetInt(PreferenceKeys::PRACTICE_LEVEL, level);
  Show();
}

void PracticeMenu::ChooseClock(bool clock) {
  choices.clock = clock;
  GetHost().GetPrefs().SetInt(PreferenceKeys::PRACTICE_CLOCK, clock ? 1 : 0);
  Show();
}

void PracticeMenu::ChooseSchoolSigns(bool school) {
  choices.schoolSigns = school;
  GetHost().GetPrefs().SetInt(PreferenceKeys::SCHOOL_SIGNS, school ? 1 : 0);
  Show();
}

void PracticeMenu::Show() {
  for (int i = 0; i < host::OPERATION_COUNT; ++i) {
    const auto operation = static_cast<host::Operation>(i);
    const Choice& choice = operations[static_cast<std::size_t>(i)];
    // The signs are written anew on each call because ChooseSchoolSigns alters the text of the
    // operation buttons as well as its own two marks.
    choice.text->SetText(core::ShownSign(operation, choices.schoolSigns));
    Mark(choice, choices.operations.Has(operation));
  }
  for (int level = 1; level <= 4; ++level) {
    Mark(levels[static_cast<std::size_t>(level - 1)], choices.level == level);
  }
  Mark(withClock, choices.clock);
  Mark(withoutClock, !choices.clock);
  Mark(plainSigns, !choices.schoolSigns);
  Mark(schoolSigns, choices.schoolSigns);
}

void PracticeMenu::Start() {
  if (leaving) return;
  leaving = true;
  // The mode is handed to the session first, so that the request is in place when the new game
  // starts.
  session->AskForNext(choices.Mode());
  StartNewGame(*this);
}

void PracticeMenu::GoBack() {
  if (leaving) return;
  leaving = true;
  GetHost().GetScenes().LoadSceneAsync(core::SceneNames::PROGRESS);
}

void PracticeMenu::onAppEvent(host::AppEvent event) {
  // After Start has run, a Back event finds `leaving` set and loads nothing.
  if (event == host::AppEvent::Back) GoBack();
}

}  // namespace game
