#pragma once
#include <array>

#include "host/Host.h"

namespace game {

/// The review of the game just played: how many answers were right and wrong, and every round
/// answered wrongly, a page at a time, as the target, what was tapped with what it comes to,
/// and the right expression. A game without a mistake is praised instead.
class ReviewMenu final : public host::SceneBehaviour {
 public:
  /// Wrong rounds on one page.
  static constexpr int ROWS = 7;

  /// One wrong round's three columns.
  struct Row {
    host::Label* target = nullptr;
    host::Label* tapped = nullptr;
    host::Label* right = nullptr;
  };

  // From the scene.
  /// "18 right, 3 wrong".
  host::Label* summary = nullptr;
  /// The praise of a game without mistakes, or what to say when there was nothing to review.
  host::Label* praise = nullptr;
  /// The columns' captions, shown only above rows.
  host::Widget* captions = nullptr;
  std::array<Row, ROWS> rows;
  /// "2 / 3", and the buttons to the other pages: shown only when there are several.
  host::Label* pageNumber = nullptr;
  host::Button* previous = nullptr;
  host::Button* next = nullptr;
  /// Back to the game-over screen.
  host::Button* back = nullptr;

  void onBegin() override;
  /// Back returns to the game-over screen, as the back button does.
  void onAppEvent(host::AppEvent event) override;

  int PageCount() const { return pages; }
  int Page() const { return page; }

 private:
  void ShowPage(int shown);
  void GoBack();

  const host::GameRecord* game = nullptr;
  bool schoolSigns = false;
  int pages = 0;
  int page = 0;
  bool leaving = false;
};

}  // namespace game
