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

/// Where a score screen puts one of its labels: the label's centre and font size, its width,
/// and its height unless the scene's is kept (0). Fractions are of the safe area.
struct ScoreLabelLayout {
  double x = 0.5;           ///< Fraction of screenWidth.
  double y = 0.5;           ///< Fraction of screenHeight.
  float fontDivisor = 10;   ///< Font size is screenWidth divided by this.
  float heightDivisor = 0;  ///< Height is screenWidth divided by this; 0 keeps the scene's.
};

/// Lays a label out by `layout`; its width becomes the screen's width. The score screens
/// share it.
void LayOutScoreLabel(host::Label& label, const ScoreLabelLayout& layout);

/// The game-over screen: the last score and the best score, a replay button (through the
/// instructions when they are switched on) and a button back to the main menu. Around them,
/// where the layout leaves room: a button to the review of the game, what kind of game it was
/// unless classic, and after a daily challenge a button that shares its result.
class GameOverMenu final : public host::SceneBehaviour {
 public:
  /// This screen's banner ad unit; taken from the build's identifiers on first use.
  static inline std::string BANNER_ID;

  /// The title and the captions of the two scores, from the scene.
  host::Label* title = nullptr;
  host::Label* currentScore = nullptr;
  /// The last game's final score; filled in onBegin.
  host::Label* currentScoreValue = nullptr;
  host::Label* bestScore = nullptr;
  /// The best score; filled in onBegin.
  host::Label* bestScoreValue = nullptr;
  /// Icons over the replay and the menu buttons, from the scene.
  host::Image* replayImage = nullptr;
  host::Image* menuImage = nullptr;
  /// Opens the review of the game just played.
  host::Button* reviewButton = nullptr;
  /// The kind of game just played, beside the replay button; hidden after a classic one.
  host::Label* modeTag = nullptr;
  /// After a daily challenge: copies its result line, and the note that says so.
  host::Button* shareButton = nullptr;
  host::Label* shareNote = nullptr;
  /// What the screens ask of the next game; the content's, for the run.
  GameSession* session = nullptr;

  /// How long the note that the line was copied stays, in seconds.
  static constexpr float SHARE_NOTE_SECONDS = 2.0f;

  /// Says that the screen will come soon: its two buttons' pictures, as they are first drawn,
  /// can be made ahead.
  static void Foresee(host::Host& host);

  void onBegin() override;
  void onFrame() override;
  /// Back returns to the main menu, as the menu button does.
  void onAppEvent(host::AppEvent event) override;

 private:
  void RestartGame();
  void LoadMenu();
  void OpenReview();
  void ShowMode(const host::GameRecord& game);
  void Share();
  void RequestBanner();
  std::unique_ptr<LoadNewGameTask> LoadNewGame();

  MenuShapeScript* circleScript = nullptr;
  MenuShapeScript* quitScript = nullptr;
  MenuButtons buttons;
  /// The game just played; none when the screen was reached some other way.
  const host::GameRecord* game = nullptr;
  float shareNoteLeft = 0.0f;
  host::AdHandle banner;
  std::optional<AdManager> adManager;
};

}  // namespace game
