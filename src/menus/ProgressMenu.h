#pragma once
#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "core/Statistics.h"
#include "host/Host.h"
#include "menus/GameSession.h"

namespace game {

/// The player's progress: the scores of the last classic and daily games as a plot with the
/// best marked, each operation's accuracy and mean answer time over the last games as bars,
/// the weakest operation in a sentence with a button to practise it, and the daily streak.
/// Without a game yet, it says how to get some.
class ProgressMenu final : public host::SceneBehaviour {
 public:
  /// One operation's row of the bars.
  struct OperationRow {
    host::Label* sign = nullptr;
    host::Label* accuracy = nullptr;
    host::Label* time = nullptr;
  };

  // From the scene.
  /// Everything that shows games, hidden until there is one.
  std::vector<host::Widget*> shownWithGames;
  /// Says how to get a first game onto the screen.
  host::Label* empty = nullptr;
  /// The score plot and the labels of its axis and its best score.
  host::Sketch* plot = nullptr;
  host::Label* plotHigh = nullptr;
  host::Label* plotLow = nullptr;
  host::Label* plotBest = nullptr;
  /// The bars of every operation, and each one's texts.
  host::Sketch* bars = nullptr;
  std::array<OperationRow, host::OPERATION_COUNT> rows;
  host::Label* weakness = nullptr;
  host::Label* streak = nullptr;
  /// Starts a practice of the weakest operation; hidden while none is known.
  host::Button* practiseWeakest = nullptr;
  host::Label* practiseWeakestText = nullptr;
  /// The practice set-up, and back to the best score.
  host::Button* practice = nullptr;
  host::Button* back = nullptr;
  /// What the screens ask of the next game; the content's, for the run.
  GameSession* session = nullptr;

  void onBegin() override;
  /// Back returns to the best-score screen, as the back button does.
  void onAppEvent(host::AppEvent event) override;

  /// The operation the practise button practises, once known.
  std::optional<host::Operation> Weakest() const { return weakest; }

 private:
  void DrawPlot(const core::ScorePlot& scores);
  void DrawBars(const std::array<core::OperationSummary, host::OPERATION_COUNT>& operations);
  void ShowWeakness(const std::array<core::OperationSummary, host::OPERATION_COUNT>& operations);
  void PractiseWeakest();
  void Leave(std::string_view scene);

  bool schoolSigns = false;
  std::optional<host::Operation> weakest;
  bool leaving = false;
};

}  // namespace game
