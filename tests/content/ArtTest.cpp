#include "content/Art.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// Keeps a full copy of each image by name so that tests can read its pixels later. Define is not
// overridden, so these tests count on the base class's version drawing the picture and passing it
// to Register.
class RecordingSprites : public host::SpriteLibrary {
 public:
  const host::Sprite* Register(const host::SpriteImage& image) override {
    // Counted apart from the maps, because a second picture of the same name would replace the
    // first there and leave their sizes unchanged. The count still goes up, which is how a
    // duplicate is noticed.
    ++registrations;
    auto sprite = std::make_unique<NamedSprite>(image.name);
    // The pointer is taken before the move. The object itself stays where it is on the heap, so
    // the pointer remains good for as long as the map keeps this entry.
    const host::Sprite* result = sprite.get();
    sprites[image.name] = std::move(sprite);
    images[image.name] = image;
    return result;
  }

  const host::Sprite* Find(std::string_view name) const override {
    const auto it = sprites.find(name);
    return it == sprites.end() ? nullptr : it->second.get();
  }

  std::map<std::string, host::SpriteImage> images;
  int registrations = 0;

 private:
  class NamedSprite : public host::Sprite {
   public:
    explicit NamedSprite(std::string name) : name_(std::move(name)) {}
    const std::string& Name() const override { return name_; }
    host::Vec2 WorldSize() const override { return {}; }

   private:
    std::string name_;
  };

  // The transparent std::less<> lets Find look up a string_view without building a std::string
  // first. The images map has the default order, so its lookups take a std::string.
  std::map<std::string, std::unique_ptr<NamedSprite>, std::less<>> sprites;
};

// Drawing everything once is enough for every test here.
class ArtTest : public ::testing::Test {
 protected:
  // Runs once before the first test of the suite, not before each one. The library is shared from
  // then on, so a test that changed it would make the others depend on their order.
  static void SetUpTestSuite() {
    library = new RecordingSprites();
    content::RegisterArt(*library);
  }
  static void TearDownTestSuite() {
    delete library;
    library = nullptr;
  }

  // Hands out a reference into the shared library, not a copy. It is good until TearDownTestSuite
  // deletes the library.
  static const host::SpriteImage& Image(const std::string& name) {
    const auto it = library->images.find(name);
    EXPECT_NE(it, library->images.end()) << name;
    return it->second;
  }

  // Points at the red byte of a pixel, with green, blue and alpha after it. Rows run from the top
  // and have no padding: in a picture 512 wide, pixel (1, 2) starts at byte (2 * 512 + 1) * 4 =
  // 4100. The cast makes the whole product a size_t. x and y must lie inside the image.
  static const std::uint8_t* Pixel(const host::SpriteImage& image, int x, int y) {
    return &image.rgba[(static_cast<std::size_t>(y) * image.width + x) * 4];
  }

  static std::uint8_t Alpha(const host::SpriteImage& image, int x, int y) {
    return Pixel(image, x, y)[3];
  }

  static RecordingSprites* library;
};

RecordingSprites* ArtTest::library = nullptr;

// Pixels along each side of a shape picture. It has to agree with the 512 x 512 entries in
// SPRITES, since ShapePoint and the collider test scale by it.
constexpr int SHAPE_SIZE = 512;

// The centre of pixel (x, y) of a shape sprite in its local world units, y up.
host::Vec2 ShapePoint(int x, int y) {
  // Half a pixel is added to reach the pixel's centre, and y is turned over because rows count
  // downwards. Pixel (0, 0) is 255.5 pixels left of the origin and 255.5 above it, while pixel
  // (256, 256) is half a pixel right and half a pixel below.
  const float perPixel = content::SHAPE_WORLD_WIDTH / SHAPE_SIZE;
  return {(x + 0.5f - SHAPE_SIZE / 2.0f) * perPixel, (SHAPE_SIZE / 2.0f - (y + 0.5f)) * perPixel};
}

