/*
 * Records a frame's draw calls as commands with hashes, then matches one frame's commands against
 * the previous frame's. Each add call appends the draw data to the list of its kind and a command
 * holding its index there, so a command can be resolved only through the record that made it.
 * PairCommands buckets the old commands by picture hash, confirms candidates field by field, and
 * keeps the longest run of pairs whose order agrees in both frames. Both records must stay
 * unchanged while they are being paired.
 */
#include "backends/software/FrameRecord.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <unordered_map>

namespace backends {

namespace {

// Order-sensitive running hash. Equal hashes only suggest equal draws, since Same and SamePicture
// compare the fields afterwards; unequal hashes rule a match out.
struct Hasher {
  std::uint64_t value = 1469598103934665603ull;
  void Add(std::uint64_t x) {
    value ^= x + 0x9e3779b97f4a7c15ull + (value << 6) + (value >> 2);
    value *= 1099511628211ull;
  }
  void Add(const IRect& r) {
    // Going through uint32_t keeps a negative y0 from sign-extending over x0: (1, -1) becomes
    // 0x00000001FFFFFFFF.
    Add(static_cast<std::uint64_t>(static_cast<std::uint32_t>(r.x0)) << 32 |
        static_cast<std::uint32_t>(r.y0));
    Add(static_cast<std::uint64_t>(static_cast<std::uint32_t>(r.x1)) << 32 |
        static_cast<std::uint32_t>(r.y1));
  }
  void AddFloat(float f) {
    std::uint32_t bits = 0;
    // Hashes the bit pattern, so 0.0 and -0.0 count as different although they compare equal.
    std::memcpy(&bits, &f, sizeof bits);
    Add(bits);
  }
};

std::uint64_t Pointer(const void* p) {
  return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(p));
}

}  // namespace

// The lists must be emptied together, because command indices and the triangles' vertex offsets
// count from the start of each.
void FrameRecord::Clear() {
  commands_.clear();
  sprites_.clear();
  triangles_.clear();
  vertices_.clear();
  texts_.clear();
}

void FrameRecord::AddSprite(const SpriteDraw& draw, Command command) {
  Hasher picture;
  // The leading number differs for each kind of command, which sets their hashes apart from the
  // start.
  picture.Add(1);
  picture.Add(Pointer(draw.sprite));
  picture.Add(draw.generation);
  picture.Add(static_cast<std::uint64_t>(draw.mode));
  picture.Add(static_cast<std::uint64_t>(static_cast<std::uint32_t>(draw.width)) << 32 |
              static_cast<std::uint32_t>(draw.height));
  for (const std::uint16_t lane : draw.tint.lanes) picture.Add(lane);
  Hasher h;
  h.Add(1);
  h.Add(Pointer(draw.sprite));
  h.Add(draw.generation);
  h.Add(static_cast<std::uint64_t>(draw.mode));
  // The rectangle merely carries four ints into the hash; it isn't an area.
  h.Add(IRect{draw.width, draw.height, draw.x, draw.y});
  h.Add(static_cast<std::uint64_t>(static_cast<std::uint32_t>(draw.turn)) << 32 |
        static_cast<std::uint32_t>(draw.turnSteps));
  h.Add(static_cast<std::uint64_t>(draw.flipX) << 1 | static_cast<std::uint64_t>(draw.flipY));
  for (const std::uint16_t lane : draw.tint.lanes) h.Add(lane);
  h.Add(command.bounds);
  command.kind = Command::Kind::Sprite;
  // Taken before the push below, so the size is the index the new entry will get.
  command.index = static_cast<std::uint32_t>(sprites_.size());
  command.hash = h.value;
  // Position, turn, flips and bounds are left out of this hash, so a sprite that only moved or
  // turned lands in the same bucket as before.
  command.pictureHash = picture.value;
  sprites_.push_back(draw);
  commands_.push_back(command);
}

void FrameRecord::AddTriangles(const TriangleDraw& draw, const std::vector<RasterVertex>& vertices,
                               Command command) {
  Hasher h;
  h.Add(2);
  h.Add(Pointer(draw.sprite));
  h.Add(draw.generation);
  h.Add(static_cast<std::uint64_t>(draw.level));
  h.Add(command.bounds);
  TriangleDraw stored = draw;
  // Replaces whatever range the caller set; it must be read before the vertices are appended.
  stored.first = static_cast<std::uint32_t>(vertices_.size());
  stored.count = static_cast<std::uint32_t>(vertices.size());
  for (const RasterVertex& v : vertices) {
    h.Add(static_cast<std::uint64_t>(static_cast<std::uint32_t>(v.x)) << 32 |
          static_cast<std::uint32_t>(v.y));
    h.AddFloat(v.u);
    h.AddFloat(v.v);
    h.Add(static_cast<std::uint64_t>(v.r) << 24 | static_cast<std::uint64_t>(v.g) << 16 |
          static_cast<std::uint64_t>(v.b) << 8 | v.a);
  }
  vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
  command.kind = Command::Kind::Triangles;
  command.index = static_cast<std::uint32_t>(triangles_.size());
  command.hash = command.pictureHash = h.value;
  triangles_.push_back(stored);
  commands_.push_back(command);
}

void FrameRecord::AddText(TextDraw draw, Command command) {
  Hasher h;
  h.Add(3);
  h.Add(std::hash<std::string>()(draw.text));
  h.Add(IRect{draw.size, draw.x, draw.y, static_cast<int>(draw.color)});
  h.Add(command.bounds);
  command.kind = Command::Kind::Text;
  command.index = static_cast<std::uint32_t>(texts_.size());
  // Position is part of both hashes, so a label shifted by one pixel normally finds no partner.
  command.hash = command.pictureHash = h.value;
  texts_.push_back(std::move(draw));
  commands_.push_back(command);
}

