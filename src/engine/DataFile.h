#pragma once
// The files the game reads whole at start: the catalogues of texts, the ad identifiers and a
// scripted input. Ours hold a few kilobytes; one past the bound is a mistake or a trap, and
// reading it whole could take the machine's memory, so it is refused unread.
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

/// The largest data file the game reads, and how a message names that size.
inline constexpr std::uintmax_t MAX_DATA_FILE_BYTES = std::uintmax_t{16} << 20;
inline constexpr std::string_view MAX_DATA_FILE_SIZE = "16 MiB";

/// Reads the file at `path` whole into `bytes` if it holds no more than MAX_DATA_FILE_BYTES.
/// A larger file is refused by its size before any of it is read; one whose size says nothing
/// (a device, a pipe) is read no further than one byte past the bound. Returns false with
/// `error` naming the file as `what` ("the ad identifier file") and saying what went wrong.
bool ReadDataFile(const std::string& path, std::string_view what, std::string& bytes,
                  std::string& error);

}  // namespace engine
