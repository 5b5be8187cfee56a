/*
 * Declares the scene object and the drawer that holds its sprite, tint and order. The object owns
 * its drawer, sounds and scripts, but only points to its body, which the physics world owns.
 * Callers reach the parts through the host interface, while the engine uses accessors that return
 * its own concrete types. A scale change comes back from the transform through OnScaleChanged and
 * goes on to the body.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/ObjectSound.h"
#include "engine/ObjectTransform.h"
#include "host/GameObject.h"
#include "host/SceneBehaviour.h"
#include "host/Sound.h"
#include "host/Sprites.h"

namespace engine {

class PhysicsBody;
class SceneWorld;

/// How an object is drawn: its sprite, its tint and its place in the drawing order.
class ObjectSpriteDrawer final : public host::SpriteDrawer {
 public:
  ObjectSpriteDrawer(const host::Sprite* sprite, host::Color color)
      : sprite_(sprite), color_(color) {}
  void SetSprite(const host::Sprite* sprite) override { sprite_ = sprite; }
  const host::Sprite* GetSprite() const override { return sprite_; }
  void SetColor(host::Color color) override { color_ = color; }
  host::Color GetColor() const override { return color_; }
  void SetOrder(int order) override { order_ = order; }
  int Order() const { return order_; }

 private:
  // Not owned: the drawer never deletes the sprite, which must outlive its use here.
  const host::Sprite* sprite_;
  host::Color color_;
  int order_ = 0;
};

/// A scene object as the engine keeps it.
class SceneObject final : public host::GameObject {
 public:
  SceneObject(SceneWorld& world, host::ObjectId id, std::string name, std::string tag);
  ~SceneObject() override;

  host::ObjectId Id() const override { return id_; }
  const std::string& Name() const override { return name_; }
  void SetName(std::string name) override { name_ = std::move(name); }
  const std::string& Tag() const override { return tag_; }
  void SetTag(std::string tag) override { tag_ = std::move(tag); }
  host::Transform& GetTransform() override { return transform_; }
  host::SpriteDrawer* GetSpriteDrawer() override { return drawer_.get(); }
  host::Body2D* GetBody() override;
  host::SoundSource* GetSound(std::size_t index) override;
  host::SpriteDrawer& AddSpriteDrawer(const host::Sprite* sprite, host::Color color) override;
  host::Body2D& AddBody(const host::BodyDef& def) override;
  host::SoundSource& AddSound(const host::SoundDef& def) override;
  host::SceneBehaviour& AddScript(std::unique_ptr<host::SceneBehaviour> script) override;
  // Refers to the live list, so adding a script while iterating over it can invalidate the
  // iterators.
  const std::vector<host::SceneBehaviour*>& Scripts() const override { return scriptViews_; }

  const ObjectTransform& Transform() const { return transform_; }
  ObjectSpriteDrawer* Drawer() const { return drawer_.get(); }
  PhysicsBody* Body() const { return body_; }
  const std::vector<std::unique_ptr<ObjectSound>>& Sounds() const { return sounds_; }
  /// Whether the index-th script has had its onBegin.
  bool HasBegun(const host::SceneBehaviour* script) const;
  void MarkBegun(const host::SceneBehaviour* script);
  /// Called by the transform: a body takes the new scale.
  void OnScaleChanged();

  bool persistent = false;  ///< Survives scene loads.
  bool dying = false;       ///< Destroy requested for the end of this frame: no more hooks.

 private:
  // Must outlive the object, whose destructor still asks it for the physics world.
  SceneWorld& world_;
  host::ObjectId id_;
  std::string name_;
  std::string tag_;
  // Keeps a reference back to this object, so the object has to stay at one address.
  ObjectTransform transform_;
  std::unique_ptr<ObjectSpriteDrawer> drawer_;
  // Null until AddBody; the destructor hands it back to the physics world.
  PhysicsBody* body_ = nullptr;
  std::vector<std::unique_ptr<ObjectSound>> sounds_;
  std::vector<std::unique_ptr<host::SceneBehaviour>> scripts_;
  // Raw pointers to the entries of scripts_, in the same order, so Scripts() can list them without
  // giving up ownership. Both lists must change together.
  std::vector<host::SceneBehaviour*> scriptViews_;
  // Used only to compare addresses; an entry is never dereferenced or removed.
  std::vector<const host::SceneBehaviour*> begun_;
};

}  // namespace engine
