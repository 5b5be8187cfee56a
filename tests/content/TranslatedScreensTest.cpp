// Screens in English, German and Russian at several canvas sizes, drawn off-screen by the
// software renderer as a player would see them (the pictures stay in build/screens). Each label
// and each plot is taken away in turn and the picture drawn again: the pixels that change are
// that label's text or that plot, which must be there and must keep inside its box. Where the
// language is not English, every text with words must be translated.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>

#include "support/GameHarness.h"
#include "support/Png.h"
#include "support/SampleGames.h"

namespace {

// Fewer changed pixels than this is no readable text.
constexpr int MIN_TEXT_PIXELS = 40;

struct Screen {
  const char* language;
  const char* scene;
  /// The history's games, by harness::SampleGames.
  const char* games = "";
  int width = 540;
  int height = 960;
};

class TranslatedScreensTest : public ::testing::TestWithParam<Screen> {
 protected:
  static std::filesystem::path Folder() {
    const std::filesystem::path folder = std::filesystem::path(MATHDRIFT_BUILD_DIR) / "screens";
    std::filesystem::create_directories(folder);
    return folder;
  }

  static std::unique_ptr<harness::GameHarness> Open(const std::string& language, bool render) {
    const Screen& screen = GetParam();
    harness::HarnessOptions options;
    options.width = static_cast<float>(screen.width);
    options.height = static_cast<float>(screen.height);
    options.render = render;
    if (language != "en") options.languages = {language};
    auto h = std::make_unique<harness::GameHarness>(options);
    // A game just played, so that the scores are the player's own.
    h->Host().GetPrefs().SetInt("currScore", 42);
    h->Host().GetPrefs().SetInt("maxScore", 57);
    for (const host::GameRecord& game : harness::SampleGames(screen.games)) {
      h->Host().GetHistory().Record(game);
    }
    h->Open(screen.scene, 3);
    return h;
  }

