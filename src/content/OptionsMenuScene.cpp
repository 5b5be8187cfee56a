#include <memory>
#include <string>

#include "content/Content.h"
#include "core/SceneNames.h"
#include "core/SpriteNames.h"
#include "menus/OptionsMenu.h"

namespace content {

namespace {

// The sliders and the switch at the size they were drawn for; the menu scales them to the
// screen. A slider spans its caption's box, whose left edge the caption's text starts at, so
// caption and track line up; the switch keeps clear of the screen's edge.
constexpr host::Vec2 SLIDER_SIZE{1088.0f, 90.0f};
constexpr host::Vec2 TOGGLE_SIZE{64.0f, 40.0f};
// A slider or switch as the scene starts it: full volume, instructions on. The menu then
// moves each to the stored value.
constexpr float SCENE_VOLUME = 1.0f;
constexpr bool SCENE_SHOW_INSTRUCTIONS = true;

}  // namespace

void RegisterOptionsMenuScene(host::Host& host) {
  host.GetScenes().RegisterScene(core::SceneNames::OPTIONS_MENU, [](host::Host& h) {
    AddBackground(h);
    host::Ui& ui = h.GetUi();
    const host::Texts& texts = h.GetTexts();
    const float w = h.GetApp().SafeArea().width;
    const host::Vec2 captionSize{w / 1.8f, 0.125f * w};
    const float captionFont = w / 22.0f;
    auto caption = [&](const char* name, const char* text,
                       host::TextAlign align = host::TextAlign::Left) {
      return &ui.CreateLabel({name, {}, captionSize}, texts.Translate(text), captionFont, align);
    };

    auto menu = std::make_unique<game::OptionsMenu>();
    menu->backImage = &ui.CreateImage({"backImage", {}, {w / 5.0f, w / 5.0f}},
                                      h.GetSprites().Find(core::SpriteNames::ICON_BACK));
    menu->title =
        &ui.CreateLabel({"title", {}, {w, w / 10.0f}}, texts.Translate("Options"), 0.1f * w);
    menu->gameVolume = caption("gameVolume", host::N_("Game music"));
    menu->gameVolumeSlider =
        &ui.CreateSlider({"gameVolumeSlider", {}, SLIDER_SIZE}, 0.0f, 1.0f, SCENE_VOLUME);
    menu->soundVolume = caption("soundVolume", host::N_("Sound effects"));
    menu->soundVolumeSlider =
        &ui.CreateSlider({"soundVolumeSlider", {}, SLIDER_SIZE}, 0.0f, 1.0f, SCENE_VOLUME);
    menu->menuVolume = caption("menuVolume", host::N_("Menu music"));
    menu->menuVolumeSlider =
        &ui.CreateSlider({"menuVolumeSlider", {}, SLIDER_SIZE}, 0.0f, 1.0f, SCENE_VOLUME);
    // Its box reaches past the screen's left edge; the text ends beside the switch instead.
    menu->showInstructions =
        caption("showInstructions", host::N_("Show instructions"), host::TextAlign::Right);
    menu->showInstructionsToggle =
        &ui.CreateToggle({"showInstructionsToggle", {}, TOGGLE_SIZE}, SCENE_SHOW_INSTRUCTIONS);
    h.GetWorld().CreateObject("OptionsMenu").AddScript(std::move(menu));
  });
}

}  // namespace content