bool FrameRecord::Same(const Command& mine, const FrameRecord& other, const Command& theirs) const {
  // The kinds must agree before the lookups below, as an index means something only within the
  // list of its kind.
  if (mine.hash != theirs.hash || mine.kind != theirs.kind || mine.bounds != theirs.bounds) {
    return false;
  }
  switch (mine.kind) {
    case Command::Kind::Sprite:
      return Sprite(mine) == other.Sprite(theirs);
    case Command::Kind::Text:
      return Text(mine) == other.Text(theirs);
    case Command::Kind::Triangles: {
      const TriangleDraw& a = Triangles(mine);
      const TriangleDraw& b = other.Triangles(theirs);
      // The offset into the pool is not compared, since equal triangles may sit at different
      // places in the two frames. Equal counts keep the vertex comparison within both ranges.
      if (a.sprite != b.sprite || a.generation != b.generation || a.level != b.level ||
          a.count != b.count) {
        return false;
      }
      return std::equal(Vertices(a), Vertices(a) + a.count, other.Vertices(b));
    }
  }
  return false;
}

bool FrameRecord::SamePicture(const Command& mine, const FrameRecord& other,
                              const Command& theirs) const {
  if (mine.pictureHash != theirs.pictureHash || mine.kind != theirs.kind) return false;
  // Only sprites can match apart from their position; other kinds must be equal throughout.
  if (mine.kind != Command::Kind::Sprite) return Same(mine, other, theirs);
  const SpriteDraw& a = Sprite(mine);
  const SpriteDraw& b = other.Sprite(theirs);
  // A blit pairs with its equal, or with a blit of the same copy standing elsewhere.
  if ((a.mode == SpriteDraw::Mode::Blit) != (b.mode == SpriteDraw::Mode::Blit)) {
    // The modes differ here, so this comes out false.
    return Same(mine, other, theirs);
  }
  return a.sprite == b.sprite && a.generation == b.generation && a.mode == b.mode &&
         a.width == b.width && a.height == b.height && a.tint == b.tint;
}

void PairCommands(const FrameRecord& before, const FrameRecord& now, Pairing& pairing) {
  const std::vector<Command>& old = before.Commands();
  const std::vector<Command>& fresh = now.Commands();
  // Assigning resets every entry, so a Pairing can be reused from frame to frame.
  pairing.partner.assign(fresh.size(), -1);
  pairing.same.assign(fresh.size(), false);
  pairing.paired.assign(old.size(), false);

  // Each new command's candidate: the first unclaimed command of the last frame that draws
  // the same, or failing that the same picture elsewhere.
  std::unordered_map<std::uint64_t, std::vector<int>> byPicture;
  byPicture.reserve(old.size());
  for (int i = 0; i < static_cast<int>(old.size()); ++i) {
    // Indices go in ascending, so a bucket offers its earliest drawn command first.
    byPicture[old[static_cast<std::size_t>(i)].pictureHash].push_back(i);
  }
  // Kept apart from pairing.paired because a claimed command can still drop out when the chain is
  // chosen.
  std::vector<bool> claimed(old.size(), false);
  std::vector<int> candidate(fresh.size(), -1);
  // Exact matches are settled for all commands first, so a moved sprite can't take the partner of
  // one that stayed. With an old sprite at x = 10 and new ones at 20 and 10, the second gets it
  // and the first stays unpaired.
  for (const bool exact : {true, false}) {
    for (std::size_t i = 0; i < fresh.size(); ++i) {
      if (candidate[i] >= 0) continue;
      auto it = byPicture.find(fresh[i].pictureHash);
      if (it == byPicture.end()) continue;
      for (const int j : it->second) {
        const auto sj = static_cast<std::size_t>(j);
        if (claimed[sj]) continue;
        if (exact ? now.Same(fresh[i], before, old[sj])
                  : now.SamePicture(fresh[i], before, old[sj])) {
          claimed[sj] = true;
          candidate[i] = j;
          break;
        }
      }
    }
  }

  // The longest chain of candidates in increasing order of their old positions.
  std::vector<int> tails;  // tails[k]: new index ending the best chain of length k + 1
  std::vector<int> previous(fresh.size(), -1);
  for (int i = 0; i < static_cast<int>(fresh.size()); ++i) {
    const int j = candidate[static_cast<std::size_t>(i)];
    if (j < 0) continue;
    // The old positions behind tails strictly increase, as no old command is claimed twice, so a
    // binary search works. Candidates 2, 0, 1 leave tails at new indices 1, 2: the 0 replaces the
    // 2, and the 1 extends the chain.
    const auto at = std::lower_bound(tails.begin(), tails.end(), j, [&](int tail, int value) {
      return candidate[static_cast<std::size_t>(tail)] < value;
    });
    // Links to the predecessor as it stands now; later replacements in tails don't disturb chains
    // already linked.
    if (at != tails.begin()) previous[static_cast<std::size_t>(i)] = *(at - 1);
    if (at == tails.end()) {
      tails.push_back(i);
    } else {
      *at = i;
    }
  }
  // Walks the chain from its end. Candidates off it keep partner -1, and their old commands stay
  // unpaired.
  for (int i = tails.empty() ? -1 : tails.back(); i >= 0;
       i = previous[static_cast<std::size_t>(i)]) {
    const auto si = static_cast<std::size_t>(i);
    const int j = candidate[si];
    pairing.partner[si] = j;
    // Tested again because the candidate doesn't record which pass found it.
    pairing.same[si] = now.Same(fresh[si], before, old[static_cast<std::size_t>(j)]);
    pairing.paired[static_cast<std::size_t>(j)] = true;
  }
}

}  // namespace backends
