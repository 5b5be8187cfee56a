#include <memory>
#include <string>

#include "content/Content.h"
#include "core/SceneNames.h"
#include "core/SpriteNames.h"
#include "decor/PlaneScript.h"
#include "decor/Spinning.h"
#include "menus/GameOverScript.h"
#include "menus/SceneLoader.h"

namespace content {

namespace {

constexpr host::Vec3 PLANE_SCALE{2.5f, 1.6f, 1.0f};
constexpr host::Color SPINNER_COLOR{0.51f, 0.823f, 1.0f, 1.0f};
constexpr float SPINNER_SCALE = 0.12f;
constexpr float SPINNER_DEGREES_PER_SECOND = -180.0f;

void AddBackdrop(host::Host& h) {
  const host::Sprite* plane = h.GetSprites().Find(core::SpriteNames::PLANE);
  if (plane != nullptr) {
    host::GameObject& object = h.GetWorld().CreateObject("Plane");
    object.AddSpriteDrawer(plane).SetOrder(-10);
    object.GetTransform().SetLocalScale(PLANE_SCALE);
    object.AddScript(std::make_unique<game::PlaneScript>());
  }
  const host::Sprite* hexagon = h.GetSprites().Find(core::SpriteNames::MENU_HEXAGON);
  if (hexagon != nullptr) {
    host::GameObject& spinner = h.GetWorld().CreateObject("Spinner");
    spinner.AddSpriteDrawer(hexagon, SPINNER_COLOR);
    // Above the loading text, inside the backdrop.
    const host::Vec3 at = h.GetCamera().ViewportToScreen({0.5f, 0.6f, 0.0f});
    const host::Vec3 world = h.GetCamera().ScreenToWorld(at);
    spinner.GetTransform().SetPosition({world.x, world.y, 0.0f});
    spinner.GetTransform().SetLocalScale({SPINNER_SCALE, SPINNER_SCALE, 1.0f});
    auto spin = std::make_unique<game::Spinning>();
    spin->speedRot = {0.0f, 0.0f, SPINNER_DEGREES_PER_SECOND};
    spinner.AddScript(std::move(spin));
  }
}

}  // namespace

void RegisterLoadingScene(host::Host& host) {
  host.GetScenes().RegisterScene(core::SceneNames::LOADING, [](host::Host& h) {
    AddBackground(h);
    AddBackdrop(h);
    host::Ui& ui = h.GetUi();
    const host::Rect safe = h.GetApp().SafeArea();
    const float w = safe.width;

    // The loader here only lays out its label: the game is already on its way, loaded by
    // whichever screen sent the player here.
    auto loader = std::make_unique<game::SceneLoader>();
    loader->loadingText = &ui.CreateLabel({"loadingText", {}, {w, w / 6.0f}},
                                          h.GetTexts().Translate("Loading..."), w / 10.0f);
    h.GetWorld().CreateObject("SceneLoader").AddScript(std::move(loader));

    // The score stored when a game begins is always 0, so it belongs here, just before a game
    // starts, and reads as the score the new game starts from.
    auto score = std::make_unique<game::GameOverScript>();
    score->score =
        &ui.CreateLabel({"score", {0.5f * w, 0.4f * safe.height}, {w, w / 10.0f}}, "", w / 18.0f);
    h.GetWorld().CreateObject("StartingScore").AddScript(std::move(score));
  });
}

}  // namespace content
