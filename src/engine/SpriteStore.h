#pragma once
#include <map>
#include <memory>
#include <string>

#include "engine/Backend.h"
#include "host/Sound.h"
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
/// pointers held by drawers stay valid) and uploads the new pixels.
class SpriteStore final : public host::SpriteLibrary {
 public:
  void SetRenderer(Renderer* renderer) { renderer_ = renderer; }
  const host::Sprite* Register(const host::SpriteImage& image) override;
  const host::Sprite* Find(const std::string& name) const override;

 private:
  Renderer* renderer_ = nullptr;
  std::map<std::string, std::unique_ptr<SpriteAsset>, std::less<>> sprites_;
};

/// The run's sound clips, handed to the audio device.
class SoundStore final : public host::SoundLibrary {
 public:
  explicit SoundStore(AudioDevice& audio) : audio_(audio) {}
  void Register(const host::SoundClip& clip) override;
  bool Has(const std::string& name) const { return durations_.count(name) != 0; }

 private:
  AudioDevice& audio_;
  std::map<std::string, double, std::less<>> durations_;
};

}  // namespace engine
