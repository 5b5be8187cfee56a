#include <memory>
#include <string>
#include <string_view>

#include "content/Content.h"
#include "content/Sounds.h"
#include "core/Constants.h"
#include "core/SceneNames.h"
#include "core/SpriteNames.h"
#include "play/Main.h"

namespace content {
namespace {

// The icons are drawn white to be tinted; these keep them readable on the pale backdrop and
// on the panel.
constexpr host::Color SWITCH_TINT{0.22f, 0.27f, 0.45f, 1.0f};
constexpr host::Color CONTINUE_TINT{0.16f, 0.62f, 0.36f, 1.0f};
constexpr host::Color MENU_TINT{0.22f, 0.35f, 0.70f, 1.0f};
constexpr host::Color FINISH_TINT{0.85f, 0.42f, 0.2f, 1.0f};

// Buttons are sized by their scale alone: 1 x 1 pixels at scale 1, so the game's scale of
// W / 7.2 makes them W / 7.2 pixels across.
constexpr host::Vec2 UNIT_BUTTON{1.0f, 1.0f};

struct Layout {
  float w = core::Constants::screenWidth;
  float h = core::Constants::screenHeight;

  host::Vec2 At(float x, float y) const { return {x * w, y * h}; }
  host::Vec2 IconSize(float side) const { return {side * w, side * w}; }
  // Room for a value of a few digits in the given font, centred on its point.
  host::Vec2 ValueSize(float fontSize) const { return {0.18f * w, 1.6f * fontSize}; }
};

}  // namespace

void RegisterGameScene(host::Host& host, Session session) {
  host.GetScenes().RegisterScene(core::SceneNames::GAME, [session](host::Host& h) {
    AddBackground(h);
    host::Ui& ui = h.GetUi();
    const host::SpriteLibrary& sprites = h.GetSprites();
    const Layout at;
    auto script = std::make_unique<game::Main>();
    script->mode = session->TakeNextMode();
    script->foreseeEnd = ForeseeGameOver;

    // Head-up display: the answer and the time along the top, level and score lower down,
    // each value under its icon.
    const float hudFont = at.w / 14.4f;
    auto value = [&](const char* name, float x, float y, const char* text) -> host::Label& {
      return ui.CreateLabel({name, at.At(x, y), at.ValueSize(hudFont)}, text, hudFont);
    };
    auto icon = [&](const char* name, std::string_view sprite, float x, float y, float side,
                    host::Widget* parent = nullptr) -> host::Image& {
      return ui.CreateImage({name, at.At(x, y), at.IconSize(side), parent}, sprites.Find(sprite));
    };
    script->currLevel = &value("currLevel", 0.1f, 0.15f, "1");
    script->levelImage = &icon("levelImage", core::SpriteNames::ICON_LEVEL, 0.1f, 0.21f, 0.1f);
    script->currScore = &value("currScore", 0.88f, 0.15f, "0");
    script->scoreImage = &icon("scoreImage", core::SpriteNames::ICON_SCORE, 0.88f, 0.21f, 0.1f);
    script->timeLeft = &value("timeLeft", 0.9f, 0.85f, "60");
    script->timeImage = &icon("timeImage", core::SpriteNames::ICON_TIME, 0.9f, 0.91f, 0.1f);
    script->currAnswer = &value("currAnswer", 0.1f, 0.85f, "0");
    script->answerImage = &icon("answerImage", core::SpriteNames::ICON_ANSWER, 0.1f, 0.91f, 0.1f);

    // Between the answer and the time, where the shapes never drift; shown only in a game
    // without a clock. Made before the panel, which covers it.
    // TRANSLATORS: ends a practice game that has no clock.
    const std::string finishText = h.GetTexts().Translate("Finish");
    host::Button& finish =
        *AddTextButton(h, "finishButton", at.At(0.5f, 0.9f), {0.36f * at.w, 0.11f * at.w},
                       finishText, at.w / 20.0f, FINISH_TINT)
             .button;
    finish.SetVisible(false);
    script->finishButton = &finish;

    // The pause panel covers the shapes and the head-up values it repeats; everything on it
    // hides with it. The picture's rounded card fills about 88% of it, which leaves the card
    // just room for the values along its foot and the menu button at its head.
    host::WidgetDef panelDef{"panel", at.At(0.5f, 0.5f), {at.w, 0.96f * at.h}};
    panelDef.visible = false;
    host::Image& panel = ui.CreateImage(panelDef, sprites.Find(core::SpriteNames::PANEL));
    script->panel = &panel;

    const float panelFont = at.w / 12.0f;
    script->continueScoreName = &ui.CreateLabel(
        {"continueScoreName", at.At(0.5f, 0.7f), {0.8f * at.w, 1.6f * panelFont}, &panel},
        h.GetTexts().Translate("Paused"), panelFont);
    host::Button& resume =
        ui.CreateButton({"continueGame", at.At(0.5f, 0.55f), UNIT_BUTTON, &panel},
                        sprites.Find(core::SpriteNames::ICON_PLAY));
    resume.SetColor(CONTINUE_TINT);
    script->continueGame = &resume;
    host::Button& menu = ui.CreateButton({"goToMainMenu", at.At(0.5f, 0.85f), UNIT_BUTTON, &panel},
                                         sprites.Find(core::SpriteNames::ICON_MENU));
    menu.SetColor(MENU_TINT);
    script->goToMainMenu = &menu;

    auto panelValue = [&](const char* name, float x) -> host::Label& {
      return ui.CreateLabel({name, at.At(x, 0.15f), at.ValueSize(panelFont), &panel}, "0",
                            panelFont);
    };
    script->continueScoreImage =
        &icon("continueScoreImage", core::SpriteNames::ICON_SCORE, 0.2f, 0.25f, 0.125f, &panel);
    script->continueScoreValue = &panelValue("continueScoreValue", 0.2f);
    script->continueTimeImage =
        &icon("continueTimeImage", core::SpriteNames::ICON_TIME, 0.4f, 0.25f, 0.125f, &panel);
    script->continueTimeValue = &panelValue("continueTimeValue", 0.4f);
    script->continueAnswerImage =
        &icon("continueAnswerImage", core::SpriteNames::ICON_ANSWER, 0.6f, 0.25f, 0.125f, &panel);
    script->continueAnswerValue = &panelValue("continueAnswerValue", 0.6f);
    script->continueLevelImage =
        &icon("continueLevelImage", core::SpriteNames::ICON_LEVEL, 0.8f, 0.25f, 0.125f, &panel);
    script->continueLevelValue = &panelValue("continueLevelValue", 0.8f);

    // The switches are made last, so that they stay on top of the panel: the pause button
    // is one way back into the game.
    script->pauseSprite = sprites.Find(core::SpriteNames::ICON_PAUSE);
    script->playSprite = sprites.Find(core::SpriteNames::ICON_PLAY);
    script->soundOnSprite = sprites.Find(core::SpriteNames::ICON_SOUND_ON);
    script->soundOffSprite = sprites.Find(core::SpriteNames::ICON_SOUND_OFF);
    host::Button& pause =
        ui.CreateButton({"pauseButton", at.At(0.1f, 0.55f), UNIT_BUTTON}, script->pauseSprite);
    pause.SetColor(SWITCH_TINT);
    script->pauseButton = &pause;
    host::Button& sound =
        ui.CreateButton({"soundButton", at.At(0.9f, 0.55f), UNIT_BUTTON}, script->soundOnSprite);
    sound.SetColor(SWITCH_TINT);
    script->soundButton = &sound;

    host::GameObject& main = h.GetWorld().CreateObject("Main");
    host::SoundDef right;
    right.clip = CORRECT_CLIP;
    right.reportAs = "correctClicked";
    script->correctClickedAudio = &main.AddSound(right);
    host::SoundDef wrong;
    wrong.clip = INCORRECT_CLIP;
    wrong.reportAs = "incorrectClicked";
    script->incorrectClickedAudio = &main.AddSound(wrong);
    main.AddScript(std::move(script));
  });
}

}  // namespace content