// Positive when p lies to the left of the line from a to b, negative to the right, zero on it.
// With a = (0, 0), b = (1, 0) and p = (0, 1) it gives 1 * 1 - 0 * 0 = 1, so p is on the left.
float Cross(host::Vec2 a, host::Vec2 b, host::Vec2 p) {
  return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

// Tells whether p, in the shape's local units, is in the collider, with its boundary counted as
// inside. A circle is taken to be centred on the origin. A polygon must be convex and run
// counter-clockwise, because a point is inside when it is to the right of no side; a clockwise
// outline would turn away its own middle. The collider outline test below checks that rule.
bool Contains(const host::ColliderDef& collider, host::Vec2 p) {
  if (collider.kind == host::ColliderDef::Kind::Circle) {
    return p.x * p.x + p.y * p.y <= collider.radius * collider.radius;
  }
  const std::vector<host::Vec2>& points = collider.points;
  for (std::size_t i = 0; i < points.size(); ++i) {
    // The remainder joins the last point back to the first, so the closing side is tested too.
    if (Cross(points[i], points[(i + 1) % points.size()], p) < 0.0f) return false;
  }
  return true;
}

// What one picture must come out as: its size in pixels and its width in world units.
struct SpriteSize {
  const char* name;
  int width;
  int height;
  float worldWidth;
};

// The order matters: the definitions test compares entry i with the i-th picture that RegisterArt
// defines. A new picture must be added here at the same place, or the count and the comparisons
// after it fail.
constexpr SpriteSize SPRITES[] = {
    {"Circle", 512, 512, content::SHAPE_WORLD_WIDTH},
    {"Square", 512, 512, content::SHAPE_WORLD_WIDTH},
    {"Triangle", 512, 512, content::SHAPE_WORLD_WIDTH},
    {"Circle2", 512, 512, content::SHAPE_WORLD_WIDTH},
    {"Square2", 512, 512, content::SHAPE_WORLD_WIDTH},
    {"Triangle2", 512, 512, content::SHAPE_WORLD_WIDTH},
    {"Hexagon", 512, 512, content::SHAPE_WORLD_WIDTH},
    {"Icon.Play", 256, 256, 1.0f},
    {"Icon.Pause", 256, 256, 1.0f},
    {"Icon.SoundOn", 256, 256, 1.0f},
    {"Icon.SoundOff", 256, 256, 1.0f},
    {"Icon.Settings", 256, 256, 1.0f},
    {"Icon.Stats", 256, 256, 1.0f},
    {"Icon.Quit", 256, 256, 1.0f},
    {"Icon.Back", 256, 256, 1.0f},
    {"Icon.Menu", 256, 256, 1.0f},
    {"Icon.Replay", 256, 256, 1.0f},
    {"Icon.Close", 256, 256, 1.0f},
    {"Icon.Next", 256, 256, 1.0f},
    {"Icon.Previous", 256, 256, 1.0f},
    {"Icon.Level", 256, 256, 1.0f},
    {"Icon.Score", 256, 256, 1.0f},
    {"Icon.Time", 256, 256, 1.0f},
    {"Icon.Answer", 256, 256, 1.0f},
    {"Icon.Shapes", 256, 256, 1.0f},
    {"Panel", 512, 874, 1.0f},
    {"Button", 256, 96, 1.0f},
    {"Title", 1024, 340, 1.0f},
    {"Background", 256, 456, 1.0f},
    {"Plane", 256, 256, 1.0f},
};

TEST_F(ArtTest, RegistersEverySpriteOnceWithItsSizeAndSomethingDrawn) {
  EXPECT_EQ(library->registrations, static_cast<int>(std::size(SPRITES)));
  for (const SpriteSize& expected : SPRITES) {
    SCOPED_TRACE(expected.name);
    ASSERT_TRUE(library->images.count(expected.name));
    const host::SpriteImage& image = Image(expected.name);
    EXPECT_EQ(image.width, expected.width);
    EXPECT_EQ(image.height, expected.height);
    EXPECT_FLOAT_EQ(image.worldWidth, expected.worldWidth);
    // Four bytes a pixel. This is an ASSERT because the loop below, and the tests that index
    // pixels, make sense only for a buffer of the full size.
    ASSERT_EQ(image.rgba.size(), static_cast<std::size_t>(expected.width * expected.height * 4));
    std::size_t drawn = 0;
    // Starts at byte 3 and steps by 4, so it reads alpha alone. More than a tenth of the pixels
    // must show something: for a 512 x 512 shape that is more than 26214 of 262144, which a blank
    // or nearly blank picture fails.
    for (std::size_t i = 3; i < image.rgba.size(); i += 4) drawn += image.rgba[i] > 0 ? 1 : 0;
    EXPECT_GT(drawn, image.rgba.size() / 4 / 10);
  }
}

// Keeps what it is given to draw later, and draws nothing itself.
class DefinitionSprites : public host::SpriteLibrary {
 public:
  // Counted so that a test can show that defining the pictures draws and registers none of them.
  const host::Sprite* Register(const host::SpriteImage&) override {
    ++registrations;
    return nullptr;
  }
  const host::Sprite* Define(host::SpriteDef def) override {
    defs.push_back(std::move(def));
    return nullptr;
  }
  const host::Sprite* Find(std::string_view) const override { return nullptr; }

  std::vector<host::SpriteDef> defs;
  int registrations = 0;
};

// A definition states its name and size before anything is drawn, so whoever lays out by those
// numbers relies on the drawn image matching them. The test first compares each definition with
// the table, then draws it and compares the image with the definition.
TEST(ArtDefinitions, EveryPictureIsDefinedUndrawnWithTheSizeItIsDrawnAt) {
  DefinitionSprites library;
  content::RegisterArt(library);
  EXPECT_EQ(library.registrations, 0);
  ASSERT_EQ(library.defs.size(), std::size(SPRITES));
  for (std::size_t i = 0; i < library.defs.size(); ++i) {
    const host::SpriteDef& def = library.defs[i];
    SCOPED_TRACE(def.name);
    EXPECT_EQ(def.name, SPRITES[i].name);
    EXPECT_EQ(def.width, SPRITES[i].width);
    EXPECT_EQ(def.height, SPRITES[i].height);
    EXPECT_FLOAT_EQ(def.worldWidth, SPRITES[i].worldWidth);
    // Stops here when there is nothing to call, since the next step calls it.
    ASSERT_TRUE(def.draw);
    const host::SpriteImage image = def.draw();
    EXPECT_EQ(image.name, def.name);
    EXPECT_EQ(image.width, def.width);
    EXPECT_EQ(image.height, def.height);
    EXPECT_FLOAT_EQ(image.worldWidth, def.worldWidth);
  }
}

constexpr const char* SHAPES[] = {"Circle",  "Square",    "Triangle", "Circle2",
                                  "Square2", "Triangle2", "Hexagon"};

TEST_F(ArtTest, ShapesAreOpaqueAtTheCentreAndClearAtTheImageCorners) {
  for (const char* name : SHAPES) {
    SCOPED_TRACE(name);
    const host::SpriteImage& image = Image(name);
    // The side is an even number of pixels, so the true centre falls on the corner between pixels
    // 255 and 256, and this is one of the four around it.
    EXPECT_EQ(Alpha(image, 256, 256), 255);
    for (const auto& [x, y] : {std::pair{0, 0}, {511, 0}, {0, 511}, {511, 511}}) {
      EXPECT_EQ(Alpha(image, x, y), 0) << x << "," << y;
    }
  }
}

// The game tints shapes by multiplying, so they must be drawn in greys with white at the top.
TEST_F(ArtTest, ShapesAreDrawnInGreysUpToWhite) {
  for (const char* name : SHAPES) {
    SCOPED_TRACE(name);
    const host::SpriteImage& image = Image(name);
    int brightest = 0;
    for (std::size_t i = 0; i < image.rgba.size(); i += 4) {
      const std::uint8_t* p = &image.rgba[i];
      // The colour of a fully clear pixel never shows, so it is not held to being grey.
      if (p[3] == 0) continue;
      ASSERT_EQ(p[0], p[1]);
      ASSERT_EQ(p[1], p[2]);
      brightest = std::max<int>(brightest, p[0]);
    }
    // A tint multiplies each channel, so a shape whose brightest grey was well below 255 could
    // never show the tint at full strength. A few levels are left for shading and rounding.
    EXPECT_GE(brightest, 250);
  }
}

// Players tap what they see, so picture and collider must agree from both sides: no visible pixel
// may lie outside the collider, and the collider may not reach well past the figure.
TEST_F(ArtTest, ColliderCoversEveryVisiblePixelAndNothingFarFromTheFigure) {
  const float perPixel = content::SHAPE_WORLD_WIDTH / SHAPE_SIZE;
  for (const char* name : SHAPES) {
    SCOPED_TRACE(name);
    const host::SpriteImage& image = Image(name);
    const host::ColliderDef collider = content::ShapeCollider(name);
    int opaqueOutside = 0;
    for (int y = 0; y < SHAPE_SIZE; ++y) {
      for (int x = 0; x < SHAPE_SIZE; ++x) {
        // Alpha 128 is about half covered, and pixels from there up count as visible. Fainter
        // pixels of the smoothed edge may fall just outside the outline.
        if (Alpha(image, x, y) >= 128 && !Contains(collider, ShapePoint(x, y))) ++opaqueOutside;
      }
    }
    EXPECT_EQ(opaqueOutside, 0);
    // The rounded corners may pull the figure in a little from the collider's sharp corners,
    // but the middle of every side is drawn right up to it.
    if (collider.kind == host::ColliderDef::Kind::Polygon) {
      const std::vector<host::Vec2>& points = collider.points;
      for (std::size_t i = 0; i < points.size(); ++i) {
        const host::Vec2 a = points[i];
        const host::Vec2 b = points[(i + 1) % points.size()];
        const host::Vec2 middle{(a.x + b.x) / 2, (a.y + b.y) / 2};
        const float length = std::hypot(b.x - a.x, b.y - a.y);
        // The side's direction turned a quarter left and scaled to length one. On a
        // counter-clockwise outline left is inwards: a bottom side from (-1, -1) to (1, -1) has
        // direction (2, 0) and gives (0, 1), straight up into the figure.
        const host::Vec2 inward{-(b.y - a.y) / length, (b.x - a.x) / length};
        // Steps from the middle of the side by a number of pixels, inwards when positive, and
        // turns the place back into a pixel, the reverse of ShapePoint. For a bottom side 200
        // pixels below the centre, an inset of 3 gives row 256 + 200 - 3 = 453 and an inset of -3
        // gives row 459.
        const auto pixelOf = [&](float inset) {
          const float px = (middle.x + inward.x * inset * perPixel) / perPixel + SHAPE_SIZE / 2.0f;
          const float py = SHAPE_SIZE / 2.0f - (middle.y + inward.y * inset * perPixel) / perPixel;
          return std::pair{static_cast<int>(px), static_cast<int>(py)};
        };
        // Three pixels either way leave room for the smoothed edge, so the inner one must be solid
        // and the outer one wholly clear.
        const auto [ix, iy] = pixelOf(3.0f);
        EXPECT_EQ(Alpha(image, ix, iy), 255) << "side " << i;
        const auto [ox, oy] = pixelOf(-3.0f);
        EXPECT_EQ(Alpha(image, ox, oy), 0) << "side " << i;
      }
    } else {
      // The radius in whole pixels, followed to the right along the centre row. A radius of 240
      // pixels would want column 493 solid and column 499 clear.
      const int reach = static_cast<int>(collider.radius / perPixel);
      EXPECT_EQ(Alpha(image, 256 + reach - 3, 256), 255);
      EXPECT_EQ(Alpha(image, 256 + reach + 3, 256), 0);
    }
  }
}

// The outline expected for one shape name. The point count is compared for polygons only, so
// circles carry 0.
struct ColliderShape {
  const char* name;
  host::ColliderDef::Kind kind;
  std::size_t points;
};

constexpr ColliderShape COLLIDERS[] = {
    {"Circle", host::ColliderDef::Kind::Circle, 0},
    {"Circle2", host::ColliderDef::Kind::Circle, 0},
    {"Square", host::ColliderDef::Kind::Polygon, 4},
    {"Square2", host::ColliderDef::Kind::Polygon, 4},
    {"Triangle", host::ColliderDef::Kind::Polygon, 3},
    {"Triangle2", host::ColliderDef::Kind::Polygon, 3},
    {"Hexagon", host::ColliderDef::Kind::Polygon, 6},
    {"NoSuchShape", host::ColliderDef::Kind::Circle, 0},
};

TEST(ShapeColliderTest, HasTheFigureKindAndConvexCounterClockwiseOutline) {
  const float half = content::SHAPE_WORLD_WIDTH / 2;
  for (const ColliderShape& expected : COLLIDERS) {
    SCOPED_TRACE(expected.name);
    const host::ColliderDef collider = content::ShapeCollider(expected.name);
    // An ASSERT, because the kind decides which of the collider's fields the rest of the loop
    // looks at.
    ASSERT_EQ(collider.kind, expected.kind);
    if (collider.kind == host::ColliderDef::Kind::Circle) {
      // Menu buttons keep a wider margin than the game's tokens, but both nearly fill.
      EXPECT_GT(collider.radius, 0.85f * half);
      EXPECT_LT(collider.radius, half);
      continue;
    }
    const std::vector<host::Vec2>& points = collider.points;
    ASSERT_EQ(points.size(), expected.points);
    for (std::size_t i = 0; i < points.size(); ++i) {
      const host::Vec2 next = points[(i + 1) % points.size()];
      const host::Vec2 after = points[(i + 2) % points.size()];
      // Each corner must turn left, which is the order Contains needs. Zero fails as well, so a
      // repeated point or three points in a row along one side are caught.
      EXPECT_GT(Cross(points[i], next, after), 0.0f) << "turn at point " << i + 1;
      // Keeps the outline within the square that the picture covers.
      EXPECT_LE(std::abs(points[i].x), half);
      EXPECT_LE(std::abs(points[i].y), half);
    }
  }
}

TEST(ShapeColliderTest, UnknownNamesGetTheCircle) {
  EXPECT_FLOAT_EQ(content::ShapeCollider("Star").radius, content::ShapeCollider("Circle").radius);
}

// The two pixels lie on the diagonal through the corner: (16, 16) is 239.5 pixels from the centre
// along both axes and (3, 3) is 252.5. Drawing and collider must both have their corner between
// them.
TEST_F(ArtTest, SquareCornerIsDrawnAndHit) {
  const host::SpriteImage& image = Image("Square");
  const host::ColliderDef collider = content::ShapeCollider("Square");
  // Just inside the drawn top-left corner, which the small rounding leaves in place.
  EXPECT_EQ(Alpha(image, 16, 16), 255);
  EXPECT_TRUE(Contains(collider, ShapePoint(16, 16)));
  EXPECT_EQ(Alpha(image, 3, 3), 0);
  EXPECT_FALSE(Contains(collider, ShapePoint(3, 3)));
}

TEST_F(ArtTest, TriangleIsHitAtItsCentroidButNotBesideItsSlantedEdge) {
  const host::SpriteImage& image = Image("Triangle");
  const host::ColliderDef collider = content::ShapeCollider("Triangle");
  // The centroid below divides by three, so it is right for exactly three points.
  ASSERT_EQ(collider.points.size(), 3u);
  host::Vec2 centroid{};
  for (const host::Vec2& p : collider.points) {
    centroid.x += p.x / 3;
    centroid.y += p.y / 3;
  }
  const float perPixel = content::SHAPE_WORLD_WIDTH / SHAPE_SIZE;
  // World units back to a pixel, with y turned over again. The centroid is used because it is
  // inside any triangle, wherever the figure sits in its image.
  const int cx = static_cast<int>(centroid.x / perPixel + SHAPE_SIZE / 2.0f);
  const int cy = static_cast<int>(SHAPE_SIZE / 2.0f - centroid.y / perPixel);
  EXPECT_EQ(Alpha(image, cx, cy), 255);
  EXPECT_TRUE(Contains(collider, ShapePoint(cx, cy)));
  // Up and to the left, inside the image's box but beside the left slope.
  EXPECT_EQ(Alpha(image, 120, 120), 0);
  EXPECT_FALSE(Contains(collider, ShapePoint(120, 120)));
  // The base runs along the bottom and the apex stands at the top centre.
  EXPECT_EQ(Alpha(image, 30, 460), 255);
  EXPECT_EQ(Alpha(image, 256, 70), 255);
}

// This list and COLOURED_ICONS together name every icon in SPRITES. An icon belongs here if it is
// plain white, and there if it has colours of its own.
constexpr const char* WHITE_ICONS[] = {
    "Icon.Play",  "Icon.Pause", "Icon.SoundOn", "Icon.SoundOff", "Icon.Settings",
    "Icon.Stats", "Icon.Quit",  "Icon.Back",    "Icon.Menu",     "Icon.Replay",
    "Icon.Close", "Icon.Next",  "Icon.Previous"};
constexpr const char* COLOURED_ICONS[] = {"Icon.Level", "Icon.Time", "Icon.Score", "Icon.Answer",
                                          "Icon.Shapes"};

// The gap between the strongest and weakest channel, from 0 for any grey to 255. A pixel of (250,
// 120, 40) gives 210. Alpha plays no part, so callers check it themselves.
int Saturation(const std::uint8_t* p) {
  return std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]});
}

