/*
 * Keeps each sprite as premultiplied pixels in a chain of shrinking levels, and makes from them
 * copies at exact sizes and tinted versions with their reach maps. NoteSize tells whether a size
 * is steady enough to deserve a copy, Sized or SizedInSteps makes it, and TintedPicture tints a
 * level or a copy. Copies and tints, but not levels, count in heldBytes_, and adding either runs
 * Trim against budget_. Tints are keyed by the address of their picture, so they are dropped
 * before it is, and returned pointers last until a later call drops what they point to.
 */
#include "backends/software/SpriteCache.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <limits>

namespace backends {

namespace {

// Levels go down to pictures this small; smaller draws sample the last one.
constexpr int SMALLEST_LEVEL = 4;
// Sizes a sprite may alternate between without counting as new each time.
constexpr std::size_t RECENT_SIZES = 8;
// A copy bigger than this share of the budget would push out everything else.
constexpr std::size_t LARGEST_COPY_SHARE = 4;

}  // namespace

// Width and height get different multipliers so that swapped sizes, such as 20 x 30 and 30 x 20,
// do not cancel out to the same hash.
std::size_t SpriteCache::CopyKeyHash::operator()(const CopyKey& k) const {
  return std::hash<const void*>()(k.sprite) ^ (static_cast<std::size_t>(k.width) * 73856093u) ^
         (static_cast<std::size_t>(k.height) * 19349663u);
}

namespace {

// Used both when a tint is added and when it goes, so a stored Tinted must not change size in
// between or heldBytes_ would drift.
std::size_t BytesOf(const SpriteCache::Tinted& t) {
  return t.image.Bytes() + t.reach.Bytes();
}

}  // namespace

void SpriteCache::DropTinted(const PixelImage* image) {
  auto it = tinted_.find(image);
  if (it == tinted_.end()) return;
  for (const Tinted& t : it->second) heldBytes_ -= BytesOf(t);
  tinted_.erase(it);
}

// The index key and the tints' key are both read from the list node, so the node is erased last.
// The iterator passed in is invalid afterwards.
void SpriteCache::DropCopy(std::list<Copy>::iterator copy) {
  heldBytes_ -= copy->image.Bytes();
  sizedIndex_.erase(CopyKey{copy->sprite, copy->width, copy->height});
  DropTinted(&copy->image);
  sized_.erase(copy);
}

// Frees the least recently used copies first, from the back of the list. `keep` is spared
// throughout, so heldBytes_ can still be over budget at the end when that picture alone is too
// big.
void SpriteCache::Trim(const PixelImage* keep) {
  for (auto it = sized_.end(); heldBytes_ > budget_ && it != sized_.begin();) {
    --it;
    if (&it->image == keep) continue;
    // Steps off the node before it is erased; the next turn's decrement then lands on the copy
    // before it.
    it = std::next(it);
    DropCopy(std::prev(it));
  }
  // Then the tints of the levels, and the older tints of the picture in use.
  for (auto it = tinted_.begin(); heldBytes_ > budget_ && it != tinted_.end();) {
    // The iterator moves on before DropTinted erases the element it stood on.
    const PixelImage* image = (it++)->first;
    if (image != keep) DropTinted(image);
  }
  if (auto own = tinted_.find(keep); own != tinted_.end()) {
    // Tints go from the back, and one is left: the front one, which TintedPicture is about to
    // return.
    while (heldBytes_ > budget_ && own->second.size() > 1) {
      heldBytes_ -= BytesOf(own->second.back());
      own->second.pop_back();
    }
  }
}

// Removes all that was made from the sprite: a copy in progress, the levels with their tints, and
// the finished copies. Calling it for an unknown sprite does nothing.
void SpriteCache::Forget(const host::Sprite* sprite) {
  if (making_ && making_->key.sprite == sprite) making_.reset();
  if (auto entry = entries_.find(sprite); entry != entries_.end()) {
    for (const PixelImage& level : entry->second.levels) DropTinted(&level);
    entries_.erase(entry);
  }
  for (auto it = sized_.begin(); it != sized_.end();) {
    // Taken first because DropCopy erases the node `it` points to.
    auto next = std::next(it);
    if (it->sprite == sprite) DropCopy(it);
    it = next;
  }
}

bool SpriteCache::Upload(const host::Sprite* sprite, const host::SpriteImage& image,
                         PixelLayout layout) {
  // Comes before the checks, so a refused image still leaves the sprite without its old picture.
  Forget(sprite);
  // Negative sizes are raised to 0 before the conversion, which would otherwise turn them into
  // huge unsigned numbers. A 2 x 3 picture must bring 24 bytes.
  const auto expected = static_cast<std::size_t>(std::max(image.width, 0)) *
                        static_cast<std::size_t>(std::max(image.height, 0)) * 4;
  if (image.width <= 0 || image.height <= 0 || image.rgba.size() != expected) return false;
  // All pictures share one layout, so those already held are converted before the new one joins
  // them.
  if (!entries_.empty() && !(layout == layout_)) SetLayout(layout_, layout);
  layout_ = layout;
  Entry entry;
  entry.info.generation = nextGeneration_++;
  entry.info.width = image.width;
  entry.info.height = image.height;
  entry.info.opaque = true;
  // Looks at the fourth byte of each pixel, its alpha, and stops at the first that is not 255.
  for (std::size_t i = 3; i < image.rgba.size() && entry.info.opaque; i += 4) {
    entry.info.opaque = image.rgba[i] == 255;
  }
  entry.levels.push_back(PremultiplyRgba(image.rgba.data(), image.width, image.height, layout, 1));
  // Each level is made from the one before. A picture whose longer side is 4 or less gets the
  // full-size level alone.
  while (std::max(entry.levels.back().width, entry.levels.back().height) > SMALLEST_LEVEL) {
    PixelImage half = HalveImage(entry.levels.back(), 1);
    entry.levels.push_back(std::move(half));
  }
  entries_[sprite] = std::move(entry);
  return true;
}

// Levels and copies are converted in place rather than made again; the copy in progress and the
// tints are discarded and made anew when next asked for.
void SpriteCache::SetLayout(PixelLayout from, PixelLayout to) {
  if (from == to) return;
  for (auto& [sprite, entry] : entries_) {
    for (PixelImage& level : entry.levels) RelayoutImage(level, from, to);
  }
  for (Copy& copy : sized_) RelayoutImage(copy.image, from, to);
  // What was made of a copy is in the old layout.
  making_.reset();
  // Tints are laid out as the pixels are.
  while (!tinted_.empty()) DropTinted(tinted_.begin()->first);
  layout_ = to;
}

const SpriteCache::Info* SpriteCache::Find(const host::Sprite* sprite) const {
  auto it = entries_.find(sprite);
  return it == entries_.end() ? nullptr : &it->second.info;
}

// Counts sizes not seen lately rather than changes of size. A sprite switching between two sizes
// adds two entries and then no more, while one that grows on every frame adds one each time and is
// refused once more than MAX_NEW_SIZES fall within STABLE_FRAMES.
bool SpriteCache::NoteSize(const host::Sprite* sprite, int width, int height, std::uint64_t frame) {
  auto it = entries_.find(sprite);
  if (it == entries_.end() || width <= 0 || height <= 0) return false;
  Entry& entry = it->second;
  auto known = std::find_if(entry.recentSizes.begin(), entry.recentSizes.end(),
                            [&](const Size& s) { return s.width == width && s.height == height; });
  if (known != entry.recentSizes.end()) {
    known->lastFrame = frame;
  } else {
    // When the list is full, the size unused for longest makes room; if it returns, it counts as
    // new.
    if (entry.recentSizes.size() >= RECENT_SIZES) {
      entry.recentSizes.erase(
          std::min_element(entry.recentSizes.begin(), entry.recentSizes.end(),
                           [](const Size& a, const Size& b) { return a.lastFrame < b.lastFrame; }));
    }
    entry.recentSizes.push_back({width, height, frame});
    entry.newSizeFrames.push_back(frame);
  }
  // Frames are appended in call order, so the outdated ones lead and are cut off together. `frame`
  // must not go backwards: the unsigned difference would wrap and make a recent entry look old.
  auto stale = std::find_if(entry.newSizeFrames.begin(), entry.newSizeFrames.end(),
                            [&](std::uint64_t f) { return frame - f < STABLE_FRAMES; });
  entry.newSizeFrames.erase(entry.newSizeFrames.begin(), stale);
  return CopyFits(width, height) &&
         entry.newSizeFrames.size() <= static_cast<std::size_t>(MAX_NEW_SIZES);
}

bool SpriteCache::CopyFits(int width, int height) const {
  // The 2 is a border pixel on either side. A 100 x 50 copy takes 102 * 52 * 4 = 21216 bytes, so
  // it needs a budget of at least 84864.
  const std::size_t bytes = static_cast<std::size_t>(width + 2) *
                            static_cast<std::size_t>(height + 2) * sizeof(std::uint32_t);
  return bytes <= budget_ / LARGEST_COPY_SHARE;
}

// Returns the copy at hand, finishes the one in progress if it has this size, or else resamples in
// one go. Null means an unknown sprite or an empty size.
const PixelImage* SpriteCache::Sized(const host::Sprite* sprite, int width, int height) {
  const CopyKey key{sprite, width, height};
  if (auto it = sizedIndex_.find(key); it != sizedIndex_.end()) {
    // splice relinks the node without moving it, so the iterator in sizedIndex_ and the image
    // address that keys its tints stay valid.
    sized_.splice(sized_.begin(), sized_, it->second);
    return &sized_.front().image;
  }
  auto entry = entries_.find(sprite);
  if (entry == entries_.end() || width <= 0 || height <= 0) return nullptr;
  if (making_ && making_->key == key) {
    // An unlimited allowance completes whatever SizedInSteps had left to do.
    making_->resampling.Step(std::numeric_limits<std::size_t>::max());
    PixelImage image = making_->resampling.Take();
    making_.reset();
    return Keep(key, std::move(image));
  }
  const PixelImage& source = entry->second.levels[static_cast<std::size_t>(
      LevelFor(sprite, static_cast<float>(width), static_cast<float>(height)))];
  return Keep(key, ResampleImage(source, width, height, 1, layout_.alpha));
}

// The key must not be in the index yet, which both callers check. The copy is listed, indexed and
// counted before Trim, which spares it, so the returned pointer is valid even over budget.
const PixelImage* SpriteCache::Keep(const CopyKey& key, PixelImage image) {
  sized_.push_front(Copy{key.sprite, key.width, key.height, std::move(image)});
  sizedIndex_.emplace(key, sized_.begin());
  copiedPixels_ += static_cast<std::uint64_t>(key.width) * static_cast<std::uint64_t>(key.height);
  heldBytes_ += sized_.front().image.Bytes();
  Trim(&sized_.front().image);
  return &sized_.front().image;
}

// Call again with the same size until it returns true. One copy is in progress at a time, so
// asking for another size abandons the work done so far. False also covers an unknown sprite or an
// empty size.
bool SpriteCache::SizedInSteps(const host::Sprite* sprite, int width, int height,
                               std::size_t pixels) {
  const CopyKey key{sprite, width, height};
  if (sizedIndex_.count(key) != 0) {
    // Called to move the copy to the front, so that Trim reaches it later.
    Sized(sprite, width, height);
    return true;
  }
  auto entry = entries_.find(sprite);
  if (entry == entries_.end() || width <= 0 || height <= 0) return false;
  if (!making_ || !(making_->key == key)) {
    const PixelImage& source = entry->second.levels[static_cast<std::size_t>(
        LevelFor(sprite, static_cast<float>(width), static_cast<float>(height)))];
    making_.emplace(Making{key, Resampling(source, width, height, 1, layout_.alpha)});
  }
  // An allowance of 0 is raised to 1 so that every call asks for some progress.
  if (!making_->resampling.Step(std::max<std::size_t>(pixels, 1))) return false;
  PixelImage image = making_->resampling.Take();
  making_.reset();
  Keep(key, std::move(image));
  return true;
}

// Unlike Sized, neither makes a copy nor marks the one found as recently used.
const PixelImage* SpriteCache::FindSized(const host::Sprite* sprite, int width, int height) const {
  auto it = sizedIndex_.find(CopyKey{sprite, width, height});
  return it == sizedIndex_.end() ? nullptr : &it->second->image;
}

const PixelImage* SpriteCache::Level(const host::Sprite* sprite, int level) const {
  auto it = entries_.find(sprite);
  if (it == entries_.end()) return nullptr;
  const auto& levels = it->second.levels;
  // A level below 0 gives the full picture and one past the end the smallest; Upload stores at
  // least one level, so the subtraction cannot wrap.
  return &levels[std::min(static_cast<std::size_t>(std::max(level, 0)), levels.size() - 1)];
}

// Picks the smallest level that still covers the wanted size both ways, so detail is not lost to a
// level that is too small. With levels of 64, 32 and 16 square, a 20 x 20 draw gets level 1, and
// anything above 32 gets level 0.
int SpriteCache::LevelFor(const host::Sprite* sprite, float width, float height) const {
  auto it = entries_.find(sprite);
  if (it == entries_.end()) return 0;
  const auto& levels = it->second.levels;
  int level = 0;
  while (static_cast<std::size_t>(level) + 1 < levels.size()) {
    const PixelImage& next = levels[static_cast<std::size_t>(level) + 1];
    if (static_cast<float>(next.width) < width || static_cast<float>(next.height) < height) break;
    ++level;
  }
  return level;
}

// `image` should be a level or copy held here, since its tints are dropped along with it by
// address. The list runs from most to least recently used.
SpriteCache::Picture SpriteCache::TintedPicture(const PixelImage* image, const Tint& tint) {
  std::list<Tinted>& known = tinted_[image];
  auto it =
      std::find_if(known.begin(), known.end(), [&](const Tinted& t) { return t.tint == tint; });
  if (it == known.end()) {
    if (known.size() >= TINTS_KEPT) {
      heldBytes_ -= BytesOf(known.back());
      known.pop_back();
    }
    Tinted made;
    made.tint = tint;
    // An identity tint stores no pixels, just a reach map; the empty image then makes the return
    // below hand back `image` itself.
    if (!tint.Identity()) {
      made.image = *image;
      TintRow(made.image.pixels.data(), made.image.pixels.data(),
              static_cast<int>(made.image.pixels.size()), tint);
      // Opacity survives just the full alpha factor: at 128, an alpha of 255 becomes 128.
      made.image.opaque = image->opaque && tint.lanes[layout_.alpha / 8] == 256;
    }
    // Measured from the untinted picture because ReachMap applies the tint itself; the tinted one
    // would be tinted twice.
    made.reach = ReachMap(*image, tint);
    tintedPixels_ +=
        static_cast<std::uint64_t>(image->width) * static_cast<std::uint64_t>(image->height);
    heldBytes_ += BytesOf(made);
    known.push_front(std::move(made));
    // Runs once the new tint is at the front, the place Trim spares, and `known` stays valid
    // because the list of `image` is not erased.
    Trim(image);
  } else if (it != known.begin()) {
    known.splice(known.begin(), known, it);
  }
  const Tinted& front = known.front();
  return {front.image.pixels.empty() ? image : &front.image, &front.reach};
}

}  // namespace backends
