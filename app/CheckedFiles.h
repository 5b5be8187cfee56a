#pragma once
// The files a run writes for the player, every write checked: a full disk or a closed pipe is
// said, never taken for success.
#include <string>

#include "engine/Engine.h"

namespace app {

/// Writes `text` to `path`, or to standard output for "-". On failure `error` says why.
bool WriteText(const std::string& path, const std::string& text, std::string& error);

/// Writes the engine's last frame as a PNG at `path`. On failure `error` says why.
bool SaveScreenshot(engine::Engine& engine, engine::Renderer* renderer, const std::string& path,
                    std::string& error);

}  // namespace app
