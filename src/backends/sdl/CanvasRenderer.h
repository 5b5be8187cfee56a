#pragma once
#include "backends/software/CanvasView.h"
#include "engine/Backend.h"

namespace backends {

/// A renderer that shows the engine's fixed canvas on an output of its own size. The engine
/// draws in canvas pixels (top-left origin, y down); the renderer maps them through the view,
/// keeps everything inside the canvas's rectangle and fills the bands around it with the
/// frame's clear colour. Text and pictures are rasterised at the device size they are shown
/// at, so they stay sharp at any scale. Main thread only.
class CanvasRenderer : public engine::Renderer {
 public:
  /// The view used from the next BeginFrame on; a change repaints the whole output.
  virtual void SetView(const CanvasView& view) = 0;
  virtual const CanvasView& View() const = 0;
  /// Size of the output in device pixels (a window's drawable size on high-DPI screens).
  virtual host::Vec2 OutputSize() const = 0;
  /// True when presenting waits for the display's refresh.
  virtual bool IsVsync() const = 0;
  /// True when the pixels are made by the CPU.
  virtual bool IsSoftware() const = 0;
};

}  // namespace backends
