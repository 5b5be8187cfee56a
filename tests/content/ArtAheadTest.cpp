// Pictures drawn ahead on a thread of their own are the very pictures drawn in place, each
// handed over once, whoever drew it.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "content/Art.h"

namespace {

class DefinitionSprites : public host::SpriteLibrary {
 public:
  const host::Sprite* Register(const host::SpriteImage&) override { return nullptr; }
  const host::Sprite* Define(host::SpriteDef def) override {
    defs.push_back(std::move(def));
    return nullptr;
  }
  const host::Sprite* Find(std::string_view) const override { return nullptr; }

  std::vector<host::SpriteDef> defs;
};

TEST(ArtAhead, PicturesDrawnAheadAreThoseDrawnInPlace) {
  DefinitionSprites library;
  std::vector<host::SpriteImage> ahead;
  content::Easel easel;
  {
    content::ArtAhead worker(easel);
    content::RegisterArt(library, &easel);
    // The run asks for them as the worker goes: some it takes, some it draws itself.
    for (const host::SpriteDef& def : library.defs) {
      ahead.push_back(def.draw());
      if (ahead.size() == 3) worker.FirstFrameShown();
    }
  }
  ASSERT_EQ(ahead.size(), library.defs.size());
  for (std::size_t i = 0; i < ahead.size(); ++i) {
    SCOPED_TRACE(library.defs[i].name);
    // Asked for again, a picture is drawn afresh, in place.
    const host::SpriteImage inPlace = library.defs[i].draw();
    EXPECT_EQ(ahead[i].name, inPlace.name);
    EXPECT_EQ(ahead[i].width, inPlace.width);
    EXPECT_EQ(ahead[i].height, inPlace.height);
    EXPECT_TRUE(ahead[i].rgba == inPlace.rgba);
    EXPECT_FALSE(inPlace.rgba.empty());
  }
}

TEST(ArtAhead, EndingAtOnceLeavesTheRunToDrawForItself) {
  content::Easel easel;
  { content::ArtAhead worker(easel); }
  DefinitionSprites library;
  content::RegisterArt(library, &easel);
  ASSERT_FALSE(library.defs.empty());
  const host::SpriteImage last = library.defs.back().draw();
  EXPECT_EQ(last.name, library.defs.back().name);
  EXPECT_EQ(last.rgba.size(), static_cast<std::size_t>(last.width) * last.height * 4);
}

}  // namespace
