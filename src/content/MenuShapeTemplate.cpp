#include <memory>
#include <string_view>

#include "content/Art.h"
#include "content/Content.h"
#include "content/Sounds.h"
#include "core/Constants.h"
#include "core/SpriteNames.h"
#include "menus/MenuShapeScript.h"

namespace content {

namespace {

// Until a menu picks its sprite, the button is a circle.
constexpr std::string_view FIRST_SPRITE = core::SpriteNames::MENU_CIRCLE;

host::BodyDef MenuShapeBody(std::string_view spriteName) {
  host::BodyDef def;
  // The button is only ever turned and placed by its script; nothing may push it.
  def.type = host::BodyType::Kinematic;
  def.collider = ShapeCollider(spriteName);
  return def;
}

// A press must land on the figure the player sees, so a new sprite brings its own outline.
void FitBodyToSprite(host::GameObject& object, const host::Sprite& sprite) {
  const host::Vec3 position = object.GetTransform().GetPosition();
  const host::Body2D* old = object.GetBody();
  const float rotation = old != nullptr ? old->GetRotation() : 0.0f;
  host::Body2D& body = object.AddBody(MenuShapeBody(sprite.Name()));
  body.SetPosition({position.x, position.y});
  body.SetRotation(rotation);
}

}  // namespace

void RegisterMenuShapeTemplate(host::Host& host) {
  host.GetWorld().RegisterTemplate(core::Constants::MENU_SHAPE,
                                   [](host::GameObject& object, host::Host& h) {
                                     object.AddSpriteDrawer(h.GetSprites().Find(FIRST_SPRITE));
                                     object.AddBody(MenuShapeBody(FIRST_SPRITE));
                                     host::SoundDef tap;
                                     tap.clip = MENU_TAP_CLIP;
                                     tap.reportAs = "menuTap";
                                     object.AddSound(tap);
                                     auto script = std::make_unique<game::MenuShapeScript>();
                                     script->SetSpriteChangedListener(FitBodyToSprite);
                                     object.AddScript(std::move(script));
                                   });
}

}  // namespace content
