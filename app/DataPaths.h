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

/// The per-user folders a store of results may go in; nullptr for an unset variable.
struct UserFolders {
  const char* dataHome = nullptr;  ///< XDG_DATA_HOME.
  const char* home = nullptr;      ///< HOME.
  std::string accountHome;         ///< What the user database names; empty when nothing.
};

/// Where the results are kept: `path`, or, when it is empty, why there is no place for them.
struct PrefsLocation {
  std::string path;
  /// One line naming every folder tried and what was wrong with it.
  std::string problem;
};

/// The file "Mathdrift/mathdrift/prefs.sqlite3" in the first per-user data folder that can be
/// used, in the order of the XDG base directories: XDG_DATA_HOME when it is an absolute path,
/// then $HOME/.local/share, then the account's own home's .local/share when HOME is no folder.
/// A home must exist already; the folders below it are made (for this user only) when missing,
/// and must be writable.
PrefsLocation FindPrefsPath(const UserFolders& folders);

/// The store's path for a run: `given` (--prefs) when set, else FindPrefsPath for this process
/// (in a browser, the folder the page keeps). Returns nothing, with `error`, when something
/// other than a file is at the path, which would hang or hurt the store. With no folder for
/// the results `notice` says so, and the path is empty: the run keeps them in memory.
std::optional<std::string> ChoosePrefsPath(const std::string& given, std::string& notice,
                                           std::string& error);

}  // namespace app
