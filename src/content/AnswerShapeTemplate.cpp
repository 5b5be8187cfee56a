#include <memory>
#include <string>

#include "content/Art.h"
#include "content/Content.h"
#include "content/Sounds.h"
#include "play/ShapeScript.h"

namespace content {
namespace {

// A shape drifts on its own and is pushed only by the others: no gravity (the world has
// none), little friction so that shapes slide off one another, and no turning until the
// first contact sets it free.
host::BodyDef AnswerShapeBody(const std::string& spriteName) {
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
  host.GetWorld().RegisterTemplate("Circle", [](host::GameObject& object, host::Host& h) {
    object.SetTag("Shape");
    const host::Sprite* circle = h.GetSprites().Find("Circle");
    object.AddSpriteDrawer(circle);
    object.AddBody(AnswerShapeBody("Circle"));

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