TEST_F(ArtTest, UiIconsAreWhiteGlyphsOnClear) {
  for (const char* name : WHITE_ICONS) {
    SCOPED_TRACE(name);
    const host::SpriteImage& image = Image(name);
    int white = 0;
    for (std::size_t i = 0; i < image.rgba.size(); i += 4) {
      const std::uint8_t* p = &image.rgba[i];
      if (p[3] == 255 && p[0] == 255 && p[1] == 255 && p[2] == 255) ++white;
      if (p[3] > 0) {
        // Faint edge pixels may be a level or two off grey from rounding, so they are held to this
        // and not to exact white.
        ASSERT_LE(Saturation(p), 2);
      }
    }
    // A floor of 1000 out of 65536 pixels, low enough for thin glyphs yet enough to show that a
    // glyph is there.
    EXPECT_GT(white, 1000);
    EXPECT_EQ(Alpha(image, 0, 0), 0);
    EXPECT_EQ(Alpha(image, 255, 255), 0);
  }
}

TEST_F(ArtTest, HudIconsCarryTheirOwnColours) {
  for (const char* name : COLOURED_ICONS) {
    SCOPED_TRACE(name);
    const host::SpriteImage& image = Image(name);
    int coloured = 0;
    for (std::size_t i = 0; i < image.rgba.size(); i += 4) {
      // Only solid pixels with a wide channel gap count, so smoothed edges and greys do not help
      // an icon pass.
      if (image.rgba[i + 3] == 255 && Saturation(&image.rgba[i]) > 80) ++coloured;
    }
    EXPECT_GT(coloured, 1000);
  }
}

