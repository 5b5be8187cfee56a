#include "CheckedFiles.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <system_error>

namespace app {

bool WriteText(const std::string& path, const std::string& text, std::string& error) {
  errno = 0;
  if (path == "-") {
    std::cout << text;
    std::cout.flush();
    if (std::cout) return true;
  } else {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out) {
      out.write(text.data(), static_cast<std::streamsize>(text.size()));
      out.flush();
      if (out) out.close();
    }
    if (out) return true;
  }
  error = errno != 0 ? std::error_code(errno, std::generic_category()).message()
                     : std::string("the write failed");
  return false;
}

// Writes the last frame as a PNG at `path`. The image library reports success even when the
// target takes none of it (a full disk, /dev/full), so the picture is made in a file of our own
// first and then copied to the target, with every write and the close checked.
bool SaveScreenshot(engine::Engine& engine, engine::Renderer* renderer, const std::string& path,
                    std::string& error) {
  if (renderer == nullptr || !engine.RedrawForCapture()) {
    error = "nothing was drawn";
    return false;
  }
  std::error_code ec;
  std::string scratch =
      (std::filesystem::temp_directory_path(ec) / "mathdrift-shot-XXXXXX").string();
  const int fd = ec ? -1 : mkstemp(scratch.data());
  if (fd < 0) {
    error =
        "cannot make a scratch file: " + std::error_code(errno, std::generic_category()).message();
    return false;
  }
  close(fd);
  std::string png;
  const bool drawn = renderer->SaveScreenshot(scratch, error);
  if (drawn) {
    std::ifstream in(scratch, std::ios::binary);
    png.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::filesystem::remove(scratch, ec);
  if (!drawn) return false;
  if (png.empty()) {
    error = "the picture came out empty";
    return false;
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (out) {
    errno = 0;
    out.write(png.data(), static_cast<std::streamsize>(png.size()));
    out.flush();
    if (out) out.close();
  }
  if (!out) {
    error = errno != 0 ? std::error_code(errno, std::generic_category()).message()
                       : std::string("the write failed");
    return false;
  }
  return true;
}

}  // namespace app
