#include "menus/ProgressMenu.h"

#include <algorithm>
#include <string>

#include "core/Constants.h"
#include "core/Operations.h"
#include "core/PreferenceKeys.h"
#include "core/SceneNames.h"
#include "menus/LoadNewGameTask.h"
#include "menus/PracticeChoices.h"
#include "menus/ScreenTexts.h"

namespace game {
namespace {

using core::Constants;

constexpr host::Color CARD{1.0f, 1.0f, 1.0f, 0.6f};
constexpr host::Color AXIS{0.62f, 0.66f, 0.8f, 1.0f};
constexpr host::Color LINE{0.22f, 0.35f, 0.7f, 1.0f};
constexpr host::Color BEST{1.0f, 0.7f, 0.016f, 1.0f};
constexpr host::Color TRACK{0.86f, 0.89f, 0.96f, 1.0f};
constexpr host::Color ACCURACY{0.16f, 0.62f, 0.36f, 1.0f};
constexpr host::Color TIME{0.22f, 0.45f, 0.85f, 1.0f};

// The plot keeps this share of its height free above and below the scores, and of its width
// at either end, so that the dots are never cut by the card's edge.
constexpr float PLOT_MARGIN = 0.12f;
// Where the two bars of a row lie across the bars' sketch; the accuracy's number sits between.
constexpr float ACCURACY_END = 0.47f;
constexpr float TIME_START = 0.69f;
// A row's bar is this share of the row's height.
constexpr float BAR_SHARE = 0.4f;
// The time bars' scale reaches at least this far, so that one quick answer is no full bar.
constexpr int SHORTEST_FULL_BAR_MS = 3000;

}  // namespace

void ProgressMenu::onBegin() {
  host::Host& host = GetHost();
  host::History& history = host.GetHistory();
  const host::Texts& texts = host.GetTexts();
  schoolSigns = host.GetPrefs().GetInt(core::PreferenceKeys::SCHOOL_SIGNS, 0) == 1;
  back->AddClickListener([this] { Leave(core::SceneNames::BEST_SCORE); });
  practice->AddClickListener([this] { Leave(core::SceneNames::PRACTICE); });
  practiseWeakest->AddClickListener([this] { PractiseWeakest(); });

  const std::vector<host::GameRecord> judged =
      history.Recent(core::JUDGED_GAMES, host::GameFilter::Every);
  const bool anyGame = !judged.empty();
  for (host::Widget* widget : shownWithGames) widget->SetVisible(anyGame);
  empty->SetVisible(!anyGame);
  practiseWeakest->SetVisible(false);
  if (!anyGame) return;

  DrawPlot(
      core::PlotScores(history.Recent(core::PLOTTED_GAMES, host::GameFilter::ClassicAndDaily)));
  const auto operations = core::SummariseOperations(judged);
  DrawBars(operations);
  ShowWeakness(operations);
  // TRANSLATORS: %d is how many days in a row the player has played the daily challenge.
  const std::string streakText = texts.Translate("Daily streak: %d");
  streak->SetText(
      Filled(streakText, {std::to_string(core::DailyStreak(history.CountedDailyDates(),
                                                           host.GetCalendar().Now().date))}));
}

void ProgressMenu::DrawPlot(const core::ScorePlot& scores) {
  const float w = Constants::screenWidth;
  const std::size_t n = scores.scores.size();
  auto x = [n](std::size_t i) {
    return n < 2 ? 0.5f
                 : PLOT_MARGIN + (1.0f - 2.0f * PLOT_MARGIN) * static_cast<float>(i) /
                                     static_cast<float>(n - 1);
  };
  auto y = [&scores](int value) {
    if (scores.high == scores.low) return 0.5f;
    return PLOT_MARGIN + (1.0f - 2.0f * PLOT_MARGIN) * static_cast<float>(value - scores.low) /
                             static_cast<float>(scores.high - scores.low);
  };
  // A level rule across the card, `thickness` pixels thick; as a rectangle, so that its ends
  // keep to the card.
  const float height = plot->GetSize().y;
  auto rule = [&](int value, float thickness) {
    const float half = 0.5f * thickness / height;
    plot->AddRect({0.0f, y(value) - half}, {1.0f, y(value) + half}, AXIS);
  };
  plot->Clear();
  plot->AddRect({0.0f, 0.0f}, {1.0f, 1.0f}, CARD);
  rule(scores.high, w / 400.0f);
  rule(0, w / 270.0f);
  if (scores.low < 0) rule(scores.low, w / 400.0f);
  plotHigh->SetText(std::to_string(scores.high));
  plotLow->SetText(std::to_string(scores.low));
  plotBest->SetVisible(n > 0);
  if (n == 0) return;
  for (std::size_t i = 1; i < n; ++i) {
    plot->AddLine({x(i - 1), y(scores.scores[i - 1])}, {x(i), y(scores.scores[i])}, w / 160.0f,
                  LINE);
  }
  for (std::size_t i = 0; i < n; ++i) {
    if (i != scores.best) plot->AddDot({x(i), y(scores.scores[i])}, w / 110.0f, LINE);
  }
  const host::Vec2 best{x(scores.best), y(scores.scores[scores.best])};
  plot->AddDot(best, w / 50.0f, BEST);
  plot->AddDot(best, w / 110.0f, LINE);

  // The best's number stands above its dot, inside the card, or below the dot at the top.
  // TRANSLATORS: marks the best score on the plot of the last scores; %d is that score.
  const std::string bestText = GetHost().GetTexts().Translate("Best: %d");
  plotBest->SetText(Filled(bestText, {std::to_string(scores.scores[scores.best])}));
  const host::Vec2 centre = plot->GetPosition();
  const host::Vec2 size = plot->GetSize();
  const host::Vec2 label = plotBest->GetSize();
  const float dotX = centre.x + (best.x - 0.5f) * size.x;
  const float dotY = centre.y + (best.y - 0.5f) * size.y;
  const float above = dotY + 0.5f * label.y + w / 40.0f;
  const float labelY = above + 0.5f * label.y <= centre.y + 0.5f * size.y
                           ? above
                           : dotY - 0.5f * label.y - w / 40.0f;
  const float halfRoom = 0.5f * (size.x - label.x);
  plotBest->SetPosition({std::clamp(dotX, centre.x - halfRoom, centre.x + halfRoom), labelY});
}

void ProgressMenu::DrawBars(
    const std::array<core::OperationSummary, host::OPERATION_COUNT>& operations) {
  const host::Texts& texts = GetHost().GetTexts();
  int slowest = SHORTEST_FULL_BAR_MS;
  for (const core::OperationSummary& summary : operations) {
    slowest = std::max(slowest, summary.MeanMs().value_or(0));
  }
  bars->Clear();
  const float rowHeight = 1.0f / static_cast<float>(operations.size());
  for (std::size_t i = 0; i < operations.size(); ++i) {
    const core::OperationSummary& summary = operations[i];
    const float middle = 1.0f - (static_cast<float>(i) + 0.5f) * rowHeight;
    const float low = middle - 0.5f * BAR_SHARE * rowHeight;
    const float high = middle + 0.5f * BAR_SHARE * rowHeight;
    bars->AddRect({0.0f, low}, {ACCURACY_END, high}, TRACK);
    bars->AddRect({TIME_START, low}, {1.0f, high}, TRACK);
    const OperationRow& row = rows[i];
    row.sign->SetText(core::ShownSign(summary.operation, schoolSigns));
    if (summary.Taps() == 0) {
      // A dash: no answers of this operation in these games.
      row.accuracy->SetText("\u2013");
      row.time->SetText("\u2013");
      continue;
    }
    const float accuracy = static_cast<float>(summary.right) / static_cast<float>(summary.Taps());
    if (accuracy > 0.0f) bars->AddRect({0.0f, low}, {ACCURACY_END * accuracy, high}, ACCURACY);
    const float time = static_cast<float>(*summary.MeanMs()) / static_cast<float>(slowest);
    bars->AddRect({TIME_START, low}, {TIME_START + (1.0f - TIME_START) * time, high}, TIME);
    // TRANSLATORS: a share of right answers, such as 85%; %d is the number. Write the
    // percent sign as your language does (85 %, %85), doubled as %% here.
    const std::string percent = texts.Translate("%d%%");
    row.accuracy->SetText(Filled(percent, {std::to_string(summary.AccuracyPercent())}));
    row.time->SetText(SecondsText(texts, *summary.MeanMs()));
  }
}

void ProgressMenu::ShowWeakness(
    const std::array<core::OperationSummary, host::OPERATION_COUNT>& operations) {
  const host::Texts& texts = GetHost().GetTexts();
  const std::optional<core::Weakness> found = core::WeakestOperation(operations);
  if (!found) {
    // TRANSLATORS: while the answers so far are too few to tell which sign is the weakest.
    weakness->SetText(texts.Translate("Answer a few more problems to find your weakest sign."));
    return;
  }
  weakest = found->summary.operation;
  const std::string sign = core::ShownSign(*weakest, schoolSigns);
  if (found->kind == core::Weakness::Kind::Slowest) {
    // TRANSLATORS: %s is a sign (+, -, ×, ÷, √), then a time such as 2.4 s.
    const std::string slowest = texts.Translate("%s is your slowest: %s on average");
    weakness->SetText(Filled(slowest, {sign, SecondsText(texts, *found->summary.MeanMs())}));
  } else {
    // TRANSLATORS: %s is a sign (+, -, ×, ÷, √), %d the share of right answers in percent,
    // its percent sign doubled as %%.
    const std::string leastAccurate = texts.Translate("%s is your least accurate: %d%% right");
    weakness->SetText(
        Filled(leastAccurate, {sign, std::to_string(found->summary.AccuracyPercent())}));
  }
  // TRANSLATORS: a button that starts a practice game of one sign; %s is the sign.
  const std::string practise = texts.Translate("Practise %s");
  practiseWeakestText->SetText(Filled(practise, {sign}));
  practiseWeakest->SetVisible(true);
}

void ProgressMenu::PractiseWeakest() {
  if (leaving || !weakest) return;
  leaving = true;
  PracticeChoices choices = PracticeChoices::Read(GetHost().GetPrefs());
  choices.operations = host::OperationSet::Of(*weakest);
  session->AskForNext(choices.Mode());
  StartNewGame(*this);
}

void ProgressMenu::Leave(std::string_view scene) {
  if (leaving) return;
  leaving = true;
  GetHost().GetScenes().LoadSceneAsync(scene);
}

void ProgressMenu::onAppEvent(host::AppEvent event) {
  if (event == host::AppEvent::Back) Leave(core::SceneNames::BEST_SCORE);
}

}  // namespace game
