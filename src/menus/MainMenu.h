#pragma once
#include <memory>
#include <optional>
#include <string>

#include "ads/AdManager.h"
#include "host/Host.h"
#include "menus/GameSession.h"
#include "menus/LoadNewGameTask.h"
#include "menus/MenuButtons.h"
#include "menus/MenuShapeScript.h"

namespace game {

/// The main menu, first scene of every run and the hub the other menus return to. On
/// creation it measures the safe area every layout rests on; on begin it builds its four
/// buttons, writes the missing settings, levels the persistent players and starts the menu
/// music; each frame it turns a press on a button into play, options, best score or quit. A
/// button of its own below them starts the daily challenge.
class MainMenu final : public host::SceneBehaviour {
 public:
  /// This screen's banner ad unit; taken from the build's identifiers on first use.
  static inline std::string BANNER_ID;

  /// The scene's title text; the scene places and styles it.
  host::Label* title = nullptr;
  /// Flash colour of the play button.
  host::Color darkBlue{0.0f, 0.0f, 1.0f, 1.0f};
  /// Flash colour of the options button.
  host::Color darkRed{1.0f, 0.0f, 0.0f, 1.0f};
  /// The title picture and the icons over the play, options, quit and best-score buttons,
  /// from the scene; laid out in onBegin.
  host::Image* titleImage = nullptr;
  host::Image* playImage = nullptr;
  host::Image* settingsImage = nullptr;
  host::Image* quitImage = nullptr;
  host::Image* statsImage = nullptr;
  /// Starts the daily challenge; the scene places it in the space below the quit button.
  host::Button* dailyButton = nullptr;
  /// What the screens ask of the next game; the content's, for the run.
  GameSession* session = nullptr;

  /// The line that asks for a second Escape before quitting, from the scene; hidden until then,
  /// and shown in the daily button's place.
  host::Label* quitNote = nullptr;

  /// How long the note waits for the second Escape, in seconds.
  static constexpr float QUIT_NOTE_SECONDS = 2.0f;

  void onCreate() override;
  void onBegin() override;
  void onFrame() override;
  /// Back quits, as the quit button does. Escape only asks, with the note, and quits when it
  /// comes again while the note is up.
  void onAppEvent(host::AppEvent event) override;

 private:
  void PlayGame();
  void PlayDaily();
  void OpenOptionsWindow();
  void OpenStats();
  void QuitGame();
  /// The note in the daily button's place, or the button back.
  void ShowQuitNote(bool shown);
  void RequestBanner();
  std::unique_ptr<LoadNewGameTask> LoadNewGame();
  void WriteMissingPreferences();
  void StartMenuMusic();

  MenuShapeScript* quitScript = nullptr;
  MenuShapeScript* optionsScript = nullptr;
  MenuShapeScript* playScript = nullptr;
  MenuShapeScript* statsScript = nullptr;
  MenuButtons buttons;
  /// What is left of the note's time; 0 while it is hidden.
  float quitNoteLeft = 0.0f;
  host::AdHandle banner;
  std::optional<AdManager> adManager;
};

}  // namespace game
