#include <memory>
#include <string>

#include "content/Content.h"
#include "core/SceneNames.h"
#include "core/Statistics.h"
#include "menus/ProgressMenu.h"

namespace content {
namespace {

constexpr host::Color AXIS_TEXT{0.42f, 0.46f, 0.62f, 1.0f};
constexpr host::Color BEST_TEXT{0.62f, 0.4f, 0.0f, 1.0f};
constexpr host::Color WEAKEST_TINT{0.85f, 0.42f, 0.2f, 1.0f};

// The plot's centre and size, as shares of the width and the height.
constexpr float PLOT_X = 0.55f, PLOT_Y = 0.765f, PLOT_WIDTH = 0.8f, PLOT_HEIGHT = 0.17f;
// The plot keeps this share of its height free above and below the scores.
constexpr float PLOT_MARGIN = 0.12f;
// The rows of the bars: the first one's centre, and the step down to the next.
constexpr float FIRST_ROW = 0.563f;
constexpr float ROW_STEP = 0.054f;
// Across the width: the signs, the bars, the two numbers.
constexpr float SIGN_X = 0.1f, BARS_X = 0.52f, BARS_WIDTH = 0.64f, ACCURACY_X = 0.57f,
                TIME_X = 0.91f;

}  // namespace

void RegisterProgressScene(host::Host& host, Session session) {
  host.GetScenes().RegisterScene(core::SceneNames::PROGRESS, [session](host::Host& h) {
    AddBackground(h);
    host::Ui& ui = h.GetUi();
    const host::Texts& texts = h.GetTexts();
    const ScreenFractions at = SafeFractions(h);
    const float w = at.w;
    auto menu = std::make_unique<game::ProgressMenu>();
    menu->session = session.get();
    auto shown = [&menu](host::Widget& widget) -> host::Widget& {
      menu->shownWithGames.push_back(&widget);
      return widget;
    };
    auto label = [&](const char* name, host::Vec2 centre, host::Vec2 size, const std::string& text,
                     float font, host::Color color = INK,
                     host::TextAlign align = host::TextAlign::Center) -> host::Label& {
      return ui.CreateLabel({name, centre, size}, text, font, align, color);
    };

    // TRANSLATORS: the title of the screen with the player's scores and answers over time.
    AddTitle(h, texts.Translate("Progress"));
    // TRANSLATORS: above the plot of the scores of the player's last games.
    const std::string lastScores = texts.Translate("Your last scores");
    shown(label("plotCaption", at.At(0.5f, 0.882f), {w, w / 12.0f}, lastScores, w / 22.0f));
    menu->plot =
        &ui.CreateSketch({"plot", at.At(PLOT_X, PLOT_Y), {PLOT_WIDTH * w, PLOT_HEIGHT * at.h}});
    shown(*menu->plot);
    const float plotTop = PLOT_Y + (0.5f - PLOT_MARGIN) * PLOT_HEIGHT;
    const float plotBottom = PLOT_Y - (0.5f - PLOT_MARGIN) * PLOT_HEIGHT;
    const host::Vec2 axisSize{0.13f * w, w / 16.0f};
    menu->plotHigh = &label("plotHigh", at.At(0.075f, plotTop), axisSize, "", w / 28.0f, AXIS_TEXT,
                            host::TextAlign::Right);
    menu->plotLow = &label("plotLow", at.At(0.075f, plotBottom), axisSize, "", w / 28.0f, AXIS_TEXT,
                           host::TextAlign::Right);
    menu->plotBest =
        &label("plotBest", at.At(PLOT_X, PLOT_Y), {0.4f * w, w / 15.0f}, "", w / 26.0f, BEST_TEXT);
    for (host::Widget* widget :
         {static_cast<host::Widget*>(menu->plotHigh), static_cast<host::Widget*>(menu->plotLow),
          static_cast<host::Widget*>(menu->plotBest)}) {
      shown(*widget);
    }

    // TRANSLATORS: above the bars of the answers of each sign (+, -, ×, ÷, √) in the last
    // games.
    shown(label("barsCaption", at.At(0.5f, 0.652f), {w, w / 12.0f},
                texts.Translate("Your answers, by sign"), w / 22.0f));
    // TRANSLATORS: the captions of the two bars of each sign: the share of right answers, and
    // the mean time taken to answer.
    shown(label("accuracyCaption", at.At(0.36f, 0.612f), {0.34f * w, w / 14.0f},
                texts.Translate("Right answers"), w / 26.0f, AXIS_TEXT));
    shown(label("timeCaption", at.At(0.8f, 0.612f), {0.36f * w, w / 14.0f},
                texts.Translate("Average time"), w / 26.0f, AXIS_TEXT));
    const float rowsHeight = ROW_STEP * static_cast<float>(host::OPERATION_COUNT);
    menu->bars = &ui.CreateSketch({"bars",
                                   at.At(BARS_X, FIRST_ROW + 0.5f * ROW_STEP - 0.5f * rowsHeight),
                                   {BARS_WIDTH * w, rowsHeight * at.h}});
    shown(*menu->bars);
    for (int i = 0; i < host::OPERATION_COUNT; ++i) {
      const float y = FIRST_ROW - ROW_STEP * static_cast<float>(i);
      const std::string n = std::to_string(i);
      game::ProgressMenu::OperationRow& row = menu->rows[static_cast<std::size_t>(i)];
      const host::Vec2 cell{0.14f * w, ROW_STEP * at.h};
      row.sign = &ui.CreateLabel({"sign" + n, at.At(SIGN_X, y), cell}, "", w / 14.0f,
                                 host::TextAlign::Center, INK);
      row.accuracy = &ui.CreateLabel({"accuracy" + n, at.At(ACCURACY_X, y), cell}, "", w / 26.0f,
                                     host::TextAlign::Center, INK);
      row.time = &ui.CreateLabel({"time" + n, at.At(TIME_X, y), {0.16f * w, ROW_STEP * at.h}}, "",
                                 w / 26.0f, host::TextAlign::Center, INK);
      for (host::Label* part : {row.sign, row.accuracy, row.time}) shown(*part);
    }

    menu->weakness =
        &label("weakness", at.At(0.5f, 0.272f), {0.9f * w, 0.07f * at.h}, "", w / 22.0f);
    menu->streak = &label("streak", at.At(0.5f, 0.214f), {w, w / 12.0f}, "", w / 22.0f);
    shown(*menu->weakness);
    shown(*menu->streak);
    const TextButton weakest = AddTextButton(h, "practiseWeakest", at.At(0.5f, 0.145f),
                                             {0.52f * w, 0.12f * w}, "", w / 20.0f, WEAKEST_TINT);
    menu->practiseWeakest = weakest.button;
    menu->practiseWeakestText = weakest.text;
    // TRANSLATORS: what the progress screen says before the first game.
    menu->empty = &label("empty", at.At(0.5f, 0.6f), {0.84f * w, 0.3f * at.h},
                         texts.Translate("No games yet. Play one, and your scores and your "
                                         "answers by sign will show here."),
                         w / 18.0f);

    menu->back = AddTextButton(h, "back", at.At(0.27f, 0.06f), {0.42f * w, 0.11f * w},
                               texts.Translate("Back"), w / 20.0f, BACK_TINT)
                     .button;
    // TRANSLATORS: opens the practice set-up.
    menu->practice = AddTextButton(h, "practice", at.At(0.73f, 0.06f), {0.42f * w, 0.11f * w},
                                   texts.Translate("Practice"), w / 20.0f, OPEN_TINT)
                         .button;
    h.GetWorld().CreateObject("Progress").AddScript(std::move(menu));
  });
}

}  // namespace content
