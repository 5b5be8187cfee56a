/*
 * Collects the changed parts of an output and turns them into a short list of disjoint rectangles
 * to repaint. Add and AddQuad grow one bounding box per tile of a fixed grid, so the cost of
 * keeping damage does not rise with the number of calls. Rects then builds the list on demand:
 * Extract joins neighbouring tiles into larger boxes and Merge reduces their number. Reset sets
 * the grid's size and has to come before damage is added, since everything is clipped to that
 * size.
 */
#include "backends/sdl/DamageRegion.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace backends {

namespace {

// Beyond this many pieces the pairwise merging would cost more than repainting their box.
constexpr std::size_t MAX_PIECES = 96;

}  // namespace

void DamageRegion::Reset(int width, int height) {
  width_ = std::max(0, width);
  height_ = std::max(0, height);
  columns_ = (width_ + TILE - 1) / TILE;
  rows_ = (height_ + TILE - 1) / TILE;
  tiles_.assign(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_), IRect{});
  touched_ = false;
  extracted_ = false;
  rects_.clear();
}

void DamageRegion::Add(const IRect& rect) {
  // Clipping first keeps the coordinates non-negative and the tile indices below inside the grid.
  const IRect r = rect.Intersect({0, 0, width_, height_});
  if (r.Empty()) return;
  touched_ = true;
  extracted_ = false;
  // Ends are exclusive, hence the - 1: a rectangle ending exactly on a tile border leaves the next
  // tile untouched.
  for (int ty = r.y0 / TILE; ty <= (r.y1 - 1) / TILE; ++ty) {
    for (int tx = r.x0 / TILE; tx <= (r.x1 - 1) / TILE; ++tx) {
      IRect& tile = tiles_[static_cast<std::size_t>(ty) * static_cast<std::size_t>(columns_) +
                           static_cast<std::size_t>(tx)];
      const IRect cell{tx * TILE, ty * TILE, (tx + 1) * TILE, (ty + 1) * TILE};
      tile = tile.Union(r.Intersect(cell));
    }
  }
}

// Walks the quad in bands one tile high and adds its horizontal extent in each, so a slanted quad
// damages far less than its bounding box would. The extent comes from the corners inside the band
// and the points where sides cross the band's edges.
void DamageRegion::AddQuad(const float xs[4], const float ys[4], const IRect& bounds) {
  const IRect clipped = bounds.Intersect({0, 0, width_, height_});
  if (clipped.Empty()) return;
  for (int top = clipped.y0 - clipped.y0 % TILE; top < clipped.y1; top += TILE) {
    const auto bandTop = static_cast<float>(top);
    const auto bandBottom = static_cast<float>(top + TILE);
    float left = std::numeric_limits<float>::max();
    float right = std::numeric_limits<float>::lowest();
    for (int i = 0; i < 4; ++i) {
      const int j = (i + 1) % 4;
      if (ys[i] >= bandTop && ys[i] <= bandBottom) {
        left = std::min(left, xs[i]);
        right = std::max(right, xs[i]);
      }
      // Where the side from corner i to corner j crosses the band's top and bottom lines.
      for (const float line : {bandTop, bandBottom}) {
        if ((ys[i] - line) * (ys[j] - line) < 0.0f) {
          const float x = xs[i] + (xs[j] - xs[i]) * (line - ys[i]) / (ys[j] - ys[i]);
          left = std::min(left, x);
          right = std::max(right, x);
        }
      }
    }
    if (left > right) continue;
    // A pixel whose centre the quad reaches may start up to a pixel before it.
    Add(IRect{static_cast<int>(std::floor(left)) - 1, top, static_cast<int>(std::ceil(right)) + 1,
              top + TILE}
            .Intersect(clipped));
  }
}

// The list is cached until the next Add or Reset. The tiles are kept, so a later call rebuilds it
// from all damage since Reset, and the returned reference then shows the new list.
const std::vector<IRect>& DamageRegion::Rects() {
  if (!extracted_) {
    Extract();
    Merge();
    extracted_ = true;
  }
  return rects_;
}