  // Draws the screen without `widget` and says which pixels changed: how many, and the box
  // around them in picture pixels (y down).
  static int Changed(harness::GameHarness& h, const harness::Png& full, host::Widget& widget,
                     const std::string& path, host::Rect& box) {
    std::string error;
    widget.SetVisible(false);
    EXPECT_TRUE(h.SaveScreenshot(path, error)) << error;
    widget.SetVisible(true);
    const harness::Png other(path);
    EXPECT_TRUE(other.Loaded()) << path;
    std::filesystem::remove(path);
    if (!other.Loaded()) return 0;
    int changed = 0;
    int left = full.Width(), right = -1, top = full.Height(), bottom = -1;
    for (int y = 0; y < full.Height(); ++y) {
      for (int x = 0; x < full.Width(); ++x) {
        if (full.At(x, y) == other.At(x, y)) continue;
        ++changed;
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
    }
    box = {static_cast<float>(left), static_cast<float>(top), static_cast<float>(right + 1 - left),
           static_cast<float>(bottom + 1 - top)};
    return changed;
  }

  // How far the box of changed pixels reaches out of the widget's rectangle, in pixels.
  static float Overflow(const host::Widget& widget, const host::Rect& box, int height) {
    const host::Vec2 centre = widget.GetPosition();
    const host::Vec2 size = widget.GetSize();
    const host::Vec3 scale = widget.GetScale();
    const float left = centre.x - size.x * scale.x / 2.0f;
    const float top = static_cast<float>(height) - (centre.y + size.y * scale.y / 2.0f);
    return std::max({left - box.x, box.x + box.width - (left + size.x * scale.x), top - box.y,
                     box.y + box.height - (top + size.y * scale.y)});
  }

  // The shown labels that hold words, by name.
  static std::map<std::string, host::Label*> WordLabels(harness::GameHarness& h) {
    std::map<std::string, host::Label*> labels;
    for (const auto& layout : h.Engine().GetUi().LayOutLabels(
             h.Backend().GetTextMeasure(), static_cast<float>(GetParam().height))) {
      auto* label = const_cast<host::Label*>(layout.label);
      const std::string& text = label->GetText();
      // Signs and spaces are the same in every language; only letters make words.
      std::string letters = text;
      for (const char* sign :
           {"\u221A", "\u00D7", "\u00F7", "\u2212", "\u2013", "\u2248", "\u00A0", "\u202F"}) {
        for (std::size_t at; (at = letters.find(sign)) != std::string::npos;) {
          letters.erase(at, std::string(sign).size());
        }
      }
      const bool words = std::any_of(letters.begin(), letters.end(), [](char c) {
        return static_cast<unsigned char>(c) >= 0x80 || std::isalpha(static_cast<unsigned char>(c));
      });
      if (label->IsShown() && words) labels[label->Name()] = label;
    }
    return labels;
  }
};

TEST_P(TranslatedScreensTest, TextsAreTranslatedDrawnAndInsideTheirBoxes) {
  const Screen& screen = GetParam();
  const std::string language = screen.language;
  const bool english = language == "en";
  const std::string name = language + "-" + screen.scene + (screen.games[0] ? "-" : "") +
                           screen.games + "-" + std::to_string(screen.width) + "x" +
                           std::to_string(screen.height);
  auto inEnglish = Open("en", false);
  auto h = Open(language, true);
  ASSERT_EQ(h->Host().GetTexts().Language(), language);

  const std::string shot = (Folder() / (name + ".png")).string();
  std::string error;
  ASSERT_TRUE(h->SaveScreenshot(shot, error)) << error;
  const harness::Png full(shot);
  ASSERT_TRUE(full.Loaded()) << shot;
  ASSERT_EQ(full.Width(), screen.width);
  ASSERT_EQ(full.Height(), screen.height);

  const auto englishLabels = WordLabels(*inEnglish);
  const auto labels = WordLabels(*h);
  ASSERT_GE(labels.size(), 2u) << name;
  ASSERT_EQ(labels.size(), englishLabels.size()) << name;
  const std::string without = (Folder() / (name + "-without.png")).string();
  for (const auto& [labelName, label] : labels) {
    const std::string where = name + " " + labelName + " \"" + label->GetText() + "\"";
    ASSERT_TRUE(englishLabels.count(labelName)) << where;
    if (!english) {
      EXPECT_NE(label->GetText(), englishLabels.at(labelName)->GetText()) << where << " is English";
    }
    host::Rect box;
    EXPECT_GE(Changed(*h, full, *label, without, box), MIN_TEXT_PIXELS) << where << " is not drawn";
    const float overflow = Overflow(*label, box, screen.height);
    EXPECT_LE(overflow, 0.0f) << where << " is drawn " << std::ceil(overflow)
                              << " px outside its box";
  }
  // The plots are drawn where their widgets stand, and only there.
  for (const char* sketch : {"plot", "bars"}) {
    host::Widget* widget = h->Engine().GetUi().Find(sketch);
    if (widget == nullptr || !widget->IsShown()) continue;
    host::Rect box;
    EXPECT_GE(Changed(*h, full, *widget, without, box), MIN_TEXT_PIXELS) << name << " " << sketch;
    // A plot's rectangle may begin inside a pixel, which its edge then partly covers.
    EXPECT_LT(Overflow(*widget, box, screen.height), 1.0f) << name << " " << sketch;
  }
}

// The three screens around the history at a common phone's size, a small one's and twice
// the first's pixels, in English and in German; the seed's screens in two languages.
std::vector<Screen> Screens() {
  std::vector<Screen> screens = {{"de", "Instructions"},       {"de", "OptionsMenu"},
                                 {"de", "GameOver2"},          {"ru", "Instructions"},
                                 {"ru", "OptionsMenu"},        {"ru", "GameOver2"},
                                 {"de", "GameOver2", "daily"}, {"ru", "GameOver2", "daily"}};
  const Screen canvases[] = {
      {"", "", "", 540, 960}, {"", "", "", 400, 700}, {"", "", "", 1080, 1920}};
  for (const char* language : {"en", "de"}) {
    for (const Screen& canvas : canvases) {
      for (const auto& [scene, games] : {std::pair{"Review", "wrong"}, std::pair{"Review", "clean"},
                                         std::pair{"Progress", "inaccurate"},
                                         std::pair{"Progress", ""}, std::pair{"Practice", ""}}) {
        screens.push_back({language, scene, games, canvas.width, canvas.height});
      }
    }
  }
  return screens;
}

INSTANTIATE_TEST_SUITE_P(Screens, TranslatedScreensTest, ::testing::ValuesIn(Screens()),
                         [](const auto& info) {
                           const Screen& s = info.param;
                           return std::string(s.language) + "_" + s.scene +
                                  (s.games[0] ? std::string("_") + s.games : std::string()) + "_" +
                                  std::to_string(s.width) + "x" + std::to_string(s.height);
                         });

}  // namespace
