#pragma once
// The software renderer's pictures: each sprite premultiplied with its halved size levels, and
// copies resampled to the exact sizes they are drawn at, so that most draws are plain blits.
#include <cstddef>
#include <cstdint>
#include <list>
#include <optional>
#include <unordered_map>
#include <vector>

#include "backends/software/PixelImage.h"
#include "backends/software/Raster.h"
#include "backends/software/ReachMap.h"
#include "host/Sprites.h"

namespace backends {

/// Sprites by pointer. Main thread only.
class SpriteCache {
 public:
  /// Bytes that exact-size copies and tinted pictures (with their reach) may hold together,
  /// the copies least recently used dropped first.
  static constexpr std::size_t DEFAULT_BUDGET_BYTES = std::size_t{48} << 20;
  /// A sprite drawn at more new sizes than this within STABLE_FRAMES frames is drawn from its
  /// levels instead, until its size settles: a pulsing picture would make a copy a frame.
  static constexpr int MAX_NEW_SIZES = 4;
  static constexpr std::uint64_t STABLE_FRAMES = 60;

  explicit SpriteCache(std::size_t budgetBytes = DEFAULT_BUDGET_BYTES) : budget_(budgetBytes) {}

  /// Replaces the sprite's pixels with `image` in `layout` and forgets its copies. Returns
  /// false (and forgets the sprite) when the image's size and bytes disagree.
  bool Upload(const host::Sprite* sprite, const host::SpriteImage& image, PixelLayout layout);
  /// Moves every picture to `layout` (a window whose surface changed format).
  void SetLayout(PixelLayout from, PixelLayout to);

  /// What is known of an uploaded sprite.
  struct Info {
    std::uint64_t generation = 0;  ///< Changes with every upload.
    bool opaque = false;           ///< Every pixel has full alpha.
    int width = 0;
    int height = 0;
  };
  /// nullptr when the sprite was never uploaded.
  const Info* Find(const host::Sprite* sprite) const;

  /// Records a draw of the sprite at `width` x `height` in frame `frame`, and says whether it
  /// may be drawn from an exact-size copy. Depends only on the draws recorded, never on what
  /// the cache holds, so the same frames always choose the same way.
  bool NoteSize(const host::Sprite* sprite, int width, int height, std::uint64_t frame);

  /// Whether a copy of `width` x `height` is small enough for the budget to hold beside
  /// others; NoteSize says no to a bigger one.
  bool CopyFits(int width, int height) const;
  /// The sprite at exactly `width` x `height` with a one-pixel border, made on first use;
  /// nullptr for an unknown sprite. Valid until the next call that makes a copy.
  const PixelImage* Sized(const host::Sprite* sprite, int width, int height);
  /// Goes on making the copy that Sized would make, by about `pixels` pixels of work, so that
  /// a big one can be spread over the slack of several frames; true once it is held (and
  /// used first), false while there is more to do or for an unknown sprite. One copy is in
  /// the making at a time: asking for another drops what was done of the last.
  bool SizedInSteps(const host::Sprite* sprite, int width, int height, std::size_t pixels);
  /// The copy at that size if there is one, making none and leaving the order of use as it is.
  const PixelImage* FindSized(const host::Sprite* sprite, int width, int height) const;
  /// Level `level` (0 is the upload, each next one half the size), clamped to those there are.
  const PixelImage* Level(const host::Sprite* sprite, int level) const;
  /// The smallest level at least `width` x `height`, or level 0.
  int LevelFor(const host::Sprite* sprite, float width, float height) const;
  /// A picture tinted once, so that drawing it needs no tint, with the reach of its colours.
  struct Tinted {
    Tint tint;
    PixelImage image;  ///< Empty for the identity, whose picture is the one held.
    ReachMap reach;
  };
  /// `image`, one of the levels or copies held here, tinted by `tint` (itself for the
  /// identity) and the reach of its colours, which is also that of `image` drawn with `tint`:
  /// made on first use, and kept for the last TINTS_KEPT tints of each picture while it is
  /// held. Valid while `image` is, or until the tint is dropped.
  struct Picture {
    const PixelImage* image = nullptr;
    const ReachMap* reach = nullptr;
  };
  Picture TintedPicture(const PixelImage* image, const Tint& tint);
  static constexpr std::size_t TINTS_KEPT = 4;

  /// What the copies and the tinted pictures hold together.
  std::size_t HeldBytes() const { return heldBytes_; }
  std::size_t SizedCount() const { return sized_.size(); }
  std::size_t BudgetBytes() const { return budget_; }
  /// Pixels of all the copies made so far, kept or not.
  std::uint64_t CopiedPixels() const { return copiedPixels_; }
  /// Pixels of all the tinted pictures (and their reach) made so far, kept or not.
  std::uint64_t TintedPixels() const { return tintedPixels_; }

 private:
  struct Size {
    int width = 0;
    int height = 0;
    std::uint64_t lastFrame = 0;
  };
  struct Entry {
    Info info;
    std::vector<PixelImage> levels;
    std::vector<Size> recentSizes;
    std::vector<std::uint64_t> newSizeFrames;
  };
  struct Copy {
    const host::Sprite* sprite = nullptr;
    int width = 0;
    int height = 0;
    PixelImage image;
  };
  struct CopyKey {
    const host::Sprite* sprite;
    int width;
    int height;
    friend bool operator==(const CopyKey&, const CopyKey&) = default;
  };
  struct CopyKeyHash {
    std::size_t operator()(const CopyKey& k) const;
  };

  struct Making {
    CopyKey key;
    Resampling resampling;
  };

  void Forget(const host::Sprite* sprite);
  /// Holds a copy just made as the one used most recently.
  const PixelImage* Keep(const CopyKey& key, PixelImage image);
  void DropCopy(std::list<Copy>::iterator copy);
  /// Forgets the tinted pictures made of `image`.
  void DropTinted(const PixelImage* image);
  /// Drops the copies least recently used, but not the one holding `keep`, then tinted
  /// pictures, until the budget holds everything (or only `keep` and its latest tint are left).
  void Trim(const PixelImage* keep);

  std::size_t budget_;
  PixelLayout layout_;
  std::uint64_t nextGeneration_ = 1;
  std::unordered_map<const host::Sprite*, Entry> entries_;
  std::list<Copy> sized_;  ///< Most recently used first.
  std::unordered_map<CopyKey, std::list<Copy>::iterator, CopyKeyHash> sizedIndex_;
  std::size_t heldBytes_ = 0;
  std::uint64_t copiedPixels_ = 0;
  std::uint64_t tintedPixels_ = 0;
  std::optional<Making> making_;
  std::unordered_map<const PixelImage*, std::list<Tinted>> tinted_;  ///< Latest tint first.
};

}  // namespace backends
