#include <memory>
#include <string>

#include "content/Content.h"
#include "core/SceneNames.h"
#include "core/SpriteNames.h"
#include "menus/ReviewMenu.h"

namespace content {
namespace {

constexpr host::Color VALUE{0.2f, 0.3f, 0.75f, 1.0f};
constexpr host::Color TAPPED{0.78f, 0.18f, 0.16f, 1.0f};
constexpr host::Color RIGHT{0.1f, 0.5f, 0.28f, 1.0f};
constexpr host::Color RULE{0.62f, 0.66f, 0.8f, 1.0f};

// The three columns of a row: where each is centred and how wide, as shares of the width.
struct Column {
  float x, width;
};
constexpr Column TARGET{0.1f, 0.18f};
constexpr Column TAPPED_COLUMN{0.46f, 0.52f};
constexpr Column RIGHT_COLUMN{0.84f, 0.3f};
// The first row's centre and the step down to the next, as shares of the height.
constexpr float FIRST_ROW = 0.755f;
constexpr float ROW_STEP = 0.064f;

}  // namespace

void RegisterReviewScene(host::Host& host) {
  host.GetScenes().RegisterScene(core::SceneNames::REVIEW, [](host::Host& h) {
    AddBackground(h);
    host::Ui& ui = h.GetUi();
    const host::Texts& texts = h.GetTexts();
    const ScreenFractions at = SafeFractions(h);
    const float w = at.w;
    auto menu = std::make_unique<game::ReviewMenu>();

    // TRANSLATORS: the title of the screen that goes through the game just played.
    AddTitle(h, texts.Translate("Review"));
    menu->summary = &ui.CreateLabel({"summary", at.At(0.5f, 0.88f), {w, w / 10.0f}}, "", w / 16.0f,
                                    host::TextAlign::Center, VALUE);
    menu->praise = &ui.CreateLabel({"praise", at.At(0.5f, 0.6f), {0.84f * w, 0.22f * at.h}}, "",
                                   w / 14.0f, host::TextAlign::Center, INK);

    // A rule under the captions, which they hang from.
    host::Sketch& rule = ui.CreateSketch({"captions", at.At(0.5f, 0.794f), {0.92f * w, w / 30.0f}});
    rule.AddLine({0.0f, 0.5f}, {1.0f, 0.5f}, w / 300.0f, RULE);
    menu->captions = &rule;
    auto caption = [&](const char* name, const char* text, Column column) {
      ui.CreateLabel({name, at.At(column.x, 0.82f), {column.width * w, w / 14.0f}, &rule},
                     texts.Translate(text), w / 26.0f, host::TextAlign::Center, INK);
    };
    // TRANSLATORS: the captions of the review's three columns: the number to find, the
    // problem the player tapped, and the right problem.
    caption("targetCaption", host::N_("Target"), TARGET);
    caption("tappedCaption", host::N_("You tapped"), TAPPED_COLUMN);
    caption("rightCaption", host::N_("Right answer"), RIGHT_COLUMN);

    for (int i = 0; i < game::ReviewMenu::ROWS; ++i) {
      const float y = FIRST_ROW - ROW_STEP * static_cast<float>(i);
      const std::string n = std::to_string(i);
      auto cell = [&](const std::string& name, Column column, host::Color color) {
        return &ui.CreateLabel({name + n, at.At(column.x, y), {column.width * w, ROW_STEP * at.h}},
                               "", w / 20.0f, host::TextAlign::Center, color);
      };
      game::ReviewMenu::Row& row = menu->rows[static_cast<std::size_t>(i)];
      row.target = cell("target", TARGET, VALUE);
      row.tapped = cell("tapped", TAPPED_COLUMN, TAPPED);
      row.right = cell("right", RIGHT_COLUMN, RIGHT);
    }

    host::SpriteLibrary& sprites = h.GetSprites();
    const float arrow = w / 8.0f;
    menu->previous = &ui.CreateButton({"previous", at.At(0.22f, 0.26f), {arrow, arrow}},
                                      sprites.Find(core::SpriteNames::ICON_PREVIOUS));
    menu->next = &ui.CreateButton({"next", at.At(0.78f, 0.26f), {arrow, arrow}},
                                  sprites.Find(core::SpriteNames::ICON_NEXT));
    menu->previous->SetColor(INK);
    menu->next->SetColor(INK);
    menu->pageNumber = &ui.CreateLabel({"pageNumber", at.At(0.5f, 0.26f), {0.3f * w, w / 10.0f}},
                                       "", w / 18.0f, host::TextAlign::Center, INK);
    menu->back = AddTextButton(h, "back", at.At(0.5f, 0.12f), {0.44f * w, 0.12f * w},
                               texts.Translate("Back"), w / 18.0f, BACK_TINT)
                     .button;
    h.GetWorld().CreateObject("Review").AddScript(std::move(menu));
  });
}

}  // namespace content
