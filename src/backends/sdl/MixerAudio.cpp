#include "backends/sdl/MixerAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <exception>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <dlfcn.h>

#include <cstdarg>
#include <cstdio>
#endif

namespace backends {

namespace {

constexpr int DEVICE_FREQUENCY = 44100;
constexpr int DEVICE_CHANNELS = 2;
constexpr int DEVICE_CHUNK_SIZE = 1024;

double RealSeconds() {
  return static_cast<double>(SDL_GetPerformanceCounter()) /
         static_cast<double>(SDL_GetPerformanceFrequency());
}

int MixVolume(float volume) {
  return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

// On a machine without a sound card SDL settles on ALSA, and opening ALSA's default device
// then prints the library's whole failed search to stderr, eight lines of it, at every start.
// While the mixer opens, the library's error lines are kept here instead; the last one goes
// into the mixer's own error. The library is the one SDL loaded (RTLD_NOLOAD never loads one),
// so nothing is linked against it and other platforms do not miss it.
class AlsaErrorCapture {
 public:
  AlsaErrorCapture() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    const char* driver = SDL_GetCurrentAudioDriver();
    if (driver == nullptr || SDL_strcasecmp(driver, "alsa") != 0) return;
    library_ = dlopen("libasound.so.2", RTLD_NOW | RTLD_NOLOAD);
    if (library_ == nullptr) return;
    void* symbol = dlsym(library_, "snd_lib_error_set_handler");
    if (symbol == nullptr) return;
    std::memcpy(&setHandler_, &symbol, sizeof symbol);
    LastLine().clear();
    setHandler_(&Keep);
#endif
  }
  AlsaErrorCapture(const AlsaErrorCapture&) = delete;
  AlsaErrorCapture& operator=(const AlsaErrorCapture&) = delete;
  ~AlsaErrorCapture() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    // A null handler gives the library its own printing back.
    if (setHandler_ != nullptr) setHandler_(nullptr);
    if (library_ != nullptr) dlclose(library_);
#endif
  }

  /// The library's last error line while this capture stood; empty for none.
  static std::string& LastLine() {
    static std::string line;
    return line;
  }

 private:
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
  using Handler = void (*)(const char* file, int line, const char* function, int err,
                           const char* format, ...);
  using SetHandler = int (*)(Handler);

  static void Keep(const char* /*file*/, int /*line*/, const char* /*function*/, int /*err*/,
                   const char* format, ...) {
    char text[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    LastLine() = text;
  }

  void* library_ = nullptr;
  SetHandler setHandler_ = nullptr;
#endif
};

}  // namespace

std::unique_ptr<MixerAudio> MixerAudio::Create(int maxChannels) {
  std::unique_ptr<MixerAudio> audio(new MixerAudio(std::max(1, maxChannels)));
  std::string firstError;
  if (audio->Open(firstError)) {
    const char* driver = SDL_GetCurrentAudioDriver();
    audio->mode_ =
        driver != nullptr && SDL_strcasecmp(driver, "dummy") == 0 ? Mode::Dummy : Mode::Device;
    return audio;
  }
  // No sound card usually shows up only when the device is opened, so the subsystem has to
  // start over on the dummy driver.
  SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
  std::string dummyError;
  audio->notice_ = "sound is off: no sound device could be opened (" + firstError + ")";
  if (audio->Open(dummyError)) {
    audio->mode_ = Mode::Dummy;
    audio->description_ += " (no sound card: " + firstError + ")";
    return audio;
  }
  audio->mode_ = Mode::Silent;
  audio->description_ = "audio: silent (" + firstError + "; dummy driver: " + dummyError + ")";
  audio->silent_ = std::make_unique<SilentAudio>(RealSeconds);
  return audio;
}

bool MixerAudio::Open(std::string& error) {
  if (SDL_WasInit(SDL_INIT_AUDIO) == 0) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      error = std::string("cannot start SDL audio: ") + SDL_GetError();
      return false;
    }
    ownsSubsystem_ = true;
  }
  bool opened = false;
  std::string alsaSays;
  {
    const AlsaErrorCapture capture;
    opened = Mix_OpenAudio(DEVICE_FREQUENCY, AUDIO_S16SYS, DEVICE_CHANNELS, DEVICE_CHUNK_SIZE) == 0;
    alsaSays = AlsaErrorCapture::LastLine();
  }
  if (!opened) {
    error = std::string("cannot open the mixer: ") + Mix_GetError();
    if (!alsaSays.empty()) error += " (ALSA: " + alsaSays + ")";
    if (ownsSubsystem_) {
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      ownsSubsystem_ = false;
    }
    return false;
  }
  // The device may have granted another rate or layout; clips are converted to what it got.
  int frequency = 0;
  Uint16 format = 0;
  int channels = 0;
  Mix_QuerySpec(&frequency, &format, &channels);
  deviceFrequency_ = frequency;
  deviceFormat_ = format;
  deviceChannels_ = channels;
  // The mixer's own channels are ours to hand out as voices come to play.
  Mix_AllocateChannels(0);
  pool_.clear();
  channels_.clear();
  const char* driver = SDL_GetCurrentAudioDriver();
  description_ = "audio: " + std::string(driver != nullptr ? driver : "unknown") + " driver, " +
                 std::to_string(frequency) + " Hz, " + std::to_string(channels) + " channels";
  return true;
}

