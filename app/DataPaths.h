#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace app {

/// The environment variable that names the data folder, for runs from unusual places.
inline constexpr const char* DATA_DIR_VARIABLE = "MATHDRIFT_DATA_DIR";

/// The data folder, from the value of DATA_DIR_VARIABLE (`overrideDir`, nullptr or empty when
/// unset) or else from the folder the executable lies in (`executableDir`, empty when unknown):
/// the installed layout's share/mathdrift beside bin/, which the build tree mirrors. An
/// override is taken as it is if it is a folder; the folder beside the executable only if it
/// holds engine::AD_CONFIG_FILE. Returns nothing and fills `error` with a line saying where it
/// looked.
std::optional<std::filesystem::path> FindDataDir(const char* overrideDir,
                                                 const std::filesystem::path& executableDir,
                                                 std::string& error);

/// FindDataDir for this process: its environment and its executable's folder.
std::optional<std::filesystem::path> FindDataDir(std::string& error);

}  // namespace app
