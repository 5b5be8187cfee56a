#include <memory>
#include <string_view>

#include "content/Art.h"
#include "content/Content.h"
#include "content/Sounds.h"
#include "core/Constants.h"
#include "core/SpriteNames.h"
#include "play/ShapeScript.h"

namespace content {
namespace {

// A shape drifts on its own and is pushed only by the others: no gravity (the world has
// none), little friction so that shapes slide off one another, and no turning until the
// first contact sets it free.
host::BodyDef AnswerShapeBody(std::string_view spriteName) {
  host::BodyDef def;
  def.type = host::BodyType::Dynamic;
  def.collider = ShapeCollider(spriteName);
  def.friction = 0.05f;
  def.restitution = 0.2f;
  def.freezeRotation = true;
  return def;
}

}  // namespace

void RegisterAnswerShapeTemplate(host::Host& host) {
  host.GetWorld().RegisterTemplate(
      core::Constants::SHAPE, [](host::GameObject& object, host::Host& h) {
        object.SetTag("Shape");
        const host::Sprite* circle = h.GetSprites().Find(core::SpriteNames::CIRCLE);
        object.AddSpriteDrawer(circle);
        object.AddBody(AnswerShapeBody(core::SpriteNames::CIRCLE));

        auto script = std::make_unique<game::ShapeScript>();
        script->sprite = circle;
        host::SoundDef right;
        right.clip = CORRECT_CLIP;
        script->corr = &object.AddSound(right);
        host::SoundDef wrong;
        wrong.clip = INCORRECT_CLIP;
        script->incorr = &object.AddSound(wrong);
        // The round builder picks the sprite after instancing; the collider follows it there.
        script->bodyForSprite = &AnswerShapeBody;
        object.AddScript(std::move(script));
      });
}

}  // namespace content
