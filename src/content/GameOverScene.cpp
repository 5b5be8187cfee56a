#include <memory>
#include <string>

#include "content/Content.h"
#include "core/SceneNames.h"
#include "core/SpriteNames.h"
#include "menus/GameOverMenu.h"

namespace content {

namespace {

host::Vec2 IconSize(float w) {
  return {w / 6.0f, w / 6.0f};
}
host::Vec2 ReviewCentre(float w, float height) {
  return {0.5f * w, 0.125f * height};
}
host::Vec2 ReviewSize(float w) {
  return {0.5f * w, 0.1f * w};
}

}  // namespace

void ForeseeGameOver(host::Host& host) {
  // In a 972x1728 window these took some 10 ms of the screen's first two frames: the game's
  // answer shapes, made anew each round, had pushed the buttons' pictures out of the cache.
  game::GameOverMenu::Foresee(host);
  host::Ui& ui = host.GetUi();
  const host::SpriteLibrary& sprites = host.GetSprites();
  const float w = host.GetApp().SafeArea().width;
  ui.ForeseeImage({"replayImage", {}, IconSize(w)}, sprites.Find(core::SpriteNames::ICON_REPLAY));
  ui.ForeseeImage({"menuImage", {}, IconSize(w)}, sprites.Find(core::SpriteNames::ICON_MENU));
  ui.ForeseeImage({"reviewButton", ReviewCentre(w, host.GetApp().SafeArea().height), ReviewSize(w)},
                  sprites.Find(core::SpriteNames::BUTTON), OPEN_TINT);
}

void RegisterGameOverScene(host::Host& host, Session session) {
  host.GetScenes().RegisterScene(core::SceneNames::GAME_OVER, [session](host::Host& h) {
    AddBackground(h);
    host::Ui& ui = h.GetUi();
    const host::Texts& texts = h.GetTexts();
    host::SpriteLibrary& sprites = h.GetSprites();
    const float w = h.GetApp().SafeArea().width;
    const host::Vec2 iconSize = IconSize(w);
    const host::Color valueColor{0.2f, 0.3f, 0.75f, 1.0f};

    auto menu = std::make_unique<game::GameOverMenu>();
    menu->title =
        &ui.CreateLabel({"title", {}, {w, w / 8.0f}}, texts.Translate("Game over"), 0.1f * w);
    menu->currentScore = &ui.CreateLabel({"currentScore", {}, {w, w / 10.0f}},
                                         texts.Translate("Your score"), w / 18.0f);
    menu->currentScoreValue = &ui.CreateLabel({"currentScoreValue", {}, {w, w / 8.0f}}, "0",
                                              w / 12.0f, host::TextAlign::Center, valueColor);
    menu->bestScore = &ui.CreateLabel({"bestScore", {}, {w, w / 10.0f}},
                                      texts.Translate("Best score"), w / 18.0f);
    menu->bestScoreValue = &ui.CreateLabel({"bestScoreValue", {}, {w, w / 8.0f}}, "0", w / 12.0f,
                                           host::TextAlign::Center, valueColor);
    menu->replayImage = &ui.CreateImage({"replayImage", {}, iconSize},
                                        sprites.Find(core::SpriteNames::ICON_REPLAY));
    menu->menuImage =
        &ui.CreateImage({"menuImage", {}, iconSize}, sprites.Find(core::SpriteNames::ICON_MENU));
    menu->session = session.get();

    // Where the screen leaves room: below the menu button, and either side of the replay one.
    const float height = h.GetApp().SafeArea().height;
    // TRANSLATORS: opens the review of the game just played: its right and wrong answers.
    const std::string review = texts.Translate("Review");
    menu->reviewButton = AddTextButton(h, "reviewButton", ReviewCentre(w, height), ReviewSize(w),
                                       review, w / 20.0f, OPEN_TINT)
                             .button;
    menu->modeTag = &ui.CreateLabel({"modeTag", {0.17f * w, 0.5f * height}, {0.3f * w, 0.3f * w}},
                                    "", w / 24.0f, host::TextAlign::Center, INK);
    // TRANSLATORS: copies the daily challenge's result, to share it.
    const std::string share = texts.Translate("Share");
    menu->shareButton = AddTextButton(h, "shareButton", {0.83f * w, 0.5f * height},
                                      {0.3f * w, 0.1f * w}, share, w / 24.0f, GO_TINT)
                            .button;
    menu->shareNote = &ui.CreateLabel(
        {"shareNote", {0.83f * w, 0.5f * height - 0.09f * w}, {0.3f * w, w / 14.0f}}, "", w / 26.0f,
        host::TextAlign::Center, INK);
    h.GetWorld().CreateObject("GameOver").AddScript(std::move(menu));
  });
}

}  // namespace content