MixerAudio::~MixerAudio() {
  if (worker_.joinable()) {
    {
      const std::lock_guard<std::mutex> lock(queueMutex_);
      closing_ = true;
      queue_.clear();
    }
    queueReady_.notify_one();
    worker_.join();
  }
  making_.clear();
  if (mode_ == Mode::Silent) return;
  Mix_HaltChannel(-1);
  for (auto& [name, clip] : clips_) Mix_FreeChunk(clip->chunk);
  clips_.clear();
  Mix_CloseAudio();
  if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void MixerAudio::RegisterClip(const host::SoundClip& clip) {
  if (silent_) return silent_->RegisterClip(clip);
  making_.erase(clip.name);
  if (auto it = clips_.find(clip.name); it != clips_.end()) {
    // Freeing a chunk halts the channels playing it before its samples go away.
    Mix_FreeChunk(it->second->chunk);
    clips_.erase(it);
  }
  if (clip.sampleRate <= 0 || clip.samples.empty()) return;

  SDL_AudioCVT cvt{};
  const int built = SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, 1, clip.sampleRate, deviceFormat_,
                                      static_cast<Uint8>(deviceChannels_), deviceFrequency_);
  if (built < 0) {
    SDL_LogWarn(SDL_LOG_CATEGORY_AUDIO, "clip %s: %s", clip.name.c_str(), SDL_GetError());
    return;
  }
  auto stored = std::make_unique<Clip>();
  const auto sourceBytes = clip.samples.size() * sizeof(std::int16_t);
  cvt.len = static_cast<int>(sourceBytes);
  stored->pcm.resize(sourceBytes * static_cast<std::size_t>(std::max(cvt.len_mult, 1)));
  std::memcpy(stored->pcm.data(), clip.samples.data(), sourceBytes);
  std::size_t converted = sourceBytes;
  if (built == 1) {
    cvt.buf = stored->pcm.data();
    if (SDL_ConvertAudio(&cvt) != 0) {
      SDL_LogWarn(SDL_LOG_CATEGORY_AUDIO, "clip %s: %s", clip.name.c_str(), SDL_GetError());
      return;
    }
    converted = static_cast<std::size_t>(cvt.len_cvt);
  }
  stored->pcm.resize(converted);
  stored->chunk = Mix_QuickLoad_RAW(stored->pcm.data(), static_cast<Uint32>(converted));
  if (stored->chunk == nullptr) {
    SDL_LogWarn(SDL_LOG_CATEGORY_AUDIO, "clip %s: %s", clip.name.c_str(), Mix_GetError());
    return;
  }
  clips_.emplace(clip.name, std::move(stored));
}

void MixerAudio::DefineClip(host::ClipDef def) {
  if (silent_) return silent_->DefineClip(std::move(def));
  if (auto it = clips_.find(def.name); it != clips_.end()) {
    Mix_FreeChunk(it->second->chunk);
    clips_.erase(it);
  }
  std::packaged_task<std::vector<std::int16_t>()> task(std::move(def.make));
  // A clip defined again replaces one still being made, whose samples then go unused.
  Making& making = making_[def.name];
  making.sampleRate = def.sampleRate;
  making.samples = task.get_future();
#ifdef __EMSCRIPTEN__
  // The page has no threads: the clip is made where its first Play waits for it.
  making.here = std::move(task);
#else
  {
    const std::lock_guard<std::mutex> lock(queueMutex_);
    queue_.push_back({def.name, std::move(task)});
  }
  queueReady_.notify_one();
  if (!worker_.joinable()) worker_ = std::thread([this] { WorkOnClips(); });
#endif
}

