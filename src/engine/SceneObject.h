#pragma once
#include <memory>
#include <string>
#include <vector>

#include "host/GameObject.h"
#include "host/SceneBehaviour.h"
#include "host/Sound.h"
#include "host/Sprites.h"

namespace engine {

class Engine;
class PhysicsBody;

/// A unit quaternion; the transform keeps its rotation this way so that turns about several
/// axes compose without gimbal trouble.
struct Rotation {
  float w = 1, x = 0, y = 0, z = 0;

  static Rotation FromEuler(host::Vec3 degrees);
  host::Vec3 ToEuler() const;
  Rotation operator*(const Rotation& o) const;
  host::Vec3 Apply(host::Vec3 v) const;
};

class SceneObject;

/// An object's transform. With a body, x, y and the turn about z live in the body.
class ObjectTransform final : public host::Transform {
 public:
  explicit ObjectTransform(SceneObject& owner) : owner_(owner) {}

  host::Vec3 GetPosition() const override;
  void SetPosition(host::Vec3 position) override;
  host::Vec3 GetEulerAngles() const override;
  void SetEulerAngles(host::Vec3 degrees) override;
  void Rotate(host::Vec3 degrees) override;
  host::Vec3 GetLocalScale() const override { return scale_; }
  void SetLocalScale(host::Vec3 scale) override;
  host::Bounds GetDrawnBounds() const override;

  /// The rotation as drawn (with a body, its angle about z).
  Rotation CurrentRotation() const;

 private:
  friend class Engine;
  SceneObject& owner_;
  host::Vec3 position_;
  Rotation rotation_;
  host::Vec3 scale_{1, 1, 1};
};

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
  const host::Sprite* sprite_;
  host::Color color_;
  int order_ = 0;
};

/// A sound source: keeps its own state and drives one voice of the audio device.
class ObjectSound final : public host::SoundSource {
 public:
  ObjectSound(Engine& engine, int voice, const host::SoundDef& def);
  ~ObjectSound() override;

  void SetVolume(float volume) override;
  float GetVolume() const override { return volume_; }
  void Play() override;
  void Stop() override;
  void Pause() override;
  void Resume() override;
  bool IsPlaying() const override;
  void SetLoop(bool loop) override { loop_ = loop; }
  bool IsLooping() const override { return loop_; }
  void SetClip(const std::string& clipName) override { clip_ = clipName; }

 private:
  void Report(const char* op);

  Engine& engine_;
  int voice_;
  std::string clip_;
  std::string reportAs_;
  float volume_;
  bool loop_;
  bool started_ = false;
  bool paused_ = false;
};

/// A scene object as the engine keeps it.
class SceneObject final : public host::GameObject {
 public:
  SceneObject(Engine& engine, host::ObjectId id, std::string name, std::string tag);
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
  const std::vector<host::SceneBehaviour*>& Scripts() const override { return scriptViews_; }

  const ObjectTransform& Transform() const { return transform_; }
  ObjectSpriteDrawer* Drawer() const { return drawer_.get(); }
  PhysicsBody* Body() const { return body_; }
  const std::vector<std::unique_ptr<ObjectSound>>& Sounds() const { return sounds_; }
  /// Whether the index-th script has had its onBegin.
  bool HasBegun(const host::SceneBehaviour* script) const;
  void MarkBegun(const host::SceneBehaviour* script);

  bool persistent = false;  ///< Survives scene loads.
  bool dying = false;       ///< Destroy requested for the end of this frame: no more hooks.

 private:
  friend class Engine;
  friend class ObjectTransform;
  Engine& engine_;
  host::ObjectId id_;
  std::string name_;
  std::string tag_;
  ObjectTransform transform_;
  std::unique_ptr<ObjectSpriteDrawer> drawer_;
  PhysicsBody* body_ = nullptr;
  std::vector<std::unique_ptr<ObjectSound>> sounds_;
  std::vector<std::unique_ptr<host::SceneBehaviour>> scripts_;
  std::vector<host::SceneBehaviour*> scriptViews_;
  std::vector<const host::SceneBehaviour*> begun_;
};

}  // namespace engine
