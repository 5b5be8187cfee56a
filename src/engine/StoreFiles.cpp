/*
 * Looks up what stands at a store's path and renames an unreadable store out of the way. The
 * lookups never raise a filesystem error; only MoveAside hands an error text back. CompanionsOf
 * has to run before the database is opened, since opening can create companions, and its result
 * goes to MoveAside after the connection has closed.
 */
#include "engine/StoreFiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>
#include <utility>

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view CORRUPT_SUFFIX = ".corrupt-";
constexpr int MAX_CORRUPT_COPIES = 10000;

}  // namespace

std::string ReadRefusal(const std::string& path) {
  // Opening a FIFO for reading would block until a writer came, so NonFileKind has to rule one out
  // first.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd >= 0) {
    ::close(fd);
    return "";
  }
  return std::error_code(errno, std::generic_category()).message();
}

std::string NonFileKind(const std::string& path) {
  std::error_code ec;
  switch (fs::status(path, ec).type()) {
    case fs::file_type::not_found:
    case fs::file_type::regular:
      return "";
    case fs::file_type::directory:
      return "a directory";
    case fs::file_type::fifo:
      return "a FIFO";
    case fs::file_type::socket:
      return "a socket";
    case fs::file_type::character:
      return "a character device";
    case fs::file_type::block:
      return "a block device";
    default:
      // A status that could not be read proves nothing; the open will say why.
      return ec ? "" : "not a file";
  }
}

bool PathExists(const std::string& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

Companions CompanionsOf(const std::string& path) {
  Companions present{};
  for (std::size_t i = 0; i < COMPANION_SUFFIXES.size(); ++i) {
    present[i] = PathExists(path + std::string(COMPANION_SUFFIXES[i]));
  }
  return present;
}

bool MoveAside(const std::string& path, const Companions& hadBefore, std::string& movedTo,
               std::string& error) {
  for (int n = 1; n <= MAX_CORRUPT_COPIES; ++n) {
    std::string candidate = path + std::string(CORRUPT_SUFFIX) + std::to_string(n);
    // With only "<path>.corrupt-1-wal" left over, 1 is skipped too; otherwise that old log would
    // sit beside the newly moved database.
    if (PathExists(candidate) ||
        std::any_of(COMPANION_SUFFIXES.begin(), COMPANION_SUFFIXES.end(),
                    [&](auto suffix) { return PathExists(candidate + std::string(suffix)); })) {
      continue;
    }
    std::error_code ec;
    // The database moves first, so a failure here leaves it and its companions as they were.
    fs::rename(path, candidate, ec);
    if (ec) {
      error = ec.message();
      return false;
    }
    for (std::size_t i = 0; i < COMPANION_SUFFIXES.size(); ++i) {
      const std::string from = path + std::string(COMPANION_SUFFIXES[i]);
      if (!PathExists(from)) continue;
      // A rename that succeeds clears ec, so the next test sees this companion's result alone; a
      // failure costs the companion but not the true result.
      if (hadBefore[i]) fs::rename(from, candidate + std::string(COMPANION_SUFFIXES[i]), ec);
      // A log left beside the fresh store would be replayed into it.
      if (!hadBefore[i] || ec) fs::remove(from, ec);
    }
    movedTo = std::move(candidate);
    return true;
  }
  error = "no free name to move it to";
  return false;
}

}  // namespace engine
