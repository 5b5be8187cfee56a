#include "backends/software/DamageRegion.h"

#include <algorithm>

#include "backends/software/ReachMap.h"

namespace backends {

namespace {

// A tile is judged by the sample of one pixel in it, AT across and down from its top-left
// corner; its other pixels lie within SPREAD pixels of that one, across and down.
constexpr int AT = DamageRegion::TILE / 2 - 1;
constexpr int SPREAD = DamageRegion::TILE - 1 - AT;

std::int64_t Abs(std::int64_t x) {
  return x < 0 ? -x : x;
}

// How far, in 16.16 texels across or down, the samples of a tile's pixels lie from the one
// it is judged by.
std::int64_t Spread(const AffineMap& m) {
  return SPREAD * std::max(Abs(m.dudx) + Abs(m.dudy), Abs(m.dvdx) + Abs(m.dvdy));
}

// The reach a texel needs for the samples within `spread` of it to mix its colour alone.
int Needed(std::int64_t spread) {
  return static_cast<int>((spread + 0xFFFF) >> 16) + 1;
}

// The tinted colour of a stored texel (one that is not clear, so inside the stored pixels).
std::uint32_t ColourAt(const PixelImage& image, const Tint& tint, int x, int y) {
  return raster::ApplyTint(
      image.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(image.Stride()) +
                   static_cast<std::size_t>(x)],
      tint);
}

// The texel of a 16.16 coordinate, kept within what a reach map can be asked about.
int TexelOf(std::int64_t t) {
  constexpr std::int64_t LIMIT = std::int64_t{1} << 24;
  return static_cast<int>(std::clamp<std::int64_t>(t >> 16, -LIMIT, LIMIT));
}

}  // namespace

void DamageRegion::Reset(int width, int height) {
  width = std::max(0, width);
  height = std::max(0, height);
  if (width != width_ || height != height_) {
    width_ = width;
    height_ = height;
    columns_ = (width_ + TILE - 1) / TILE;
    rows_ = (height_ + TILE - 1) / TILE;
    tiles_.assign(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_), IRect{});
    rowCount_.assign(static_cast<std::size_t>(rows_), 0);
  } else {
    for (const std::uint32_t i : touched_) tiles_[i] = IRect{};
    std::fill(rowCount_.begin(), rowCount_.end(), 0);
  }
  touched_.clear();
  extracted_ = false;
}

void DamageRegion::Touch(int tx, int ty, const IRect& box) {
  const auto i = static_cast<std::uint32_t>(ty * columns_ + tx);
  IRect& tile = tiles_[i];
  if (tile.Empty()) {
    touched_.push_back(i);
    ++rowCount_[static_cast<std::size_t>(ty)];
    tile = box;
  } else {
    tile = tile.Union(box);
  }
  extracted_ = false;
}

void DamageRegion::Add(const IRect& rect) {
  const IRect r = rect.Intersect({0, 0, width_, height_});
  if (r.Empty()) return;
  for (int ty = r.y0 / TILE; ty <= (r.y1 - 1) / TILE; ++ty) {
    for (int tx = r.x0 / TILE; tx <= (r.x1 - 1) / TILE; ++tx) {
      Touch(tx, ty, r.Intersect({tx * TILE, ty * TILE, (tx + 1) * TILE, (ty + 1) * TILE}));
    }
  }
}

void DamageRegion::AddMove(const PixelImage& image, const Tint& tint, const ReachMap& reach,
                           const AffineMap& before, const AffineMap& now, const IRect& bounds) {
  // The same samples show the same colours.
  if (before.u == now.u && before.v == now.v && before.dudx == now.dudx &&
      before.dvdx == now.dvdx && before.dudy == now.dudy && before.dvdy == now.dvdy) {
    return;
  }
  AddSampled(&image, tint, reach, before, &now, bounds);
}

void DamageRegion::AddDrawn(const ReachMap& reach, const AffineMap& map, const IRect& bounds) {
  AddSampled(nullptr, Tint{}, reach, map, nullptr, bounds);
}

