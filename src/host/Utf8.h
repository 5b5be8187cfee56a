#pragma once
#include <cstddef>
#include <string_view>

namespace host {

/// The characters of UTF-8 `text`: its bytes less the continuation bytes. A root or square
/// sign is several bytes but one character on a label.
inline std::size_t CodePointCount(std::string_view text) {
  std::size_t count = 0;
  for (const char c : text) {
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
  }
  return count;
}

}  // namespace host
