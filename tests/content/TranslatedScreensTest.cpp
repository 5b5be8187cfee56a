// Screens in German and Russian, drawn off-screen by the software renderer as a player would
// see them. Each label is taken away in turn and the picture drawn again: the pixels that
// change are that label's text, which must be there and must keep inside the label's box.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>

#include "support/GameHarness.h"
#include "support/Png.h"

namespace {

constexpr int WIDTH = 540;
constexpr int HEIGHT = 960;
// Fewer changed pixels than this is no readable text.
constexpr int MIN_TEXT_PIXELS = 40;

struct Screen {
  const char* language;
  const char* scene;
};

class TranslatedScreensTest : public ::testing::TestWithParam<Screen> {
 protected:
  static std::filesystem::path Folder() {
    const std::filesystem::path folder = std::filesystem::path(MATHDRIFT_BUILD_DIR) / "screens";
    std::filesystem::create_directories(folder);
    return folder;
  }

  static std::unique_ptr<harness::GameHarness> Open(const std::string& language,
                                                    const std::string& scene, bool render) {
    harness::HarnessOptions options;
    options.width = WIDTH;
    options.height = HEIGHT;
    options.render = render;
    if (language != "en") options.languages = {language};
    auto h = std::make_unique<harness::GameHarness>(options);
    // A game just played, so that the scores are the player's own.
    h->Host().GetPrefs().SetInt("currScore", 42);
    h->Host().GetPrefs().SetInt("maxScore", 57);
    h->Open(scene, 3);
    return h;
  }

  // The shown labels that hold words, by name.
  static std::map<std::string, host::Label*> WordLabels(harness::GameHarness& h) {
    std::map<std::string, host::Label*> labels;
    for (const auto& layout : h.Engine().GetUi().LayOutLabels(h.Backend().GetTextMeasure(),
                                                              static_cast<float>(HEIGHT))) {
      auto* label = const_cast<host::Label*>(layout.label);
      const std::string& text = label->GetText();
      const bool words = std::any_of(text.begin(), text.end(), [](char c) {
        return static_cast<unsigned char>(c) >= 0x80 || std::isalpha(static_cast<unsigned char>(c));
      });
      if (label->IsShown() && words) labels[label->Name()] = label;
    }
    return labels;
  }
};

TEST_P(TranslatedScreensTest, TextsAreTranslatedDrawnAndInsideTheirBoxes) {
  const std::string language = GetParam().language;
  const std::string scene = GetParam().scene;
  const std::string name = language + "-" + scene;
  auto english = Open("en", scene, false);
  auto h = Open(language, scene, true);
  ASSERT_EQ(h->Host().GetTexts().Language(), language);

  const std::string shot = (Folder() / (name + ".png")).string();
  std::string error;
  ASSERT_TRUE(h->SaveScreenshot(shot, error)) << error;
  const harness::Png full(shot);
  ASSERT_TRUE(full.Loaded()) << shot;
  ASSERT_EQ(full.Width(), WIDTH);
  ASSERT_EQ(full.Height(), HEIGHT);

  const auto englishLabels = WordLabels(*english);
  const auto labels = WordLabels(*h);
  ASSERT_GE(labels.size(), 2u) << name;
  ASSERT_EQ(labels.size(), englishLabels.size()) << name;
  for (const auto& [labelName, label] : labels) {
    const std::string where = name + " " + labelName + " \"" + label->GetText() + "\"";
    ASSERT_TRUE(englishLabels.count(labelName)) << where;
    EXPECT_NE(label->GetText(), englishLabels.at(labelName)->GetText()) << where << " is English";

    label->SetVisible(false);
    const std::string without = (Folder() / (name + "-without-" + labelName + ".png")).string();
    ASSERT_TRUE(h->SaveScreenshot(without, error)) << error;
    label->SetVisible(true);
    const harness::Png other(without);
    ASSERT_TRUE(other.Loaded()) << without;
    std::filesystem::remove(without);

    int changed = 0;
    int left = WIDTH, right = -1, top = HEIGHT, bottom = -1;
    for (int y = 0; y < HEIGHT; ++y) {
      for (int x = 0; x < WIDTH; ++x) {
        if (full.At(x, y) == other.At(x, y)) continue;
        ++changed;
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
    }
    EXPECT_GE(changed, MIN_TEXT_PIXELS) << where << " is not drawn";
    // The label's rectangle in picture pixels (y down).
    const host::Vec2 centre = label->GetPosition();
    const host::Vec2 size = label->GetSize();
    const host::Vec3 scale = label->GetScale();
    const float boxLeft = centre.x - size.x * scale.x / 2.0f;
    const float boxTop = static_cast<float>(HEIGHT) - (centre.y + size.y * scale.y / 2.0f);
    const float overflow = std::max({boxLeft - static_cast<float>(left),
                                     static_cast<float>(right + 1) - (boxLeft + size.x * scale.x),
                                     boxTop - static_cast<float>(top),
                                     static_cast<float>(bottom + 1) - (boxTop + size.y * scale.y)});
    EXPECT_LE(overflow, 0.0f) << where << " is drawn " << std::ceil(overflow)
                              << " px outside its box";
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, TranslatedScreensTest,
                         ::testing::Values(Screen{"de", "Instructions"},
                                           Screen{"de", "OptionsMenu"}, Screen{"de", "GameOver2"},
                                           Screen{"ru", "Instructions"},
                                           Screen{"ru", "OptionsMenu"}, Screen{"ru", "GameOver2"}),
                         [](const auto& info) {
                           return std::string(info.param.language) + "_" + info.param.scene;
                         });

}  // namespace