long long DamageRegion::Area() {
  long long area = 0;
  for (const IRect& r : Rects()) area += r.Area();
  return area;
}

void DamageRegion::Extract() {
  rects_.clear();
  taken_.assign(tiles_.size(), false);
  auto at = [&](int tx, int ty) {
    return static_cast<std::size_t>(ty) * static_cast<std::size_t>(columns_) +
           static_cast<std::size_t>(tx);
  };
  auto free = [&](int tx, int ty) { return !taken_[at(tx, ty)] && !tiles_[at(tx, ty)].Empty(); };
  for (int ty = 0; ty < rows_; ++ty) {
    for (int tx = 0; tx < columns_; ++tx) {
      if (!free(tx, ty)) continue;
      int last = tx;
      while (last + 1 < columns_ && free(last + 1, ty)) ++last;
      // Rows below join while their run of touched tiles is exactly this one.
      int bottom = ty;
      while (bottom + 1 < rows_) {
        const int next = bottom + 1;
        // A touched tile just beside the run makes the next row's run wider, so that row is left
        // to start a box of its own.
        if ((tx > 0 && free(tx - 1, next)) || (last + 1 < columns_ && free(last + 1, next))) break;
        bool whole = true;
        for (int x = tx; x <= last && whole; ++x) whole = free(x, next);
        if (!whole) break;
        bottom = next;
      }
      IRect box;
      for (int y = ty; y <= bottom; ++y) {
        for (int x = tx; x <= last; ++x) {
          box = box.Union(tiles_[at(x, y)]);
          taken_[at(x, y)] = true;
        }
      }
      rects_.push_back(box);
    }
  }
  if (rects_.size() > MAX_PIECES) {
    IRect box;
    for (const IRect& r : rects_) box = box.Union(r);
    rects_ = {box};
  }
}

void DamageRegion::Merge() {
  // Pairs that cost nothing to join always join; beyond that, the cheapest pairs join until
  // few enough are left. A joined pair swallows whatever it then overlaps, so the rectangles
  // stay disjoint.
  while (rects_.size() > 1) {
    long long bestWaste = std::numeric_limits<long long>::max();
    std::size_t bestA = 0;
    std::size_t bestB = 0;
    for (std::size_t a = 0; a < rects_.size(); ++a) {
      for (std::size_t b = a + 1; b < rects_.size(); ++b) {
        // Pixels repainted for nothing if the two were joined. Two 10 by 10 squares side by side
        // waste 200 - 100 - 100 = 0; with a gap of 5 between them, 250 - 200 = 50.
        const long long waste =
            rects_[a].Union(rects_[b]).Area() - rects_[a].Area() - rects_[b].Area();
        if (waste < bestWaste) {
          bestWaste = waste;
          bestA = a;
          bestB = b;
        }
      }
    }
    if (bestWaste > 0 && rects_.size() <= MAX_RECTS) break;
    IRect joined = rects_[bestA].Union(rects_[bestB]);
    // bestB is the larger index, so erasing it first leaves bestA valid.
    rects_.erase(rects_.begin() + static_cast<std::ptrdiff_t>(bestB));
    rects_.erase(rects_.begin() + static_cast<std::ptrdiff_t>(bestA));
    // Each rectangle swallowed may make the joined one reach others already passed over, so the
    // scan restarts until nothing overlaps.
    bool grew = true;
    while (grew) {
      grew = false;
      for (std::size_t i = 0; i < rects_.size(); ++i) {
        if (rects_[i].Overlaps(joined)) {
          joined = joined.Union(rects_[i]);
          rects_.erase(rects_.begin() + static_cast<std::ptrdiff_t>(i));
          grew = true;
          break;
        }
      }
    }
    rects_.push_back(joined);
  }
}

}  // namespace backends