void MixerAudio::WorkOnClips() {
  // A sound may wait a frame or two; a frame, in particular the first, should not wait for
  // the synthesis of one.
  SDL_SetThreadPriority(SDL_THREAD_PRIORITY_LOW);
  while (true) {
    std::packaged_task<std::vector<std::int16_t>()> task;
    {
      std::unique_lock<std::mutex> lock(queueMutex_);
      queueReady_.wait(lock, [this] { return closing_ || !queue_.empty(); });
      if (closing_) return;
      task = std::move(queue_.front().task);
      queue_.pop_front();
    }
    task();
  }
}

void MixerAudio::LoadMade(const std::string& clip) {
  auto it = making_.find(clip);
  if (it == making_.end()) return;
  Making making = std::move(it->second);
  making_.erase(it);
  if (making.here.valid()) making.here();
  host::SoundClip made;
  made.name = clip;
  made.sampleRate = making.sampleRate;
  try {
    made.samples = making.samples.get();
  } catch (const std::exception& e) {
    SDL_LogWarn(SDL_LOG_CATEGORY_AUDIO, "clip %s: %s", clip.c_str(), e.what());
    return;
  }
  RegisterClip(made);
}

int MixerAudio::FindChannel(int voice) const {
  auto it = channels_.find(voice);
  return it == channels_.end() ? -1 : it->second;
}

void MixerAudio::Assign(int channel, int voice) {
  Channel& slot = pool_[static_cast<std::size_t>(channel)];
  if (slot.voice != 0) {
    channels_.erase(slot.voice);
    paused_.erase(slot.voice);
  }
  slot = Channel{voice, false, 0};
  channels_[voice] = channel;
}

int MixerAudio::ChannelFor(int voice) {
  if (const int channel = FindChannel(voice); channel >= 0) return channel;
  for (std::size_t c = 0; c < pool_.size(); ++c) {
    if (pool_[c].voice == 0) {
      Assign(static_cast<int>(c), voice);
      return static_cast<int>(c);
    }
  }
  const int allocated = static_cast<int>(pool_.size());
  if (allocated < maxChannels_ && Mix_AllocateChannels(allocated + 1) >= allocated + 1) {
    pool_.emplace_back();
    Assign(allocated, voice);
    return allocated;
  }
  // Every channel is held. A voice gone quiet gives its channel up first; failing that the
  // short sound that began longest ago is cut, since a click just tapped matters more than
  // the tail of an old one. Music and paused sounds are never cut for a click.
  int taken = -1;
  for (int pass = 0; pass < 2 && taken < 0; ++pass) {
    for (int c = 0; c < allocated; ++c) {
      const Channel& slot = pool_[static_cast<std::size_t>(c)];
      const bool quiet = Mix_Playing(c) == 0;
      const bool cuttable = pass == 1 && !slot.loop && Mix_Paused(c) == 0;
      if ((quiet || cuttable) &&
          (taken < 0 || slot.playedAt < pool_[static_cast<std::size_t>(taken)].playedAt)) {
        taken = c;
      }
    }
  }
  if (taken < 0) return -1;
  Mix_HaltChannel(taken);
  Assign(taken, voice);
  return taken;
}

