#include "content/Content.h"

#include "content/Art.h"
#include "content/Sounds.h"
#include "core/SpriteNames.h"

namespace content {

void InstallContent(host::Host& host, Easel* easel) {
  RegisterArt(host.GetSprites(), easel);
  RegisterSounds(host.GetSounds());

  RegisterAnswerShapeTemplate(host);
  RegisterMenuShapeTemplate(host);
  RegisterPlayerTemplates(host);

  RegisterMainMenuScene(host);
  RegisterGameScene(host);
  RegisterOptionsMenuScene(host);
  RegisterBestScoreScene(host);
  RegisterGameOverScene(host);
  RegisterInstructionsScene(host);
  RegisterLoadingScene(host);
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
  const float s = cover > wide ? cover : wide;
  background.GetTransform().SetLocalScale({s * 1.02f, s * 1.02f, 1.0f});
  background.GetTransform().SetPosition({0.0f, 0.0f, 5.0f});
}

}  // namespace content
