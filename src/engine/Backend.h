#pragma once
// The fixed contract between the engine and its drivers (sdl/, headless/). The engine owns the
// frame loop and asks its backend for input, time, drawing and sound; a backend knows nothing of
// scenes or scripts.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/GameRecord.h"
#include "host/SceneBehaviour.h"
#include "host/Sound.h"
#include "host/Sprites.h"
#include "host/Types.h"

namespace engine {

/// One pointer event as a backend reports it, in screen pixels (origin lower-left, y up).
struct PointerEvent {
  enum class Kind { Down, Up, Move };
  Kind kind = Kind::Move;
  host::Vec2 position;
};

/// What a backend read since the last frame.
struct InputBatch {
  std::vector<PointerEvent> pointer;
  /// Platform life and the keys that stand for buttons, in the order they came.
  std::vector<host::AppEvent> app;
  bool quitRequested = false;  ///< The window was closed.
};

/// A vertex of a drawn triangle: screen pixels with y DOWN (origin top-left), texture
/// coordinates 0..1, colour 0..1.
struct Vertex {
  float x = 0, y = 0;
  float u = 0, v = 0;
  host::Color color;
};

/// Draws one frame. Coordinates are screen pixels, origin top-left, y down.
class Renderer {
 public:
  virtual ~Renderer() = default;

  /// Called once per sprite, before any draw that uses it: when it is registered with its
  /// pixels, or just before its first draw when it was defined to be drawn later.
  virtual void UploadSprite(const host::Sprite& sprite, const host::SpriteImage& image) = 0;

  /// The colours of the bands beside the canvas from the next BeginFrame on: `top` level with
  /// the canvas's top edge and `bottom` with its bottom edge, blended between them and held
  /// above and below. Until called the bands take the frame's clear colour. A renderer whose
  /// output is the canvas alone has no bands.
  virtual void SetBandColors(host::Color /*top*/, host::Color /*bottom*/) {}
  virtual void BeginFrame(host::Color clear) = 0;
  /// Triangles (three vertices each) textured with the sprite; nullptr for plain colour.
  virtual void DrawTriangles(const host::Sprite* sprite, const std::vector<Vertex>& vertices) = 0;
  /// The whole sprite stretched over `rect`, turned `clockwiseDegrees` about the rectangle's
  /// centre, its pixels multiplied by `tint`. The fast path for pictures that only turn in the
  /// screen's plane, which is nearly all of them.
  virtual void DrawSprite(const host::Sprite* sprite, const host::Rect& rect,
                          float clockwiseDegrees, host::Color tint) = 0;
  /// Makes now what a DrawSprite with the same arguments would otherwise make on first use
  /// in the frame that draws it (a renderer that keeps pictures at the sizes they are shown
  /// makes that copy), drawing nothing: for the slack between frames, outside any frame. A
  /// big picture may take several calls, each a share of the work: false while there is more
  /// to do. Changes no frame's pixels. This default has nothing to make.
  virtual bool PrepareSprite(const host::Sprite* /*sprite*/, const host::Rect& /*rect*/,
                             float /*clockwiseDegrees*/, host::Color /*tint*/) {
    return true;
  }
  /// UTF-8 text with its top-left corner at (x, y), font size in pixels.
  virtual void DrawText(const std::string& text, float x, float y, int fontSize,
                        host::Color color) = 0;
  /// Hands the frame to the screen; in a window, waits for vsync when enabled.
  virtual void EndFrame() = 0;

  /// Writes the last frame as a PNG. Returns false and fills `error` when it cannot.
  virtual bool SaveScreenshot(const std::string& path, std::string& error) = 0;
};

/// Measures text with real font metrics; shared by the label pass and widget layout.
class TextMeasure {
 public:
  virtual ~TextMeasure() = default;
  /// Width and height in pixels of UTF-8 `text` at `fontSize` pixels.
  virtual host::Vec2 Measure(const std::string& text, int fontSize) = 0;
};

/// Plays sound. A voice is one sound source's; ids are the engine's, each freed once its
/// source is destroyed.
class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  virtual void RegisterClip(const host::SoundClip& clip) = 0;
  /// A clip known by its length, to be made when the device first needs its samples (or
  /// ahead, off the main thread, where it can). This default makes it at once.
  virtual void DefineClip(host::ClipDef def) {
    RegisterClip({def.name, def.sampleRate, def.make()});
  }
  /// Starts `clip` on voice `voice` from the beginning, replacing what the voice played.
  virtual void Play(int voice, const std::string& clip, float volume, bool loop) = 0;
  virtual void Stop(int voice) = 0;
  virtual void Pause(int voice) = 0;
  virtual void Resume(int voice) = 0;
  virtual void SetVolume(int voice, float volume) = 0;
  /// True while the voice still sounds (finished voices report false). Paused voices report
  /// true here; the engine keeps the paused state itself.
  virtual bool IsSounding(int voice) = 0;
  /// The voice's sound source is gone: silence the voice and forget everything kept for it.
  /// The engine never uses the id again.
  virtual void FreeVoice(int voice) = 0;
  /// Holds every voice while nobody can hear the game (a hidden window or page) and lets
  /// exactly those go on afterwards; the voices' own pause states are untouched. Voices played
  /// or resumed while suspended wait for the end of the suspension.
  virtual void SetSuspended(bool suspended) = 0;
  /// Called once a frame, before its input is read: a device that makes clips after they are
  /// played starts the voices whose clips are ready now. This default has none to start.
  virtual void Update() {}
};

/// The local date and time now, from the system's clock and time zone.
host::LocalDateTime SystemLocalTime();

/// A driver: the window or the headless stand-in.
class Backend {
 public:
  virtual ~Backend() = default;

  /// Drains the input that arrived since the last call.
  virtual InputBatch PollInput(std::uint64_t frame) = 0;
  /// Queues a pointer event to arrive with the next PollInput, after what the device gave
  /// (the bot plays through this, like a finger).
  virtual void QueuePointer(const PointerEvent& event) = 0;
  /// Seconds on the backend's clock (real or virtual), monotonic.
  virtual double NowSeconds() = 0;
  /// Milliseconds on the same clock; a virtual clock also moves on a little at each read so
  /// that code waiting for the tick to change is never stuck.
  virtual std::uint32_t TickCount() = 0;
  /// Waits until the next frame is due at `framesPerSecond` (a virtual clock just advances).
  virtual void WaitForNextFrame(int framesPerSecond) = 0;

  /// The local date and time now. This default is SystemLocalTime.
  virtual host::LocalDateTime LocalNow() { return SystemLocalTime(); }

  /// Screen size in pixels.
  virtual host::Vec2 ScreenSize() const = 0;

  /// Whether the display may dim and sleep while the game runs (false keeps it awake).
  virtual void AllowScreenSleep(bool allowed) = 0;

  /// Puts `text` (UTF-8) on the clipboard, and offers it to the share sheet where there is one.
  /// False when neither took it; this default has neither.
  virtual bool ShareText(const std::string& /*text*/) { return false; }

  /// nullptr when nothing is drawn.
  virtual Renderer* GetRenderer() = 0;
  virtual TextMeasure& GetTextMeasure() = 0;
  virtual AudioDevice& GetAudio() = 0;
};

}  // namespace engine
