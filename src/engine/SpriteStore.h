#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Backend.h"
#include "host/Sprites.h"

namespace engine {

/// A registered picture: its name and world size. Pixels go to the renderer, if any.
class SpriteAsset final : public host::Sprite {
 public:
  SpriteAsset(std::string name, host::Vec2 worldSize) : name_(std::move(name)), size_(worldSize) {}
  const std::string& Name() const override { return name_; }
  host::Vec2 WorldSize() const override { return size_; }

 private:
  std::string name_;
  host::Vec2 size_;
};

/// The run's sprites. Registering again under a name keeps the same Sprite object (so
/// pointers held by drawers stay valid) and uploads the new pixels. A defined sprite's pixels
/// are made and uploaded just before its first draw through Drawing(), or ahead of it by
/// PrepareNext; without a renderer they are never made.
class SpriteStore final : public host::SpriteLibrary {
 public:
  SpriteStore();
  ~SpriteStore() override;
  SpriteStore(const SpriteStore&) = delete;
  SpriteStore& operator=(const SpriteStore&) = delete;

  /// Where pixels go from now on; nullptr keeps none.
  void SetRenderer(Renderer* renderer) { renderer_ = renderer; }
  const host::Sprite* Register(const host::SpriteImage& image) override;
  const host::Sprite* Define(host::SpriteDef def) override;
  const host::Sprite* Find(std::string_view name) const override;

  /// The renderer as the engine draws through it: every call goes on to the one set, and a
  /// sprite still to be drawn is prepared before its first draw reaches it. nullptr without
  /// a renderer.
  Renderer* Drawing();
  /// Makes and uploads the sprite's pixels if it was defined and they are still to make.
  void Prepare(const host::Sprite* sprite);
  /// Prepares the sprite defined earliest of those still waiting; false when none waits or
  /// there is no renderer to take it.
  bool PrepareNext();
  /// Sprites defined whose pixels are not made yet.
  std::size_t WaitingCount() const { return waiting_.size(); }

 private:
  class PreparingRenderer;
  struct Waiting {
    const SpriteAsset* sprite;
    std::function<host::SpriteImage()> draw;
  };

  SpriteAsset& Keep(const std::string& name, host::Vec2 worldSize);
  void Forget(const SpriteAsset& sprite);
  void Make(Waiting waiting);

  Renderer* renderer_ = nullptr;
  std::unique_ptr<PreparingRenderer> drawing_;
  std::map<std::string, std::unique_ptr<SpriteAsset>, std::less<>> sprites_;
  std::vector<Waiting> waiting_;  ///< In the order defined.
};

}  // namespace engine
