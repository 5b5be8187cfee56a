/*
 * Reads a file through POSIX calls into the caller's string, holding it to the size bound twice:
 * by fstat before reading, and by the bytes as they arrive.
 */
#include "engine/DataFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace engine {

namespace {

std::string SystemReason() {
  return std::error_code(errno, std::generic_category()).message();
}

}  // namespace

bool ReadDataFile(const std::string& path, std::string_view what, std::string& bytes,
                  std::string& error) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = "cannot open " + std::string(what) + " (" + SystemReason() + ")";
    return false;
  }
  const std::string tooLarge =
      std::string(what) + " is larger than " + std::string(MAX_DATA_FILE_SIZE);
  struct stat info {};
  // If fstat fails or this is no regular file, the loop's own check still bounds it.
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
      static_cast<std::uintmax_t>(info.st_size) > MAX_DATA_FILE_BYTES) {
    ::close(fd);
    error = tooLarge;
    return false;
  }
  // A failure above leaves `bytes` untouched; a read error below leaves the part already read.
  bytes.clear();
  char buffer[1 << 16];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got == 0) break;
    if (got < 0) {
      if (errno == EINTR) continue;
      // Built before the close, which may change errno.
      error = "cannot read " + std::string(what) + " (" + SystemReason() + ")";
      ::close(fd);
      return false;
    }
    bytes.append(buffer, static_cast<std::size_t>(got));
    // Exactly 16,777,216 bytes still pass.
    if (bytes.size() > MAX_DATA_FILE_BYTES) {
      ::close(fd);
      bytes.clear();
      error = tooLarge;
      return false;
    }
  }
  ::close(fd);
  return true;
}

}  // namespace engine
