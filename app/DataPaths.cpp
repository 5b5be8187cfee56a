#include "DataPaths.h"

#include <SDL.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>
#include <vector>

#include "engine/AdConfig.h"
#include "engine/StoreFiles.h"

namespace app {

namespace {

namespace fs = std::filesystem;

// The ad configuration is in every data folder, so it tells one from a stray folder.
const std::filesystem::path MARKER{engine::AD_CONFIG_FILE};
// Below a data folder, as SDL has always named it, so that existing results are found.
const fs::path PREFS_IN_DATA_FOLDER = fs::path("Mathdrift") / "mathdrift" / "prefs.sqlite3";

// Makes the missing folders of `dir` for this user alone, as results are nobody else's.
// Returns why it could not, or empty.
std::string MakeFolders(const fs::path& dir) {
  fs::path made;
  for (const fs::path& part : dir) {
    made /= part;
    std::error_code ec;
    if (fs::is_directory(made, ec)) continue;
    if (fs::exists(made, ec)) {
      return "cannot make " + dir.string() + ": " + made.string() + " is a file";
    }
    if (::mkdir(made.c_str(), 0700) != 0) {
      return "cannot make " + dir.string() + " (" +
             std::error_code(errno, std::generic_category()).message() + ")";
    }
  }
  if (::access(dir.c_str(), W_OK | X_OK) != 0) {
    return "cannot write in " + dir.string() + " (" +
           std::error_code(errno, std::generic_category()).message() + ")";
  }
  return "";
}

#ifndef __EMSCRIPTEN__
std::string AccountHome() {
  const passwd* account = getpwuid(getuid());
  return account != nullptr && account->pw_dir != nullptr ? account->pw_dir : "";
}
#endif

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

PrefsLocation FindPrefsPath(const UserFolders& folders) {
  std::vector<std::string> tried;
  // The store's path under `dataFolder`, or empty with the reason added to `tried`.
  auto inFolder = [&](const fs::path& dataFolder) -> std::string {
    const fs::path file = dataFolder / PREFS_IN_DATA_FOLDER;
    std::string problem = MakeFolders(file.parent_path());
    if (problem.empty()) return file.string();
    tried.push_back(std::move(problem));
    return "";
  };
  // A home counts only as a folder that is there: one that is missing is not made.
  auto underHome = [&](const std::string& home, const std::string& name) -> std::string {
    std::error_code ec;
    if (fs::path(home).is_relative()) {
      tried.push_back(name + " is " + home + ", not an absolute path");
    } else if (!fs::is_directory(home, ec)) {
      tried.push_back(name + " is " + home + ", which is not a folder");
    } else {
      return inFolder(fs::path(home) / ".local" / "share");
    }
    return "";
  };

  std::string path;
  const std::string dataHome = folders.dataHome != nullptr ? folders.dataHome : "";
  // An empty or relative XDG_DATA_HOME is to be ignored.
  if (fs::path(dataHome).is_absolute()) {
    path = inFolder(dataHome);
  } else if (!dataHome.empty()) {
    tried.push_back("XDG_DATA_HOME is " + dataHome + ", not an absolute path");
  }
  const std::string home = folders.home != nullptr ? folders.home : "";
  if (path.empty()) {
    if (home.empty()) {
      tried.push_back("HOME is not set");
    } else {
      path = underHome(home, "HOME");
    }
  }
  if (path.empty() && (home.empty() || folders.accountHome != home)) {
    if (folders.accountHome.empty()) {
      tried.push_back("the user database names no home folder");
    } else {
      path = underHome(folders.accountHome, "the account's home folder");
    }
  }
  if (!path.empty()) return {path, ""};
  std::string problem = "no folder to keep results in, so they last for this run only: ";
  for (std::size_t i = 0; i < tried.size(); ++i) problem += (i > 0 ? "; " : "") + tried[i];
  return {"", problem};
}

std::optional<std::string> ChoosePrefsPath(const std::string& given, std::string& notice,
                                           std::string& error) {
  std::string path = given;
  if (path.empty()) {
#ifdef __EMSCRIPTEN__
    // The page keeps SDL's folder for the game in the browser's storage, always there.
    if (char* dir = SDL_GetPrefPath("Mathdrift", "mathdrift"); dir != nullptr) {
      path = std::string(dir) + PREFS_IN_DATA_FOLDER.filename().string();
      SDL_free(dir);
    }
    notice.clear();
#else
    const PrefsLocation location =
        FindPrefsPath({std::getenv("XDG_DATA_HOME"), std::getenv("HOME"), AccountHome()});
    path = location.path;
    notice = location.problem;
#endif
  }
  if (const std::string kind = engine::NonFileKind(path); !kind.empty()) {
    error = "the preferences path " + path + " is " + kind + ", not a file";
    return std::nullopt;
  }
  return path;
}

}  // namespace app
