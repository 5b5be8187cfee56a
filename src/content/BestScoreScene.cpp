/*
 * Registers the function that builds the best-score screen. When run, it adds the backdrop,
 * creates labels, images and a button sized as shares of the safe area's width, and stores
 * pointers to them in a BestScoreMenu script. That script is then attached to a new world object.
 */
#include <memory>
#include <string>

#include "content/Content.h"
#include "core/SceneNames.h"
#include "core/SpriteNames.h"
#include "menus/BestScoreMenu.h"
#include "menus/LoadNewGameTask.h"

namespace content {

void RegisterBestScoreScene(host::Host& host) {
  host.GetScenes().RegisterScene(core::SceneNames::BEST_SCORE, [](host::Host& h) {
    AddBackground(h);
    host::Ui& ui = h.GetUi();
    const host::Texts& texts = h.GetTexts();
    host::SpriteLibrary& sprites = h.GetSprites();
    const float w = h.GetApp().SafeArea().width;
    const host::Vec2 iconSize{w / 6.0f, w / 6.0f};

    // Held here only while its widget pointers are filled in; the widgets themselves are created
    // through the Ui.
    auto menu = std::make_unique<game::BestScoreMenu>();
    menu->title =
        &ui.CreateLabel({"title", {}, {w, w / 8.0f}}, texts.Translate("Best score"), 0.1f * w);
    menu->bestScore = &ui.CreateLabel({"bestScore", {}, {w, w / 10.0f}},
                                      texts.Translate("Your best so far"), w / 18.0f);
    menu->bestScoreValue = &ui.CreateLabel({"bestScoreValue", {}, {w, w / 8.0f}}, "0", w / 12.0f,
                                           host::TextAlign::Center, {0.2f, 0.3f, 0.75f, 1.0f});
    menu->menuImage =
        &ui.CreateImage({"menuImage", {}, iconSize}, sprites.Find(core::SpriteNames::ICON_MENU));
    menu->playImage =
        &ui.CreateImage({"playImage", {}, iconSize}, sprites.Find(core::SpriteNames::ICON_PLAY));
    // Below the play button and above the banner, where the screen leaves room.
    // TRANSLATORS: opens the screen with the player's scores and answers over time.
    const std::string progress = texts.Translate("Progress");
    // Centred an eighth of the way up the safe area. The pill is 0.1 w high, so AddTextButton sets
    // side margins of 0.03 w, which leaves 0.44 w of its 0.5 w for the word.
    menu->progressButton =
        AddTextButton(h, "progressButton", {0.5f * w, 0.125f * h.GetApp().SafeArea().height},
                      {0.5f * w, 0.1f * w}, progress, w / 20.0f, OPEN_TINT)
            .button;
    // Must stay last: the move empties `menu`, so no field can be set through it afterwards.
    h.GetWorld().CreateObject("BestScore").AddScript(std::move(menu));
  });
}

}  // namespace content
