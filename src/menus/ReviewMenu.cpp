/*
 * Shows the last recorded game's totals and pages through its wrong rounds. onBegin takes the
 * record, works out the page count and wires the buttons, then calls ShowPage, which alone sets
 * the current page and rewrites the rows. The page buttons call it again with a neighbouring page.
 * The record pointer may be null, and every read of it allows for that.
 */
#include "menus/ReviewMenu.h"

#include <algorithm>

#include "core/Operations.h"
#include "core/PreferenceKeys.h"
#include "core/SceneNames.h"
#include "core/Statistics.h"
#include "menus/LoadNewGameTask.h"
#include "menus/ScreenTexts.h"

namespace game {

void ReviewMenu::onBegin() {
  host::Host& host = GetHost();
  const host::Texts& texts = host.GetTexts();
  game = host.GetHistory().LastRecorded();
  schoolSigns = host.GetPrefs().GetInt(core::PreferenceKeys::SCHOOL_SIGNS, 0) == 1;
  back->AddClickListener([this] { GoBack(); });
  previous->AddClickListener([this] { ShowPage(page - 1); });
  next->AddClickListener([this] { ShowPage(page + 1); });

  const int right = game != nullptr ? game->right : 0;
  const int wrong = game != nullptr ? game->wrong : 0;
  // TRANSLATORS: the answers of the game just played: right ones first, then wrong ones.
  summary->SetText(Filled(texts.Translate("%d right, %d wrong"),
                          {std::to_string(right), std::to_string(wrong)}));
  const std::size_t count = game != nullptr ? game->wrongRounds.size() : 0;
  // Rounds up, so a part-filled last page counts: 15 wrong rounds give (15 + 6) / 7 = 3 pages, 7
  // give 1 and none give 0.
  pages = static_cast<int>((count + ROWS - 1) / ROWS);
  praise->SetVisible(count == 0);
  if (game == nullptr || right + wrong == 0) {
    praise->SetText(texts.Translate("Nothing to review yet. Answer a few problems in a game."));
  } else if (count == 0) {
    // TRANSLATORS: the praise of a game without a wrong answer.
    praise->SetText(texts.Translate("No mistakes. Well done!"));
  }
  ShowPage(0);
}

void ReviewMenu::ShowPage(int shown) {
  // Without pages the upper bound would be -1, below the lower one, which std::clamp does not
  // allow; the max keeps it at 0.
  page = std::clamp(shown, 0, std::max(pages - 1, 0));
  const std::string mark = DecimalMark(GetHost().GetTexts());
  const std::size_t first = static_cast<std::size_t>(page) * ROWS;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const Row& row = rows[i];
    // With 15 wrong rounds, page 2 starts at round 14, so only its first row is used and the other
    // six are hidden.
    const bool used = game != nullptr && first + i < game->wrongRounds.size();
    for (host::Label* label : {row.target, row.tapped, row.right}) label->SetVisible(used);
    if (!used) continue;
    const host::WrongRound& round = game->wrongRounds[first + i];
    row.target->SetText(std::to_string(round.target));
    // A pushed quotient or a root of no square comes to no whole number: shown rounded, with ≈.
    row.tapped->SetText(core::ShownText(round.tapped, schoolSigns) +
                        (core::IsWhole(round.tappedValue) ? " = " : " \u2248 ") +
                        core::DecimalText(round.tappedValue, mark));
    row.right->SetText(core::ShownText(round.right, schoolSigns));
  }
  captions->SetVisible(pages > 0);
  const bool paged = pages > 1;
  pageNumber->SetVisible(paged);
  previous->SetVisible(paged && page > 0);
  next->SetVisible(paged && page < pages - 1);
  pageNumber->SetText(std::to_string(page + 1) + " / " + std::to_string(pages));
}

void ReviewMenu::GoBack() {
  // The button and the Back event both end here; the flag lets only the first of them ask for the
  // scene.
  if (leaving) return;
  leaving = true;
  GetHost().GetScenes().LoadSceneAsync(core::SceneNames::GAME_OVER);
}

void ReviewMenu::onAppEvent(host::AppEvent event) {
  if (event == host::AppEvent::Back) GoBack();
}

}  // namespace game