void DamageRegion::AddSampled(const PixelImage* image, const Tint& tint, const ReachMap& reach,
                              const AffineMap& a, const AffineMap* b, const IRect& bounds) {
  const IRect box = bounds.Intersect({0, 0, width_, height_});
  if (box.Empty()) return;
  const std::int64_t spreadA = Spread(a);
  const std::int64_t spreadB = b != nullptr ? Spread(*b) : 0;
  const int firstColumn = box.x0 / TILE;
  for (int ty = box.y0 / TILE; ty <= (box.y1 - 1) / TILE; ++ty) {
    const std::int64_t x = firstColumn * TILE + AT;
    const std::int64_t y = ty * TILE + AT;
    std::int64_t ua = a.u + x * a.dudx + y * a.dudy;
    std::int64_t va = a.v + x * a.dvdx + y * a.dvdy;
    std::int64_t ub = 0, vb = 0;
    if (b != nullptr) {
      ub = b->u + x * b->dudx + y * b->dudy;
      vb = b->v + x * b->dvdx + y * b->dvdy;
    }
    for (int tx = firstColumn; tx <= (box.x1 - 1) / TILE; ++tx) {
      // The texels a tile's samples mix lie within its spread, rounded up, and one more of the
      // texel under the sample it is judged by: where that texel's colour reaches that far,
      // the tile shows that one colour.
      const int ax = TexelOf(ua), ay = TexelOf(va);
      const ReachMap::Reach r = reach.At(ax, ay);
      bool unchanged = false;
      if (b == nullptr) {
        unchanged = r.clear && r.distance >= Needed(spreadA);
      } else if (r.distance >= Needed(spreadA)) {
        // Still so if the colour reaches over where the samples moved, or if they moved to
        // another stretch of the same colour.
        const std::int64_t moved = std::max(Abs(ua - ub), Abs(va - vb));
        if (r.distance >= Needed(std::max(spreadA, moved + spreadB))) {
          unchanged = true;
        } else {
          const int bx = TexelOf(ub), by = TexelOf(vb);
          const ReachMap::Reach s = reach.At(bx, by);
          unchanged = s.distance >= Needed(spreadB) &&
                      (r.clear ? s.clear
                               : !s.clear && ColourAt(*image, tint, ax, ay) ==
                                                 ColourAt(*image, tint, bx, by));
        }
      }
      if (!unchanged) {
        Touch(tx, ty, box.Intersect({tx * TILE, ty * TILE, (tx + 1) * TILE, (ty + 1) * TILE}));
      }
      ua += TILE * a.dudx;
      va += TILE * a.dvdx;
      if (b != nullptr) {
        ub += TILE * b->dudx;
        vb += TILE * b->dvdx;
      }
    }
  }
}

const std::vector<IRect>& DamageRegion::Rects() {
  if (!extracted_) {
    Extract();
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
  open_.clear();
  for (int ty = 0; ty < rows_; ++ty) {
    next_.clear();
    if (rowCount_[static_cast<std::size_t>(ty)] != 0) {
      const IRect* row = tiles_.data() + static_cast<std::ptrdiff_t>(ty) * columns_;
      int tx = 0;
      while (tx < columns_) {
        if (row[tx].Empty()) {
          ++tx;
          continue;
        }
        IRect run = row[tx];
        int last = tx;
        for (int k = tx + 1; k < columns_ && k - last <= JOIN_GAP + 1; ++k) {
          if (!row[k].Empty()) {
            run = run.Union(row[k]);
            last = k;
          }
        }
        next_.push_back(run);
        tx = last + 1;
      }
    }
    // A run continues the rectangle above it when their sides line up and they meet; the
    // rectangles left over are done. Both lists run from left to right.
    std::size_t k = 0;
    for (IRect& run : next_) {
      while (k < open_.size() && open_[k].x0 < run.x0) rects_.push_back(open_[k++]);
      if (k < open_.size() && open_[k].x0 == run.x0 && open_[k].x1 == run.x1 &&
          open_[k].y1 == run.y0) {
        run.y0 = open_[k++].y0;
      }
    }
    while (k < open_.size()) rects_.push_back(open_[k++]);
    std::swap(open_, next_);
  }
  rects_.insert(rects_.end(), open_.begin(), open_.end());
}

const std::vector<IRect>& DamageRegion::PresentRects() {
  const std::vector<IRect>& rects = Rects();
  present_.assign(rects.begin(), rects.end());
  std::sort(present_.begin(), present_.end(), [](const IRect& a, const IRect& b) {
    const int bandA = a.y0 / PRESENT_BAND, bandB = b.y0 / PRESENT_BAND;
    return bandA != bandB ? bandA < bandB : a.x0 < b.x0;
  });
  std::size_t kept = 0;
  for (std::size_t i = 0; i < present_.size(); ++i) {
    if (kept > 0) {
      IRect& last = present_[kept - 1];
      if (last.y0 / PRESENT_BAND == present_[i].y0 / PRESENT_BAND &&
          present_[i].x0 <= last.x1 + PRESENT_GAP) {
        last = last.Union(present_[i]);
        continue;
      }
    }
    present_[kept++] = present_[i];
  }
  present_.resize(kept);
  return present_;
}

}  // namespace backends
