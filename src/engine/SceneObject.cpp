/*
 * Builds a scene object up from optional parts and takes them down again in a fixed order. Each
 * Add method stores its part and returns a reference to it. The body is the exception in
 * ownership: it lives in the scene's physics world, so this code creates, rescales and destroys it
 * there.
 */
#include "engine/SceneObject.h"

#include <algorithm>

#include "engine/PhysicsWorld.h"
#include "engine/SceneWorld.h"

namespace engine {

SceneObject::SceneObject(SceneWorld& world, host::ObjectId id, std::string name, std::string tag)
    : world_(world), id_(id), name_(std::move(name)), tag_(std::move(tag)), transform_(*this) {}

SceneObject::~SceneObject() {
  // Scripts go first: they may still talk to their components while they are torn down.
  scriptViews_.clear();
  // The views are already empty here, so a script being destroyed finds nothing in Scripts()
  // rather than a pointer to a destroyed neighbour.
  scripts_.clear();
  if (body_ != nullptr) world_.Physics().DestroyBody(*body_);
}

host::Body2D* SceneObject::GetBody() {
  return body_;
}

bool SceneObject::HasBegun(const host::SceneBehaviour* script) const {
  return std::find(begun_.begin(), begun_.end(), script) != begun_.end();
}

void SceneObject::MarkBegun(const host::SceneBehaviour* script) {
  begun_.push_back(script);
}

void SceneObject::OnScaleChanged() {
  if (body_ == nullptr) return;
  const host::Vec3 scale = transform_.GetLocalScale();
  world_.Physics().SetBodyScale(*body_, {scale.x, scale.y});
}

host::SoundSource* SceneObject::GetSound(std::size_t index) {
  return index < sounds_.size() ? sounds_[index].get() : nullptr;
}

host::SpriteDrawer& SceneObject::AddSpriteDrawer(const host::Sprite* sprite, host::Color color) {
  drawer_ = std::make_unique<ObjectSpriteDrawer>(sprite, color);
  return *drawer_;
}

host::Body2D& SceneObject::AddBody(const host::BodyDef& def) {
  // An object has at most one body, so an earlier one leaves the physics world before its pointer
  // is overwritten.
  if (body_ != nullptr) world_.Physics().DestroyBody(*body_);
  const host::Vec3 p = transform_.OwnPosition();
  const host::Vec3 scale = transform_.GetLocalScale();
  const float rotation = transform_.OwnRotation().ToEuler().z;
  body_ = &world_.Physics().CreateBody(id_, def, {p.x, p.y}, rotation, {scale.x, scale.y});
  return *body_;
}

host::SoundSource& SceneObject::AddSound(const host::SoundDef& def) {
  sounds_.push_back(std::make_unique<ObjectSound>(world_.Voices(), def));
  return *sounds_.back();
}

host::SceneBehaviour& SceneObject::AddScript(std::unique_ptr<host::SceneBehaviour> script) {
  // Taken before the move below, which leaves the script pointer null. Binding comes before
  // OnScriptAdded, so the world receives a script that is bound and listed.
  host::SceneBehaviour& ref = *script;
  script->BindToHost(*this, world_.Host());
  scripts_.push_back(std::move(script));
  scriptViews_.push_back(&ref);
  world_.OnScriptAdded(*this, ref);
  return ref;
}

}  // namespace engine
