#include <memory>
#include <string>
#include <string_view>

#include "content/Content.h"
#include "core/SceneNames.h"
#include "core/SpriteNames.h"
#include "decor/SelfDestroyScript.h"
#include "decor/Spinning.h"
#include "menus/MainMenu.h"

namespace content {

namespace {

using core::SpriteNames;

struct Ornament {
  const char* name;
  std::string_view sprite;
  float x, y;  ///< Fractions of the screen.
  float scale;
  host::Color color;
  float degreesPerSecond;
  bool fleeting;  ///< Gone a few seconds after the menu opens.
};

// Faint shapes turning slowly behind the buttons, and two sparkles beside the play button
// that greet the player and go.
// clang-format off
constexpr Ornament ORNAMENTS[] = {
    {"Drift", SpriteNames::MENU_CIRCLE,
     0.1f, 0.62f, 0.3f, {0.51f, 0.823f, 1.0f, 0.22f}, 12.0f, false},
    {"Drift", SpriteNames::MENU_TRIANGLE,
     0.88f, 0.34f, 0.32f, {1.0f, 0.49f, 0.411f, 0.2f}, -9.0f, false},
    {"Drift", SpriteNames::MENU_SQUARE,
     0.14f, 0.12f, 0.26f, {0.0f, 1.0f, 0.066f, 0.16f}, 15.0f, false},
    {"Drift", SpriteNames::MENU_HEXAGON,
     0.9f, 0.8f, 0.22f, {1.0f, 0.6f, 1.0f, 0.2f}, -14.0f, false},
    {"Sparkle", SpriteNames::MENU_HEXAGON,
     0.15f, 0.72f, 0.05f, {1.0f, 0.78f, 0.22f, 0.9f}, 160.0f, true},
    {"Sparkle", SpriteNames::MENU_CIRCLE,
     0.85f, 0.67f, 0.04f, {0.62f, 0.45f, 0.92f, 0.9f}, -160.0f, true},
};
// clang-format on

void AddOrnament(host::Host& h, const Ornament& ornament, float w, float height) {
  const host::Sprite* sprite = h.GetSprites().Find(ornament.sprite);
  if (sprite == nullptr) return;
  host::GameObject& object = h.GetWorld().CreateObject(ornament.name);
  host::SpriteDrawer& drawer = object.AddSpriteDrawer(sprite, ornament.color);
  // Behind the buttons, in front of the background; sparkles over everything in the world.
  drawer.SetOrder(ornament.fleeting ? 1 : -50);
  const host::Vec3 at = h.GetCamera().ScreenToWorld({ornament.x * w, ornament.y * height, 0.0f});
  object.GetTransform().SetPosition({at.x, at.y, 1.0f});
  object.GetTransform().SetLocalScale({ornament.scale, ornament.scale, 1.0f});
  auto spin = std::make_unique<game::Spinning>();
  spin->speedRot = {0.0f, 0.0f, ornament.degreesPerSecond};
  object.AddScript(std::move(spin));
  if (ornament.fleeting) object.AddScript(std::make_unique<game::SelfDestroyScript>());
}

constexpr host::Color DAILY_TINT{0.91f, 0.5f, 0.16f, 1.0f};

}  // namespace

void RegisterMainMenuScene(host::Host& host, Session session) {
  host.GetScenes().RegisterScene(core::SceneNames::MAIN_MENU, [session](host::Host& h) {
    AddBackground(h);
    // The players come first, so that their own onBegin runs before the menu's, which then
    // sets their volumes from the settings.
    AddPersistentPlayers(h);

    // The menu measures the safe area only once it is created; until then the scene lays
    // itself out on the same rectangle.
    const host::Rect safe = h.GetApp().SafeArea();
    const float w = safe.width;
    const float height = safe.height;
    for (const Ornament& ornament : ORNAMENTS) AddOrnament(h, ornament, w, height);

    host::Ui& ui = h.GetUi();
    host::SpriteLibrary& sprites = h.GetSprites();
    // A first game opens the instructions from here.
    ForeseeInstructions(h);
    auto menu = std::make_unique<game::MainMenu>();
    const host::Vec2 iconSize{w / 6.0f, w / 6.0f};
    menu->titleImage =
        &ui.CreateImage({"titleImage", {0.5f * w, 0.9f * height}, {w, height / 3.0f}},
                        sprites.Find(SpriteNames::TITLE));
    menu->title = &ui.CreateLabel({"title", {0.5f * w, 0.9f * height}, {w, w / 6.0f}},
                                  // TRANSLATORS: the game's name. Keep it as it is unless your
                                  // language writes names in its own script.
                                  h.GetTexts().Translate("Mathdrift"), w / 8.0f,
                                  host::TextAlign::Center, {0.16f, 0.2f, 0.42f, 1.0f});
    menu->playImage =
        &ui.CreateImage({"playImage", {}, iconSize}, sprites.Find(SpriteNames::ICON_PLAY));
    menu->settingsImage =
        &ui.CreateImage({"settingsImage", {}, iconSize}, sprites.Find(SpriteNames::ICON_SETTINGS));
    menu->statsImage =
        &ui.CreateImage({"statsImage", {}, iconSize}, sprites.Find(SpriteNames::ICON_STATS));
    menu->quitImage =
        &ui.CreateImage({"quitImage", {}, iconSize}, sprites.Find(SpriteNames::ICON_QUIT));
    // Below the quit button and above the banner, the one room the four buttons leave.
    // TRANSLATORS: the button that starts the daily challenge, the same game for everyone on
    // a given day; also what the game-over screen calls such a game.
    const std::string daily = h.GetTexts().Translate("Daily challenge");
    menu->dailyButton = AddTextButton(h, "dailyButton", {0.5f * w, 0.125f * height},
                                      {0.56f * w, 0.1f * w}, daily, w / 22.0f, DAILY_TINT)
                            .button;
    menu->session = session.get();
    menu->quitNote = &ui.CreateLabel({"quitNote", {}, {}},
                                     // TRANSLATORS: shown for two seconds after the Escape key
                                     // is pressed on the main menu; a second press quits.
                                     h.GetTexts().Translate("Press Esc again to quit"), 0.0f,
                                     host::TextAlign::Center, {0.16f, 0.2f, 0.42f, 1.0f});
    menu->quitNote->SetVisible(false);
    h.GetWorld().CreateObject("MainMenu").AddScript(std::move(menu));
  });
}

}  // namespace content
