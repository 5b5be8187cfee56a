#pragma once
#include <optional>
#include <string>

#include "ads/AdManager.h"
#include "host/Host.h"
#include "menus/MenuButtons.h"
#include "menus/MenuShapeScript.h"

namespace game {

/// The best-score screen: the best score, a button back to the main menu and a play button
/// that goes straight into the game, past the loading screen and the instructions; below them
/// a button to the player's progress.
class BestScoreMenu final : public host::SceneBehaviour {
 public:
  /// This screen's banner ad unit; taken from the build's identifiers on first use.
  static inline std::string BANNER_ID;

  /// The title and the caption of the best score, from the scene.
  host::Label* title = nullptr;
  host::Label* bestScore = nullptr;
  /// The best score; filled in onBegin.
  host::Label* bestScoreValue = nullptr;
  /// Icons over the menu and the play buttons, from the scene.
  host::Image* menuImage = nullptr;
  host::Image* playImage = nullptr;
  /// Opens the progress screen; the scene places it below the play button.
  host::Button* progressButton = nullptr;

  void onBegin() override;
  void onFrame() override;
  /// Back returns to the main menu, as the back button does.
  void onAppEvent(host::AppEvent event) override;

 private:
  void LoadMenu();
  void LoadGame();
  void OpenProgress();
  void RequestBanner();

  MenuShapeScript* menuScript = nullptr;
  MenuShapeScript* playScript = nullptr;
  MenuButtons buttons;
  host::AdHandle banner;
  std::optional<AdManager> adManager;
};

}  // namespace game
