#pragma once
#include <map>
#include <string>

#include "engine/Backend.h"
#include "host/Sound.h"

namespace engine {

/// The run's sound clips, handed to the audio device.
class SoundStore final : public host::SoundLibrary {
 public:
  explicit SoundStore(AudioDevice& audio) : audio_(audio) {}
  void Register(const host::SoundClip& clip) override;
  void Define(host::ClipDef def) override;
  bool Has(const std::string& name) const { return durations_.count(name) != 0; }

 private:
  AudioDevice& audio_;
  std::map<std::string, double, std::less<>> durations_;
};

}  // namespace engine
