#pragma once
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ads/AdManager.h"
#include "host/Host.h"
#include "play/GameRecorder.h"

namespace game {

class ShapeScript;

/// The controller of the game scene "Game": deals rounds of four answer shapes, counts the
/// minute down, scores taps, moves the level, and runs the head-up display, the pause panel,
/// the sound switch and the scene's ads. The scene builder sets every scene reference below
/// before the script is attached, sprites aside; all of them must outlive the scene's first
/// frame. A reference left unset stops the scene's first onBegin with std::logic_error.
class Main final : public host::SceneBehaviour {
 public:
  /// Builds the table of body colours; everything else waits for onBegin.
  Main();

  // Scene references, set by the scene builder; widgets and sounds are owned by the host.

  /// Head-up values: level, score, seconds left, target answer.
  host::Label* currLevel = nullptr;
  host::Label* currScore = nullptr;
  host::Label* timeLeft = nullptr;
  host::Label* currAnswer = nullptr;
  /// Icons beside the head-up values.
  host::Image* levelImage = nullptr;
  host::Image* scoreImage = nullptr;
  host::Image* timeImage = nullptr;
  host::Image* answerImage = nullptr;
  /// The pause switch and the sound switch.
  host::Button* pauseButton = nullptr;
  host::Button* soundButton = nullptr;
  /// Pause-button icon while running and while paused.
  const host::Sprite* pauseSprite = nullptr;
  const host::Sprite* playSprite = nullptr;
  /// Sound-button icon with sound on and off.
  const host::Sprite* soundOnSprite = nullptr;
  const host::Sprite* soundOffSprite = nullptr;
  /// The pause panel, parent of everything on it; shown only while paused.
  host::Widget* panel = nullptr;
  /// The pause panel's buttons.
  host::Button* continueGame = nullptr;
  host::Button* goToMainMenu = nullptr;
  /// The pause panel's values and caption.
  host::Label* continueScoreValue = nullptr;
  host::Label* continueTimeValue = nullptr;
  host::Label* continueAnswerValue = nullptr;
  host::Label* continueLevelValue = nullptr;
  host::Label* continueScoreName = nullptr;
  /// Icons above the pause panel's values.
  host::Image* continueScoreImage = nullptr;
  host::Image* continueTimeImage = nullptr;
  host::Image* continueAnswerImage = nullptr;
  host::Image* continueLevelImage = nullptr;
  /// Click sounds for a right and a wrong tap.
  host::SoundSource* correctClickedAudio = nullptr;
  host::SoundSource* incorrectClickedAudio = nullptr;
  /// Ends a game that has no clock; hidden in every other.
  host::Button* finishButton = nullptr;

  /// The kind of game: classic unless the scene builder hands another over before the scene
  /// begins.
  host::GameMode mode;

  /// Seconds before the clock runs out at which the screen after the game is foreseen.
  static constexpr float FORESEE_END_SECONDS = 3.0f;
  /// Says what the screen after the game shows first, so that the host can make its pictures
  /// while the game's last seconds run; called once, FORESEE_END_SECONDS before the clock runs
  /// out (never in a game without a clock). May be left empty.
  std::function<void(host::Host&)> foreseeEnd;

  /// Starts a game: resets the state, deals the first round, lays out the display, wires the
  /// buttons, prepares the audio and starts the ads.
  void onBegin() override;
  /// Counts down, ends the game when the time is spent, and tests for a tap; while paused,
  /// only keeps the shapes frozen.
  void onFrame() override;
  /// The platform and the keys, through the same paths as the buttons: a hidden or unfocused
  /// window opens the pause panel as a tap on pause would, and the game stays paused when it
  /// comes back; Back opens the panel or continues from it; the pause and sound keys work the
  /// two switches.
  void onAppEvent(host::AppEvent event) override;

  /// The interstitial's opening handler: holds the game music and the sounds. Static, since
  /// the ad may open after this scene has gone.
  static void HandleAdOnLoaded(host::AdHandle sender, const host::AdEventArgs& args);
  /// The interstitial's closed handler: lets the game music and the sounds go on.
  static void HandleAdClose(host::AdHandle sender, const host::AdEventArgs& args);

  // Read-only views for tests and tools.

  /// Difficulty level, 1 to 4, and the score, which may be negative.
  int GetLevel() const { return level; }
  int GetScore() const { return score; }
  /// Seconds left; below 0 once the game has ended.
  float GetTime() const { return time; }
  /// The run counter: right answers in a row, or wrong ones counted negatively.
  int GetConsecutive() const { return consecutive; }
  /// The round's target answer as shown.
  const std::string& GetAnswer() const { return answer; }
  bool IsPauseOn() const { return isPauseOn; }
  bool IsSoundOn() const { return isSoundOn; }
  /// The scene's banner (empty once destroyed) and interstitial.
  host::AdHandle GetBanner() const { return banner; }
  host::AdHandle GetInterstitial() const { return interstitial; }
  /// A copy of the scene's generator as it stands now; legal once the scene has begun.
  host::Random GetRandom() const { return *rand; }
  /// The current round's answer shapes, in dealing order.
  const std::vector<ShapeScript*>& GetShapes() const { return shapes; }
  /// What the game has kept of itself so far.
  const host::GameRecord& GetRecord() const { return recorder.Record(); }

 private:
  // Rounds and scoring.
  void CreateShapes();
  int GenerateAnswer(int forLevel, host::Random& from);
  /// A fresh equation for this round, from the clock's tick unless `daily` deals the round.
  core::Equation MakeEquation(bool isCorrect, int value, host::Random* daily);
  void DestroyShapes();
  void CheckForHits();
  void LevelUpOrDown(host::GameObject& shape);
  void UpdateScore(host::GameObject& shape);
  void FlashShape(host::GameObject& shape);
  void PopShapeSound(host::GameObject& shape);
  void UpdateMaxScore(int finalScore);
  void EndGame();
  void RecordGame();
  bool HasClock() const { return mode.kind != host::ModeKind::Practice || mode.clock; }
  void ReportMode();

  // Set-up, pause and sound.
  /// Throws std::logic_error naming the first scene reference left unset.
  void RequireSceneReferences() const;
  void LayOutHud();
  void PlaceSwitches();
  void PrepareAudio();
  void SizePausePanel();
  void ShowSoundSwitch();
  void LayOutPausePanel();
  /// What asked for a pause or a resume, as the event stream names it.
  enum class Cause { Button, Hidden, Focus, Key };
  void PauseOnClick(Cause cause = Cause::Button);
  void SoundOnClick();
  void ContinueGame(Cause cause = Cause::Button);
  void ReportPause(bool paused, Cause cause);
  void GoToMainMenu();
  void SetShapesPaused(bool paused);

  // Ads.
  void RequestBanner();
  void RequesInterstitial();

  int level = 1;
  int score = 0;
  float time = 60.0f;
  int consecutive = 0;
  std::string answer = "0";
  std::optional<host::Random> rand;
  std::vector<ShapeScript*> shapes;
  std::vector<host::GameObject*> shapeObjects;
  std::array<host::Color, 7> colors;
  bool isPauseOn = false;
  bool isSoundOn = false;
  /// Seconds of play: only frames that are not paused count.
  float playedSeconds = 0.0f;
  /// Rounds dealt so far; the first round is 1.
  int roundNumber = 0;
  GameRecorder recorder;
  /// True once the pause panel's main-menu button has started the move there; the panel's
  /// buttons and the keys then ask nothing more of the game.
  bool leaving = false;

  std::optional<AdManager> adManager;
  host::AdHandle banner;
  host::AdHandle interstitial;
};

}  // namespace game
