#pragma once
// Labels as coverage masks, rasterised once per text and size and kept while they are drawn.
#include <cstddef>
#include <cstdint>
#include <list>
#include <string>
#include <unordered_map>
#include <vector>

namespace backends {

class TtfText;

/// Rasterised labels, least recently drawn dropped first. Main thread only.
class TextMasks {
 public:
  static constexpr std::size_t CAPACITY = 128;

  /// A label's glyph coverage, one byte a pixel, rows `width` apart.
  struct Mask {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> coverage;
  };

  /// `text` must outlive this object.
  explicit TextMasks(TtfText& text) : text_(text) {}

  /// `label` at `size` pixels, rasterised on first use; nullptr when there is nothing to
  /// draw (empty text, no font at that size). Valid until the next call.
  const Mask* Find(const std::string& label, int size);
  std::size_t Count() const { return lru_.size(); }

 private:
  struct Entry {
    std::string key;
    Mask mask;
  };

  TtfText& text_;
  std::list<Entry> lru_;  ///< Most recently drawn first.
  std::unordered_map<std::string, std::list<Entry>::iterator> index_;
};

}  // namespace backends
