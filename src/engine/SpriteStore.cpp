#include "engine/SpriteStore.h"

namespace engine {

const host::Sprite* SpriteStore::Register(const host::SpriteImage& image) {
  const float aspect =
      image.width > 0 ? static_cast<float>(image.height) / static_cast<float>(image.width) : 1.0f;
  const host::Vec2 worldSize{image.worldWidth, image.worldWidth * aspect};
  auto it = sprites_.find(image.name);
  if (it == sprites_.end()) {
    it = sprites_.emplace(image.name, std::make_unique<SpriteAsset>(image.name, worldSize)).first;
  } else {
    *it->second = SpriteAsset(image.name, worldSize);
  }
  if (renderer_ != nullptr) renderer_->UploadSprite(*it->second, image);
  return it->second.get();
}

const host::Sprite* SpriteStore::Find(const std::string& name) const {
  auto it = sprites_.find(name);
  return it == sprites_.end() ? nullptr : it->second.get();
}

void SoundStore::Register(const host::SoundClip& clip) {
  const double seconds =
      clip.sampleRate > 0 ? static_cast<double>(clip.samples.size()) / clip.sampleRate : 0.0;
  durations_[clip.name] = seconds;
  audio_.RegisterClip(clip);
}

}  // namespace engine
