/*
 * Serves each label from a bounded cache, and on a miss has the font render it and keeps only the
 * alpha bytes. A list ordered by use holds the masks, while a map from size and text points into
 * it; both change together.
 */
#include "backends/sdl/TextMasks.h"

#include <SDL.h>

#include "backends/sdl/TtfText.h"

namespace backends {

const TextMasks::Mask* TextMasks::Find(const std::string& label, int size) {
  if (label.empty() || size <= 0) return nullptr;
  // The size comes first, so a colon in the label cannot confuse two keys: "3:4" at 12 gives
  // "12:3:4".
  std::string key = std::to_string(size) + ':' + label;
  if (auto it = index_.find(key); it != index_.end()) {
    // Splicing relinks the node without invalidating iterators, so the map entry stays right.
    lru_.splice(lru_.begin(), lru_, it->second);
    return &lru_.front().mask;
  }
  SDL_Surface* rendered = text_.Rasterise(label, size);
  if (rendered == nullptr) return nullptr;
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(rendered);
  if (argb == nullptr) return nullptr;
  Mask mask;
  mask.width = argb->w;
  mask.height = argb->h;
  mask.coverage.resize(static_cast<std::size_t>(argb->w) * static_cast<std::size_t>(argb->h));
  // The glyphs come white on clear; their alpha is all there is to keep.
  for (int y = 0; y < argb->h; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) +
                                                      static_cast<std::ptrdiff_t>(y) * argb->pitch);
    for (int x = 0; x < argb->w; ++x) {
      mask.coverage[static_cast<std::size_t>(y) * static_cast<std::size_t>(argb->w) +
                    static_cast<std::size_t>(x)] = static_cast<std::uint8_t>(row[x] >> 24);
    }
  }
  SDL_FreeSurface(argb);

  if (lru_.size() >= CAPACITY) {
    // The map entry goes first, since its key is read from the node about to be popped.
    index_.erase(lru_.back().key);
    lru_.pop_back();
  }
  lru_.push_front(Entry{key, std::move(mask)});
  index_.emplace(std::move(key), lru_.begin());
  return &lru_.front().mask;
}

}  // namespace backends
