#pragma once
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "backends/headless/SilentAudio.h"
#include "engine/Backend.h"

struct Mix_Chunk;

namespace backends {

/// Sound through SDL2_mixer. A voice holds one of a bounded pool of mixer channels while it
/// plays; channels of freed, stopped or finished voices are handed on, and when all are busy a
/// new sound takes the channel of the oldest short sound still playing rather than cut music.
/// Without a sound card it retries on SDL's dummy driver, and failing that runs silent on the
/// real clock: the game never stops for want of audio. A defined clip is made on a worker
/// thread in the order defined (without threads, in the browser, when it is first wanted). A
/// voice played before its clip is made counts as playing at once and starts at the next
/// Update, which waits for the clip if it is still not ready (or makes it, if the worker has
/// not begun it): the frame that asked for it is not held up. Main thread only.
class MixerAudio final : public engine::AudioDevice {
 public:
  /// How the device ended up making sound.
  enum class Mode { Device, Dummy, Silent };

  /// Mixer channels the pool grows to at most: more than the game ever plays at once.
  static constexpr int MAX_CHANNELS = 32;

  /// Starts SDL's audio subsystem and opens the mixer with a pool of up to `maxChannels`
  /// (at least 1); never fails (see Mode).
  static std::unique_ptr<MixerAudio> Create(int maxChannels = MAX_CHANNELS);

  ~MixerAudio() override;
  MixerAudio(const MixerAudio&) = delete;
  MixerAudio& operator=(const MixerAudio&) = delete;

  void RegisterClip(const host::SoundClip& clip) override;
  void DefineClip(host::ClipDef def) override;
  void Play(int voice, const std::string& clip, float volume, bool loop) override;
  void Stop(int voice) override;
  void Pause(int voice) override;
  void Resume(int voice) override;
  void SetVolume(int voice, float volume) override;
  /// True while the voice's channel plays, also while paused.
  bool IsSounding(int voice) override;
  /// Halts the voice and gives its channel back to the pool.
  void FreeVoice(int voice) override;
  void SetSuspended(bool suspended) override;

  /// Voices holding a mixer channel now.
  std::size_t ChannelsInUse() const;
  /// Mixer channels allocated so far; never more than the pool's bound.
  std::size_t ChannelsAllocated() const;
  /// Starts the voices played while their clips were being made whose clips are ready now;
  /// the others wait for later frames. Without a worker it makes them here.
  void Update() override;
  /// Defined clips whose samples have not reached the mixer yet.
  std::size_t ClipsToLoad() const { return making_.size(); }
  /// Voices played whose clips are still being made.
  std::size_t VoicesWaiting() const { return waiting_.size(); }

  Mode GetMode() const { return mode_; }
  /// One line for the log: the driver and format in use, or why the game is silent.
  std::string Describe() const { return description_; }
  /// One line for the player when sound is off against their wish (no device could be
  /// opened); empty when the device opened, or when the dummy driver was asked for.
  const std::string& Notice() const { return notice_; }

 private:
  struct Clip {
    std::vector<std::uint8_t> pcm;  ///< In the device's format; the chunk points into it.
    Mix_Chunk* chunk = nullptr;
  };

  /// Who holds one mixer channel: a voice id (0 for none), whether it loops, and when its
  /// last Play came, in Plays counted.
  struct Channel {
    int voice = 0;
    bool loop = false;
    std::uint64_t playedAt = 0;
  };

  explicit MixerAudio(int maxChannels) : maxChannels_(maxChannels) {}
  /// Hands a defined clip's samples to the mixer, making them first where no worker does.
  void LoadMade(const std::string& clip);
  /// Whether the clip's samples are in the mixer or may be loaded without waiting.
  bool ReadyToLoad(const std::string& clip) const;
  /// Moves the clip's maker to the front of the worker's queue, if it is still queued.
  void HurryClip(const std::string& clip);
  /// Plays `clip` on the voice's channel, the clip being loaded.
  void Start(int voice, const std::string& clip, float volume, bool loop);
  /// Runs the makers queued for the worker, one after another, until the device closes.
  void WorkOnClips();
  bool Open(std::string& error);
  /// A channel for `voice` to play on: its own, a free one, a new one while the pool may grow,
  /// a silent one, or the oldest short sound's; -1 when every channel holds music or a pause.
  int ChannelFor(int voice);
  int FindChannel(int voice) const;
  /// Takes `channel` from whichever voice holds it and hands it to `voice`.
  void Assign(int channel, int voice);

  Mode mode_ = Mode::Silent;
  std::string description_;
  std::string notice_;
  bool ownsSubsystem_ = false;
  int deviceFrequency_ = 0;
  std::uint16_t deviceFormat_ = 0;
  int deviceChannels_ = 0;
  std::unordered_map<std::string, std::unique_ptr<Clip>> clips_;
  int maxChannels_;
  std::vector<Channel> pool_;              ///< By mixer channel number.
  std::unordered_map<int, int> channels_;  ///< Voice to its channel, for voices holding one.
  std::uint64_t plays_ = 0;
  /// Voices the game paused; a suspension's end must leave them paused.
  std::unordered_set<int> paused_;
  bool suspended_ = false;
  std::unique_ptr<SilentAudio> silent_;

  /// A defined clip on its way to the mixer.
  struct Making {
    int sampleRate = 0;
    std::future<std::vector<std::int16_t>> samples;
    /// The maker itself where no worker runs it; it runs when the clip is first wanted.
    std::packaged_task<std::vector<std::int16_t>()> here;
  };
  /// Defined clips by name, until they are loaded.
  std::unordered_map<std::string, Making> making_;
  /// A Play that waits for its clip to be made.
  struct WaitingPlay {
    std::string clip;
    float volume = 1.0f;
    bool loop = false;
  };
  std::unordered_map<int, WaitingPlay> waiting_;
  std::mutex queueMutex_;
  std::condition_variable queueReady_;
  struct Queued {
    std::string clip;
    std::packaged_task<std::vector<std::int16_t>()> task;
  };
  std::deque<Queued> queue_;
  bool closing_ = false;
  std::thread worker_;
};

}  // namespace backends