bool MixerAudio::ReadyToLoad(const std::string& clip) const {
  auto it = making_.find(clip);
  if (it == making_.end()) return true;
  return !it->second.here.valid() &&
         it->second.samples.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

void MixerAudio::Update() {
  // A frame never waits for a clip the worker is making: its voice starts in the first frame
  // after the clip is done, a few frames late at most, where waiting here held up the frame
  // after the menu's first by as long as the music took. Without a worker the clip is made
  // here, the frame that asked for it having been shown by now.
  for (auto it = waiting_.begin(); it != waiting_.end();) {
    auto made = making_.find(it->second.clip);
    const bool here = made != making_.end() && made->second.here.valid();
    if (!here && !ReadyToLoad(it->second.clip)) {
      ++it;
      continue;
    }
    const int voice = it->first;
    const WaitingPlay play = it->second;
    it = waiting_.erase(it);
    const bool pausedMeanwhile = paused_.count(voice) != 0;
    Start(voice, play.clip, play.volume, play.loop);
    if (pausedMeanwhile) Pause(voice);
  }
}

void MixerAudio::HurryClip(const std::string& clip) {
  const std::lock_guard<std::mutex> lock(queueMutex_);
  for (auto queued = queue_.begin(); queued != queue_.end(); ++queued) {
    if (queued->clip != clip) continue;
    if (queued != queue_.begin()) {
      Queued first = std::move(*queued);
      queue_.erase(queued);
      queue_.push_front(std::move(first));
    }
    return;
  }
}

void MixerAudio::Play(int voice, const std::string& clip, float volume, bool loop) {
  if (silent_) return silent_->Play(voice, clip, volume, loop);
  waiting_.erase(voice);
  paused_.erase(voice);
  if (!ReadyToLoad(clip)) {
    // The voice gives up what it played before, as a Play would, and waits for its clip,
    // which a sound wanted now deserves before those defined for later.
    if (const int channel = FindChannel(voice); channel >= 0) Mix_HaltChannel(channel);
    waiting_[voice] = WaitingPlay{clip, volume, loop};
    HurryClip(clip);
    return;
  }
  Start(voice, clip, volume, loop);
}

void MixerAudio::Start(int voice, const std::string& clip, float volume, bool loop) {
  LoadMade(clip);
  const int channel = ChannelFor(voice);
  if (channel < 0) return;
  Channel& slot = pool_[static_cast<std::size_t>(channel)];
  slot.loop = loop;
  slot.playedAt = ++plays_;
  auto it = clips_.find(clip);
  if (it == clips_.end()) {
    Mix_HaltChannel(channel);
    return;
  }
  Mix_Volume(channel, MixVolume(volume));
  Mix_PlayChannel(channel, it->second->chunk, loop ? -1 : 0);
  // A channel paused before this Play must not keep the new clip held, unless nobody may hear
  // it yet.
  paused_.erase(voice);
  if (suspended_) {
    Mix_Pause(channel);
  } else {
    Mix_Resume(channel);
  }
}

void MixerAudio::Stop(int voice) {
  if (silent_) return silent_->Stop(voice);
  if (waiting_.erase(voice) != 0) paused_.erase(voice);
  if (const int channel = FindChannel(voice); channel >= 0) Mix_HaltChannel(channel);
}

void MixerAudio::Pause(int voice) {
  if (silent_) return silent_->Pause(voice);
  if (waiting_.count(voice) != 0) {
    paused_.insert(voice);
    return;
  }
  if (const int channel = FindChannel(voice); channel >= 0) {
    paused_.insert(voice);
    Mix_Pause(channel);
  }
}

void MixerAudio::Resume(int voice) {
  if (silent_) return silent_->Resume(voice);
  paused_.erase(voice);
  if (suspended_) return;
  if (const int channel = FindChannel(voice); channel >= 0) Mix_Resume(channel);
}

void MixerAudio::SetVolume(int voice, float volume) {
  if (silent_) return silent_->SetVolume(voice, volume);
  if (auto it = waiting_.find(voice); it != waiting_.end()) it->second.volume = volume;
  // A voice without a channel is not sounding; its next Play brings the volume along.
  if (const int channel = FindChannel(voice); channel >= 0) Mix_Volume(channel, MixVolume(volume));
}

bool MixerAudio::IsSounding(int voice) {
  if (silent_) return silent_->IsSounding(voice);
  if (waiting_.count(voice) != 0) return true;
  const int channel = FindChannel(voice);
  return channel >= 0 && Mix_Playing(channel) != 0;
}

void MixerAudio::FreeVoice(int voice) {
  if (silent_) return silent_->FreeVoice(voice);
  paused_.erase(voice);
  waiting_.erase(voice);
  const int channel = FindChannel(voice);
  if (channel < 0) return;
  Mix_HaltChannel(channel);
  pool_[static_cast<std::size_t>(channel)] = Channel{};
  channels_.erase(voice);
}

std::size_t MixerAudio::ChannelsInUse() const {
  return channels_.size();
}

std::size_t MixerAudio::ChannelsAllocated() const {
  return pool_.size();
}

void MixerAudio::SetSuspended(bool suspended) {
  if (silent_) return silent_->SetSuspended(suspended);
  if (suspended == suspended_) return;
  suspended_ = suspended;
  if (suspended) {
    Mix_Pause(-1);
    return;
  }
  for (const auto& [voice, channel] : channels_) {
    if (paused_.count(voice) == 0) Mix_Resume(channel);
  }
}

}  // namespace backends
