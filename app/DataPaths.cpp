#include "DataPaths.h"

#include <SDL.h>

#include <cstdlib>
#include <system_error>

#include "engine/AdConfig.h"

namespace app {

namespace {
// The ad configuration is in every data folder, so it tells one from a stray folder.
const std::filesystem::path MARKER{engine::AD_CONFIG_FILE};
}  // namespace

std::optional<std::filesystem::path> FindDataDir(const char* overrideDir,
                                                 const std::filesystem::path& executableDir,
                                                 std::string& error) {
  std::error_code ec;
  if (overrideDir != nullptr && *overrideDir != '\0') {
    const std::filesystem::path dir = overrideDir;
    if (std::filesystem::is_directory(dir, ec)) return dir;
    error = std::string(DATA_DIR_VARIABLE) + " names " + dir.string() + ", which is not a folder";
    return std::nullopt;
  }
  if (executableDir.empty()) {
    error = std::string("cannot tell where the executable lies; set ") + DATA_DIR_VARIABLE +
            " to the folder that holds " + MARKER.string();
    return std::nullopt;
  }
  const std::filesystem::path dir = (executableDir / MATHDRIFT_DATA_FROM_BIN).lexically_normal();
  if (std::filesystem::is_regular_file(dir / MARKER, ec)) return dir;
  error = "cannot find the game's data: " + (dir / MARKER).string() +
          " is missing; reinstall the game or set " + DATA_DIR_VARIABLE +
          " to the folder that holds " + MARKER.string();
  return std::nullopt;
}

std::optional<std::filesystem::path> FindDataDir(std::string& error) {
  // SDL resolves the executable's own path (through symbolic links) on every platform.
  std::filesystem::path executableDir;
  if (char* base = SDL_GetBasePath(); base != nullptr) {
    executableDir = base;
    SDL_free(base);
  }
  return FindDataDir(std::getenv(DATA_DIR_VARIABLE), executableDir, error);
}

}  // namespace app
