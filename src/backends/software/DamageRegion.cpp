#include "backends/software/DamageRegion.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace backends {

namespace {

// Beyond this many pieces the pairwise merging would cost more than repainting their box.
constexpr std::size_t MAX_PIECES = 512;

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
  const IRect r = rect.Intersect({0, 0, width_, height_});
  if (r.Empty()) return;
  touched_ = true;
  extracted_ = false;
  for (int ty = r.y0 / TILE; ty <= (r.y1 - 1) / TILE; ++ty) {
    for (int tx = r.x0 / TILE; tx <= (r.x1 - 1) / TILE; ++tx) {
      IRect& tile = tiles_[static_cast<std::size_t>(ty) * static_cast<std::size_t>(columns_) +
                           static_cast<std::size_t>(tx)];
      const IRect cell{tx * TILE, ty * TILE, (tx + 1) * TILE, (ty + 1) * TILE};
      tile = tile.Union(r.Intersect(cell));
    }
  }
}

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
  // stay disjoint. Each piece remembers its cheapest partner, so a join costs one pass.
  const std::size_t n = rects_.size();
  std::vector<bool> alive(n, true);
  std::vector<long long> best(n);
  std::vector<std::size_t> partner(n, 0);
  auto waste = [&](std::size_t a, std::size_t b) {
    return rects_[a].Union(rects_[b]).Area() - rects_[a].Area() - rects_[b].Area();
  };
  auto recompute = [&](std::size_t a) {
    best[a] = std::numeric_limits<long long>::max();
    for (std::size_t b = 0; b < n; ++b) {
      if (b == a || !alive[b]) continue;
      const long long w = waste(a, b);
      if (w < best[a]) {
        best[a] = w;
        partner[a] = b;
      }
    }
  };
  for (std::size_t a = 0; a < n; ++a) recompute(a);
  std::size_t count = n;
  while (count > 1) {
    std::size_t a = n;
    for (std::size_t i = 0; i < n; ++i) {
      if (alive[i] && (a == n || best[i] < best[a])) a = i;
    }
    if (best[a] > 0 && count <= MAX_RECTS) break;
    IRect joined = rects_[a].Union(rects_[partner[a]]);
    alive[partner[a]] = false;
    --count;
    for (bool grew = true; grew;) {
      grew = false;
      for (std::size_t k = 0; k < n; ++k) {
        if (k != a && alive[k] && rects_[k].Overlaps(joined)) {
          joined = joined.Union(rects_[k]);
          alive[k] = false;
          --count;
          grew = true;
        }
      }
    }
    rects_[a] = joined;
    for (std::size_t k = 0; k < n; ++k) {
      if (k == a || !alive[k]) continue;
      if (!alive[partner[k]] || partner[k] == a) {
        recompute(k);
      } else if (const long long w = waste(k, a); w < best[k]) {
        best[k] = w;
        partner[k] = a;
      }
    }
    recompute(a);
  }
  std::size_t kept = 0;
  for (std::size_t i = 0; i < n; ++i) {
    if (alive[i]) rects_[kept++] = rects_[i];
  }
  rects_.resize(kept);
}

}  // namespace backends
