/*
 * Keeps one sprite per name and puts off making a defined picture until it is wanted. Define
 * leaves the draw function waiting; the renderer given out by Drawing runs it and uploads the
 * result just before that sprite is first used, while PrepareNext makes waiting pictures ahead,
 * one a call. Register is handed a finished image and needs no waiting. Either one replaces
 * whatever was waiting under the same name.
 */
#include "engine/SpriteStore.h"

#include <algorithm>

namespace engine {

namespace {
host::Vec2 WorldSizeOf(int width, int height, float worldWidth) {
  // The height follows the image's shape: 200 by 100 pixels at world width 4 gives 4 by 2. A width
  // of zero counts as square.
  const float aspect = width > 0 ? static_cast<float>(height) / static_cast<float>(width) : 1.0f;
  return {worldWidth, worldWidth * aspect};
}
}  // namespace

// Hands every call on to the store's renderer, but first has the store make the picture of any
// sprite to be drawn or prepared. An added method that takes a sprite to draw must do the same, or
// the sprite could be used before its upload. The store's renderer must be set during these calls,
// which is why Drawing gives out nullptr without one.
class SpriteStore::PreparingRenderer final : public Renderer {
 public:
  explicit PreparingRenderer(SpriteStore& store) : store_(store) {}

  void UploadSprite(const host::Sprite& sprite, const host::SpriteImage& image) override {
    store_.renderer_->UploadSprite(sprite, image);
  }
  void SetBandColors(host::Color top, host::Color bottom) override {
    store_.renderer_->SetBandColors(top, bottom);
  }
  void BeginFrame(host::Color clear) override { store_.renderer_->BeginFrame(clear); }
  void DrawTriangles(const host::Sprite* sprite, const std::vector<Vertex>& vertices) override {
    store_.Prepare(sprite);
    store_.renderer_->DrawTriangles(sprite, vertices);
  }
  void DrawSprite(const host::Sprite* sprite, const host::Rect& rect, float clockwiseDegrees,
                  host::Color tint) override {
    store_.Prepare(sprite);
    store_.renderer_->DrawSprite(sprite, rect, clockwiseDegrees, tint);
  }
  bool PrepareSprite(const host::Sprite* sprite, const host::Rect& rect, float clockwiseDegrees,
                     host::Color tint) override {
    store_.Prepare(sprite);
    return store_.renderer_->PrepareSprite(sprite, rect, clockwiseDegrees, tint);
  }
  void DrawText(const std::string& text, float x, float y, int fontSize,
                host::Color color) override {
    store_.renderer_->DrawText(text, x, y, fontSize, color);
  }
  void EndFrame() override { store_.renderer_->EndFrame(); }
  bool SaveScreenshot(const std::string& path, std::string& error) override {
    return store_.renderer_->SaveScreenshot(path, error);
  }

 private:
  SpriteStore& store_;
};

SpriteStore::SpriteStore() : drawing_(std::make_unique<PreparingRenderer>(*this)) {}

SpriteStore::~SpriteStore() = default;

// An existing sprite is overwritten in place, so pointers given out earlier stay good and see the
// new size.
SpriteAsset& SpriteStore::Keep(const std::string& name, host::Vec2 worldSize) {
  auto it = sprites_.find(name);
  if (it == sprites_.end()) {
    it = sprites_.emplace(name, std::make_unique<SpriteAsset>(name, worldSize)).first;
  } else {
    *it->second = SpriteAsset(name, worldSize);
  }
  return *it->second;
}

// Without this, a draw function left from an earlier Define could later overwrite the newer
// picture.
void SpriteStore::Forget(const SpriteAsset& sprite) {
  // Not std::erase_if: see SceneWorld::ApplyDestroyRequests.
  waiting_.erase(std::remove_if(waiting_.begin(), waiting_.end(),
                                [&](const Waiting& w) { return w.sprite == &sprite; }),
                 waiting_.end());
}

const host::Sprite* SpriteStore::Register(const host::SpriteImage& image) {
  SpriteAsset& sprite = Keep(image.name, WorldSizeOf(image.width, image.height, image.worldWidth));
  Forget(sprite);
  if (renderer_ != nullptr) renderer_->UploadSprite(sprite, image);
  return &sprite;
}

const host::Sprite* SpriteStore::Define(host::SpriteDef def) {
  SpriteAsset& sprite = Keep(def.name, WorldSizeOf(def.width, def.height, def.worldWidth));
  Forget(sprite);
  if (def.draw) waiting_.push_back({&sprite, std::move(def.draw)});
  return &sprite;
}

const host::Sprite* SpriteStore::Find(std::string_view name) const {
  auto it = sprites_.find(name);
  return it == sprites_.end() ? nullptr : it->second.get();
}

Renderer* SpriteStore::Drawing() {
  return renderer_ != nullptr ? drawing_.get() : nullptr;
}

void SpriteStore::Prepare(const host::Sprite* sprite) {
  // Runs before every draw with a sprite, so the usual case of nothing waiting leaves at once.
  if (waiting_.empty() || sprite == nullptr || renderer_ == nullptr) return;
  auto it = std::find_if(waiting_.begin(), waiting_.end(),
                         [&](const Waiting& w) { return w.sprite == sprite; });
  if (it == waiting_.end()) return;
  // Taken out of the list before Make, since the draw function is the definer's code: should it
  // define a sprite, waiting_ would change and `it` would no longer hold.
  Waiting found = std::move(*it);
  waiting_.erase(it);
  Make(std::move(found));
}

// Goes in the order defined. True means that one picture was made, not that more are left, so a
// caller can repeat until false.
bool SpriteStore::PrepareNext() {
  if (waiting_.empty() || renderer_ == nullptr) return false;
  Waiting first = std::move(waiting_.front());
  waiting_.erase(waiting_.begin());
  Make(std::move(first));
  return true;
}

// Both callers have checked that renderer_ is set. The sprite pointer stays good while the draw
// function runs, as each asset has its own allocation.
void SpriteStore::Make(Waiting waiting) {
  const host::SpriteImage image = waiting.draw();
  renderer_->UploadSprite(*waiting.sprite, image);
}

}  // namespace engine