TEST_F(ArtTest, BackgroundCoversTheScreenFromBlueToLilac) {
  const host::SpriteImage& image = Image("Background");
  // Every pixel must be solid, or whatever lies behind the background would show through.
  for (std::size_t i = 3; i < image.rgba.size(); i += 4) ASSERT_EQ(image.rgba[i], 255);
  // Samples the third row from the top and the third from the bottom of the 456. Blue must lead
  // red by more at the top, and red must be stronger at the bottom, which holds for a fade from
  // blue to lilac without fixing exact colours.
  const std::uint8_t* top = Pixel(image, 128, 2);
  const std::uint8_t* bottom = Pixel(image, 200, 453);
  EXPECT_GT(top[2] - top[0], bottom[2] - bottom[0]);
  EXPECT_GT(bottom[0], top[0]);
}

TEST_F(ArtTest, PanelAndButtonAreWhiteInTheMiddleAndClearAtTheCorners) {
  for (const char* name : {"Panel", "Button"}) {
    SCOPED_TRACE(name);
    const host::SpriteImage& image = Image(name);
    const std::uint8_t* middle = Pixel(image, image.width / 2, image.height / 2);
    EXPECT_EQ(middle[3], 255);
    // Slight shading is allowed in the middle, but the three channels must be exactly equal so
    // that no hue creeps in.
    EXPECT_GE(middle[0], 235);
    EXPECT_EQ(Saturation(middle), 0);
    EXPECT_EQ(Alpha(image, 0, 0), 0);
    EXPECT_EQ(Alpha(image, image.width - 1, 0), 0);
  }
}

TEST_F(ArtTest, TitleLeavesItsMiddleCalm) {
  const host::SpriteImage& image = Image("Title");
  int busyMiddle = 0;
  int colouredEdge = 0;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const std::uint8_t* p = Pixel(image, x, y);
      // A box around the picture's centre at (512, 170), reaching 200 pixels to each side and 60
      // up and down, with its borders left out.
      const bool middle = x > 312 && x < 712 && y > 110 && y < 230;
      // Adds to one of two counts depending on where the pixel is. Pale or grey pixels count in
      // neither, so the middle need not be empty, just free of strong colour, while more than
      // 20000 coloured pixels must lie around it.
      if (p[3] > 0 && Saturation(p) > 40) (middle ? busyMiddle : colouredEdge)++;
    }
  }
  EXPECT_EQ(busyMiddle, 0);
  EXPECT_GT(colouredEdge, 20000);
}

}  // namespace
