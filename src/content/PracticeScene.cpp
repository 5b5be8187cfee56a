/*
 * Builds the practice set-up screen each time its scene is opened. Captions and choices are laid
 * out from top to bottom as fractions of the safe area, with y falling down the screen, while
 * button and font sizes follow the width alone. The widgets the player can press are collected in
 * a PracticeMenu, which is handed to the world last.
 */
#include <memory>
#include <string>

#include "content/Content.h"
#include "core/SceneNames.h"
#include "menus/PracticeMenu.h"

namespace content {

void RegisterPracticeScene(host::Host& host, Session session) {
  host.GetScenes().RegisterScene(core::SceneNames::PRACTICE, [session](host::Host& h) {
    AddBackground(h);
    host::Ui& ui = h.GetUi();
    const host::Texts& texts = h.GetTexts();
    const ScreenFractions at = SafeFractions(h);
    const float w = at.w;
    auto menu = std::make_unique<game::PracticeMenu>();
    // The menu gets a bare pointer; the scene's builder holds the session handle itself, captured
    // by value.
    menu->session = session.get();
    // Translates the text itself, so callers pass the source string marked with N_. The label is
    // not handed to the menu.
    auto caption = [&](const char* name, const char* text, float y) {
      ui.CreateLabel({name, at.At(0.5f, y), {w, w / 11.0f}}, texts.Translate(text), w / 20.0f,
                     host::TextAlign::Center, INK);
    };
    // Shows its text as given, so callers translate words first, while digits and signs go in
    // unchanged.
    auto choice = [&](const std::string& name, float x, float y, host::Vec2 size,
                      const std::string& text, float font) {
      const TextButton made = AddChoiceButton(h, name, at.At(x, y), size, text, font);
      return game::PracticeMenu::Choice{made.button, made.text};
    };

    // TRANSLATORS: the title of the screen that sets up a practice game.
    AddTitle(h, texts.Translate("Practice"));
    // TRANSLATORS: the captions of the practice set-up's choices: which signs (+, -, ×, ÷, √)
    // the problems have, the level the game starts at, whether a clock runs, and how the
    // shapes write times and divided by (* and /, or × and ÷).
    caption("operationsCaption", host::N_("Signs"), 0.87f);
    // Centres lie 0.18 apart and buttons are 0.15 wide, leaving a gap of 0.03. A larger
    // OPERATION_COUNT would still compile, with the added entries at zero, on the left edge.
    const float signXs[host::OPERATION_COUNT] = {0.14f, 0.32f, 0.5f, 0.68f, 0.86f};
    for (int i = 0; i < host::OPERATION_COUNT; ++i) {
      menu->operations[static_cast<std::size_t>(i)] = choice(
          "operation" + std::to_string(i), signXs[i], 0.8f, {0.15f * w, 0.15f * w}, "", w / 10.0f);
    }
    caption("levelCaption", host::N_("Start level"), 0.71f);
    // Levels count from 1 but their slots from 0: level 3 fills levels[2] and is centred at 0.6.
    for (int level = 1; level <= 4; ++level) {
      menu->levels[static_cast<std::size_t>(level - 1)] =
          choice("level" + std::to_string(level), 0.2f * static_cast<float>(level), 0.645f,
                 {0.17f * w, 0.13f * w}, std::to_string(level), w / 13.0f);
    }
    caption("clockCaption", host::N_("Clock"), 0.56f);
    // Centred at 0.27 and 0.73, the pair spans 0.06 to 0.48 and 0.52 to 0.94 of the width.
    const host::Vec2 wide{0.42f * w, 0.12f * w};
    menu->withClock =
        choice("withClock", 0.27f, 0.495f, wide, texts.Translate("60 seconds"), w / 22.0f);
    menu->withoutClock =
        choice("withoutClock", 0.73f, 0.495f, wide, texts.Translate("No clock"), w / 22.0f);
    caption("signsCaption", host::N_("Multiplication and division signs"), 0.41f);
    menu->plainSigns = choice("plainSigns", 0.3f, 0.345f, {0.3f * w, 0.12f * w}, "*  /", w / 14.0f);
    menu->schoolSigns =
        choice("schoolSigns", 0.7f, 0.345f, {0.3f * w, 0.12f * w}, "\u00D7  \u00F7", w / 14.0f);

    // TRANSLATORS: starts a practice game.
    menu->start = AddTextButton(h, "start", at.At(0.5f, 0.2f), {0.56f * w, 0.14f * w},
                                texts.Translate("Start"), w / 16.0f, GO_TINT)
                      .button;
    menu->back = AddTextButton(h, "back", at.At(0.5f, 0.08f), {0.42f * w, 0.11f * w},
                               texts.Translate("Back"), w / 20.0f, BACK_TINT)
                     .button;
    // The move empties the local pointer, so every field of the menu must be set above this line.
    h.GetWorld().CreateObject("Practice").AddScript(std::move(menu));
  });
}

}  // namespace content
