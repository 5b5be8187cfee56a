#include "content/Content.h"

#include "content/Art.h"
#include "content/Sounds.h"
#include "core/SpriteNames.h"

#include <iterator>
#include <memory>

namespace content {

namespace {

// Every scene registered below, for a run that starts on one of them.
constexpr std::string_view SCENE_NAMES[] = {
    core::SceneNames::MAIN_MENU,  core::SceneNames::GAME,      core::SceneNames::OPTIONS_MENU,
    core::SceneNames::BEST_SCORE, core::SceneNames::GAME_OVER, core::SceneNames::INSTRUCTIONS,
    core::SceneNames::LOADING,    core::SceneNames::REVIEW,    core::SceneNames::PROGRESS,
    core::SceneNames::PRACTICE};

}  // namespace

void InstallContent(host::Host& host, Easel* easel, const ContentOptions& options) {
  RegisterArt(host.GetSprites(), easel);
  RegisterSounds(host.GetSounds());

  RegisterAnswerShapeTemplate(host);
  RegisterMenuShapeTemplate(host);
  RegisterPlayerTemplates(host);

  // One for the run: what the screens ask of the next game.
  auto session = std::make_shared<game::GameSession>(options.playMode, options.dailyDate);
  RegisterMainMenuScene(host, session);
  RegisterGameScene(host, session);
  RegisterOptionsMenuScene(host);
  RegisterBestScoreScene(host);
  RegisterGameOverScene(host, session);
  RegisterInstructionsScene(host);
  RegisterLoadingScene(host);
  RegisterReviewScene(host);
  RegisterProgressScene(host, session);
  RegisterPracticeScene(host, session);
}

std::vector<std::string> SceneNames() {
  return {std::begin(SCENE_NAMES), std::end(SCENE_NAMES)};
}

ScreenFractions SafeFractions(host::Host& host) {
  const host::Rect safe = host.GetApp().SafeArea();
  return {safe.width, safe.height};
}

host::Label& AddTitle(host::Host& host, const std::string& text) {
  const ScreenFractions at = SafeFractions(host);
  return host.GetUi().CreateLabel({"title", at.At(0.5f, 0.95f), {at.w, at.w / 8.0f}}, text,
                                  0.1f * at.w);
}

TextButton AddChoiceButton(host::Host& host, const std::string& name, host::Vec2 centre,
                           host::Vec2 size, const std::string& text, float fontSize) {
  host::Ui& ui = host.GetUi();
  // No picture: a plain rounded rectangle, coloured by the script.
  host::Button& button = ui.CreateButton({name, centre, size}, nullptr);
  host::Label& word = ui.CreateLabel({name + "Text", centre, size, &button}, text, fontSize,
                                     host::TextAlign::Center);
  word.SetMargins(0.08f * size.x, 0.08f * size.y);
  return {&button, &word};
}

TextButton AddTextButton(host::Host& host, const std::string& name, host::Vec2 centre,
                         host::Vec2 size, const std::string& text, float fontSize, host::Color tint,
                         host::Widget* parent) {
  host::Ui& ui = host.GetUi();
  host::WidgetDef def{name, centre, size, parent};
  host::Button& button = ui.CreateButton(def, host.GetSprites().Find(core::SpriteNames::BUTTON));
  button.SetColor(tint);
  // The pill's ends are round: the word keeps clear of them.
  host::Label& word = ui.CreateLabel({name + "Text", centre, size, &button}, text, fontSize,
                                     host::TextAlign::Center, {1.0f, 1.0f, 1.0f, 1.0f});
  word.SetMargins(0.3f * size.y, 0.1f * size.y);
  return {&button, &word};
}

void AddBackground(host::Host& host) {
  host.GetApp().SetClearColor(BACKGROUND_MEAN);
  const host::Sprite* picture = host.GetSprites().Find(core::SpriteNames::BACKGROUND);
  if (picture == nullptr) return;
  host::GameObject& background = host.GetWorld().CreateObject("Background");
  host::SpriteDrawer& drawer = background.AddSpriteDrawer(picture);
  // Behind everything, and large enough to cover a screen of any shape around the centre.
  drawer.SetOrder(-100);
  const host::Vec2 size = picture->WorldSize();
  const float cover = 2.0f * host.GetCamera().OrthographicSize() / size.y;
  const float aspect = host.GetApp().ScreenPixelWidth() / host.GetApp().ScreenPixelHeight();
  const float wide = 2.0f * host.GetCamera().OrthographicSize() * aspect / size.x;
  const float s = (cover > wide ? cover : wide) * 1.02f;
  background.GetTransform().SetLocalScale({s, s, 1.0f});
  background.GetTransform().SetPosition({0.0f, 0.0f, 5.0f});
  // The bands beside the canvas go on with the gradient from where the picture meets the
  // canvas's edges, so no seam shows there; the picture is centred and taller than the view.
  const float shown = 2.0f * host.GetCamera().OrthographicSize() / (size.y * s);
  const float topAt = 0.5f - shown / 2.0f;
  auto gradientAt = [](float t) {
    return host::Color{BACKGROUND_TOP.r + (BACKGROUND_BOTTOM.r - BACKGROUND_TOP.r) * t,
                       BACKGROUND_TOP.g + (BACKGROUND_BOTTOM.g - BACKGROUND_TOP.g) * t,
                       BACKGROUND_TOP.b + (BACKGROUND_BOTTOM.b - BACKGROUND_TOP.b) * t, 1.0f};
  };
  host.GetApp().SetBandColors(gradientAt(topAt), gradientAt(1.0f - topAt));
}

}  // namespace content
