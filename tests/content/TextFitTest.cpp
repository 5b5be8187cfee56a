// Every text of every language, in every box of every screen, at several canvas sizes: the
// real scenes are built and laid out, and each label's fitted lines are measured again with
// the game's font.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <map>
#include <set>
#include <sstream>

#include "backends/sdl/TtfText.h"
#include "engine/HouseAds.h"
#include "engine/Translations.h"
#include "support/GameHarness.h"
#include "support/PoFile.h"
#include "support/SampleGames.h"

namespace {

// AllLanguages reads the LINGUAS list from this folder, and TranslatedAway reads one language's
// file, so a code in LINGUAS must also be the name of a .po file here.
const std::string PO_DIR = std::string(MATHDRIFT_SOURCE_DIR) + "/po";

// A text drawn smaller than this share of its font size is too small to read beside the
// others.
constexpr float MIN_SHARE_OF_FONT = 0.5f;

struct Canvas {
  int width, height;
};
// A common phone, a small one, and a tall 9:21 one; and the first at twice the pixels.
constexpr Canvas CANVASES[] = {{540, 960}, {400, 700}, {540, 1260}, {1080, 1920}};

// A screen, and the games the history holds when it opens: each text a screen can show comes
// up in one of them. The game-over screen's share note says whether the line was copied.
struct View {
  const char* scene;
  // The name handed to harness::SampleGames. It must not be null: the test reads its first
  // character to decide whether to show it in messages.
  const char* games;
  bool shareRefused = false;
};

// A scene stands here once for each state that changes its texts. Each row gets a harness of its
// own in EveryTextFitsItsBox, so the order of the rows doesn't matter and no row sees another's
// games.
const View VIEWS[] = {{"MainMenu", ""},
                      {"OptionsMenu", ""},
                      {"BestScore", ""},
                      {"GameOver2", "daily"},
                      {"GameOver2", "daily", true},
                      {"GameOver2", "practice"},
                      {"Instructions", ""},
                      {"Loading", ""},
                      {"Game", ""},
                      {"Review", "wrong"},
                      {"Review", "clean"},
                      {"Review", ""},
                      {"Progress", ""},
                      {"Progress", "slowest"},
                      {"Progress", "inaccurate"},
                      {"Progress", "unknown"},
                      {"Practice", ""}};

std::vector<std::string> AllLanguages() {
  // English is the language of the msgids and is added by hand. Were the list below to name it
  // too, two test instances would get the same name, which GoogleTest refuses.
  std::vector<std::string> languages{"en"};
  for (const std::string& code : harness::ShippedLanguages(PO_DIR + "/LINGUAS")) {
    languages.push_back(code);
  }
  return languages;
}

std::string CanvasName(const Canvas& canvas) {
  return std::to_string(canvas.width) + "x" + std::to_string(canvas.height);
}

// Splits at any run of spaces or line breaks, so two texts that differ only in where their lines
// break give the same words. A no-break space doesn't split in the default C locale: the words it
// joins count as one.
std::vector<std::string> Words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

bool EndsWith(const std::string& text, const std::string& end) {
  // The size check has to come first: with a longer `end` the unsigned subtraction would wrap
  // round and compare would throw.
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The fitted lines of each paragraph of `text`: a line break starts a paragraph.
std::vector<std::vector<std::string>> LinesByParagraph(const std::string& text,
                                                       const std::vector<engine::TextLine>& lines) {
  std::vector<std::vector<std::string>> paragraphs;
  std::size_t next = 0;
  std::istringstream in(text);
  for (std::string paragraph; std::getline(in, paragraph);) {
    // Lines are dealt out by counting words. For "a b c\nd" fitted as "a b", "c", "d", the first
    // paragraph needs three words and takes two lines, and the second takes "d".
    std::size_t words = Words(paragraph).size();
    paragraphs.emplace_back();
    while (words > 0 && next < lines.size()) {
      // The min keeps the unsigned count from wrapping below zero when a line holds more words
      // than the paragraph still needs. A line without words lowers nothing, but `next` still
      // moves on, so the loop ends.
      words -= std::min(words, Words(lines[next].text).size());
      paragraphs.back().push_back(lines[next++].text);
    }
  }
  return paragraphs;
}

// Numbers, signs and equations are the same in every language: digits, ASCII signs and the
// few mathematical signs the equations use.
bool IsLanguageFree(std::string text) {
  // These signs are several bytes long in UTF-8 and must go first, since the check below takes any
  // byte from 0x80 up for part of a letter. "√16 = 4" is then free of language, while "x = 3" and
  // "é" are not.
  for (const char* sign : {"\u221A", "\u00D7", "\u00B2", "\u2212", "\u00F7"}) {
    for (std::size_t at; (at = text.find(sign)) != std::string::npos;) {
      text.erase(at, std::string(sign).size());
    }
  }
  return std::none_of(text.begin(), text.end(), [](char c) {
    // isalpha is undefined for negative values, which a plain char can hold for non-ASCII bytes.
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 0x80 || std::isalpha(byte);
  });
}

struct Fit {
  std::string language;
  Canvas canvas;
};

// Each instance is one language on one canvas. The helpers read both from GetParam, so a test
// needs no loop over languages or sizes.
class TextFitTest : public ::testing::TestWithParam<Fit> {
 protected:
  // The English texts that this language translates to something else.
  std::set<std::string> TranslatedAway() const {
    std::set<std::string> english;
    if (GetParam().language == "en") return english;
    for (const auto& entry : harness::ReadPoFile(PO_DIR + "/" + GetParam().language + ".po")) {
      // The entry with an empty msgid is the catalogue's header. A word spelled alike in both
      // languages is left out, as showing it is no fault; an entry with an empty msgstr differs
      // from its msgid and so goes in.
      if (!entry.msgid.empty() && entry.msgstr != entry.msgid) english.insert(entry.msgid);
    }
    return english;
  }

  harness::HarnessOptions Options() const {
    harness::HarnessOptions options;
    options.width = static_cast<float>(GetParam().canvas.width);
    options.height = static_cast<float>(GetParam().canvas.height);
    // For English the list keeps its default, and EveryTextFitsItsBox asserts that the harness
    // then really reports "en".
    if (GetParam().language != "en") options.languages = {GetParam().language};
    return options;
  }

  // The scene as the player sees it once it has settled; the game with its pause panel out, the
  // game-over screen with its result line shared, where it has one to share.
  static void Open(harness::GameHarness& h, const std::string& scene, const std::string& games = "",
                   bool shareRefused = false) {
    // The games go in before the scene opens, so that it is built with the history already filled.
    for (const host::GameRecord& game : harness::SampleGames(games))
      h.Host().GetHistory().Record(game);
    // Must come before the share button is clicked below, or that click would meet a backend that
    // still accepts shares.
    if (shareRefused) h.Backend().RefuseShares();
    h.Open(scene, 3);
    if (scene == "Game") {
      // The cast gives null both when no widget has this name and when it isn't a button, so one
      // assert covers both. The assert leaves Open only; the calling test runs on.
      auto* pause = dynamic_cast<host::Button*>(h.Engine().GetUi().Find("pauseButton"));
      ASSERT_NE(pause, nullptr);
      pause->Click();
      // One more frame after the click lets the scene act on it before the labels are laid out.
      h.RunFrames(1);
    }
    if (scene == "GameOver2") {
      auto* share = dynamic_cast<host::Button*>(h.Engine().GetUi().Find("shareButton"));
      ASSERT_NE(share, nullptr);
      // A hidden share button is a proper state of this screen, not a failure, and the screen is
      // then checked as it stands.
      if (!share->IsVisible()) return;
      share->Click();
      h.RunFrames(1);
    }
  }
};

TEST_P(TextFitTest, EveryTextFitsItsBox) {
  const std::set<std::string> english = TranslatedAway();
  // Faults are gathered and reported after the last view, so one run lists every misfit of this
  // language and canvas instead of stopping at the first.
  std::vector<std::string> faults;
  int checked = 0;
  for (const View& view : VIEWS) {
    const std::string scene = view.scene;
    harness::GameHarness h(Options());
    // Had the translations not loaded, all that follows would measure the wrong language, so the
    // test stops here.
    ASSERT_EQ(h.Host().GetTexts().Language(), GetParam().language);
    Open(h, scene, view.games, view.shareRefused);
    engine::TextMeasure& measure = h.Backend().GetTextMeasure();
    const float screenHeight = static_cast<float>(GetParam().canvas.height);
    // Tells rows with the same scene apart in the messages, as in "Review(wrong)" or
    // "GameOver2(daily)(not copied)".
    const std::string shown = scene +
                              (view.games[0] != '\0' ? "(" + std::string(view.games) + ")" : "") +
                              (view.shareRefused ? "(not copied)" : "");
    for (const auto& label : h.Engine().GetUi().LayOutLabels(measure, screenHeight)) {
      const std::string& text = label.label->GetText();
      if (text.empty()) continue;
      // Counted before the language-free texts are skipped, so plain numbers add to the total that
      // is checked at the end.
      ++checked;
      const std::string where = shown + "/" + label.label->Name() + " \"" + text + "\"";
      // Only a label whose whole text equals a msgid is caught; a text with other words or numbers
      // around it doesn't match.
      if (english.count(text)) faults.push_back(where + " is shown in English");
      if (IsLanguageFree(text)) continue;

      const host::Rect& box = label.box;
      float overflow = 0.0f;
      std::string joined;
      for (const engine::TextLine& line : label.text.lines) {
        // Measured afresh with the game's font, not taken from the layout.
        const host::Vec2 size = measure.Measure(line.text, label.text.fontSize);
        // The largest overhang on the four sides, with y running down, and 0 when the line is
        // inside. With a box from x 100 to 300 and a line from 95 to 305, both sides give 5.
        overflow = std::max({overflow, box.x - line.topLeft.x,
                             line.topLeft.x + size.x - (box.x + box.width), box.y - line.topLeft.y,
                             line.topLeft.y + size.y - (box.y + box.height)});
        // The space keeps the last word of one line apart from the first of the next; Words drops
        // the one left at the end.
        joined += line.text + ' ';
      }
      // A box may reach past the screen's edge; its text may not.
      float offScreen = 0.0f;
      for (const engine::TextLine& line : label.text.lines) {
        const host::Vec2 size = measure.Measure(line.text, label.text.fontSize);
        // The same measure against the canvas, whose left and top edges are at 0: a line starting
        // at x -3 is 3 px off.
        offScreen = std::max({offScreen, -line.topLeft.x, -line.topLeft.y,
                              line.topLeft.x + size.x - static_cast<float>(GetParam().canvas.width),
                              line.topLeft.y + size.y - screenHeight});
      }
      if (offScreen > 0.0f) {
        // Rounded up, so that an overhang of 0.2 px is reported as 1 px and not as 0.
        faults.push_back(where + " runs " + std::to_string(std::lround(std::ceil(offScreen))) +
                         " px off the screen");
      }
      if (overflow > 0.0f) {
        faults.push_back(where + " runs " + std::to_string(std::lround(std::ceil(overflow))) +
                         " px outside its " + std::to_string(std::lround(box.width)) + "x" +
                         std::to_string(std::lround(box.height)) + " box");
      }
      // Comparing word lists lets line breaks differ but catches a word that was dropped, cut in
      // two or moved.
      if (Words(joined) != Words(text))
        faults.push_back(where + " loses words: \"" + joined + "\"");
      // A last line of one word, where the word before it would fit beside it, reads as a
      // mistake.
      for (const auto& paragraph : LinesByParagraph(text, label.text.lines)) {
        if (paragraph.size() < 2) continue;
        const std::vector<std::string> last = Words(paragraph.back());
        const std::vector<std::string> above = Words(paragraph[paragraph.size() - 2]);
        // If the line above has a single word, moving that word down would only leave an empty
        // line, so there is nothing better to ask for.
        if (last.size() != 1 || above.size() < 2) continue;
        const std::string together = above.back() + ' ' + last.front();
        // For "play the" over "game" this measures "the game". The line above gets shorter by
        // giving up a word, so only the last line's width needs checking.
        if (measure.Measure(together, label.text.fontSize).x <= box.width) {
          faults.push_back(where + " ends with \"" + last.front() + "\" alone on its line");
        }
      }
      // The full size is the font size times the larger scale, rounded because fitted sizes are
      // whole numbers: 40 px for a full size of 40.4 counts as 100%, not 99%. A label of 40 px
      // fitted at 18 has a share of 0.45 and is a fault.
      const float share =
          static_cast<float>(label.text.fontSize) /
          std::round(label.label->GetFontSize() *
                     std::max(label.label->GetScale().x, label.label->GetScale().y));
      if (share < MIN_SHARE_OF_FONT) {
        faults.push_back(where + " shrinks to " + std::to_string(label.text.fontSize) + " px, " +
                         std::to_string(std::lround(100 * share)) + "% of its font size");
      }
      // Setting this variable prints every label drawn below its full size, even those above the
      // limit; it changes no result. The bound lies just under 1 to allow for float rounding.
      if (std::getenv("MATHDRIFT_FIT_REPORT") != nullptr && share < 0.999f) {
        std::cout << GetParam().language << " " << CanvasName(GetParam().canvas) << " " << where
                  << " at " << std::lround(100 * share) << "%\n";
      }
    }
  }
  // Without a lower bound the test would pass when the scenes gave no labels at all.
  EXPECT_GE(checked, 30) << "the scenes lost their labels";
  for (const std::string& fault : faults) {
    ADD_FAILURE() << GetParam().language << " at " << CanvasName(GetParam().canvas) << ": "
                  << fault;
  }
}

// The panel picture's card is 452 of its 512 pixels wide, centred.
constexpr float CARD_SHARE_OF_PANEL = 452.0f / 512.0f;

TEST_P(TextFitTest, InstructionTextsStayOnTheirCard) {
  harness::GameHarness h(Options());
  Open(h, "Instructions");
  host::Widget* panel = h.Engine().GetUi().Find("panel");
  ASSERT_NE(panel, nullptr);
  // The panel's position is its centre, so half the card's width lies on each side. A panel drawn
  // 512 px wide has a card of 452 px, starting 226 px left of the centre.
  const float cardWidth = panel->GetSize().x * panel->GetScale().x * CARD_SHARE_OF_PANEL;
  const float cardLeft = panel->GetPosition().x - cardWidth / 2.0f;
  engine::TextMeasure& measure = h.Backend().GetTextMeasure();
  int pages = 0;
  for (const auto& label :
       h.Engine().GetUi().LayOutLabels(measure, static_cast<float>(GetParam().canvas.height))) {
    const std::string& name = label.label->Name();
    // Picks the pages' texts by the end of their names, so a renamed label would drop out of the
    // check; the count of pages below notices that.
    if (!EndsWith(name, "Text")) continue;
    ++pages;
    for (const engine::TextLine& line : label.text.lines) {
      const float width = measure.Measure(line.text, label.text.fontSize).x;
      // Only the sides are held to the card; EveryTextFitsItsBox checks the height against each
      // label's box.
      EXPECT_GE(line.topLeft.x, cardLeft) << name << ": \"" << line.text << "\"";
      EXPECT_LE(line.topLeft.x + width, cardLeft + cardWidth)
          << name << ": \"" << line.text << "\"";
    }
  }
  EXPECT_EQ(pages, 5);
}

// The five pages' titles take turns in one spot, so they share one size: the largest at which
// each of them fits its box.
TEST_P(TextFitTest, InstructionTitlesHaveOneSize) {
  harness::GameHarness h(Options());
  Open(h, "Instructions");
  engine::TextMeasure& measure = h.Backend().GetTextMeasure();
  std::map<std::string, int> sizes;
  bool oneFillsItsBox = false;
  for (const auto& label :
       h.Engine().GetUi().LayOutLabels(measure, static_cast<float>(GetParam().canvas.height))) {
    if (!EndsWith(label.label->Name(), "Title")) continue;
    const int size = label.text.fontSize;
    // The name is part of the key, so two titles translated to the same words still count as two.
    sizes[label.label->Name() + " \"" + label.label->GetText() + "\""] = size;
    // Asks for one pixel more than the title has. If the layout has to come back down to `size` or
    // less, this title is the one that holds the shared size back. One such title is enough: at
    // size 32, one may stay at 33 as long as another falls to 32.
    const engine::TextLayout larger = engine::LayOutText(
        label.label->GetText(), size + 1, label.box, host::TextAlign::Center, measure);
    oneFillsItsBox = oneFillsItsBox || larger.fontSize <= size;
  }
  // Also makes sure that the map isn't empty before its first entry is read below.
  ASSERT_EQ(sizes.size(), 5u);
  std::string shown;
  for (const auto& [title, size] : sizes) shown += " " + title + " at " + std::to_string(size);
  for (const auto& [title, size] : sizes) {
    // Comparing each size with the first is enough to show that all are equal, and `shown` lists
    // them all in the message.
    EXPECT_EQ(size, sizes.begin()->second) << GetParam().language << ":" << shown;
  }
  EXPECT_TRUE(oneFillsItsBox) << GetParam().language << ": every title would fit larger:" << shown;
}

// Keeps the texts drawn, in order; the shapes are dropped.
class TextRecorder final : public engine::Renderer {
 public:
  struct Text {
    std::string text;
    host::Rect rect;  ///< y down, measured with the game's font
    int fontSize;
  };
  // Keeps only a reference, so the measure must outlive the recorder.
  explicit TextRecorder(engine::TextMeasure& measure) : measure_(measure) {}
  void UploadSprite(const host::Sprite&, const host::SpriteImage&) override {}
  // Nothing else empties the list, so a test calls this between two draws whose texts must not
  // mix.
  void BeginFrame(host::Color) override { texts.clear(); }
  void DrawTriangles(const host::Sprite*, const std::vector<engine::Vertex>&) override {}
  void DrawSprite(const host::Sprite*, const host::Rect&, float, host::Color) override {}
  void DrawText(const std::string& text, float x, float y, int fontSize, host::Color) override {
    // The renderer is given only a corner and a font size, so the text's extent is measured here;
    // x and y are taken as its top left corner.
    const host::Vec2 size = measure_.Measure(text, fontSize);
    texts.push_back({text, {x, y, size.x, size.y}, fontSize});
  }
  void EndFrame() override {}
  bool SaveScreenshot(const std::string&, std::string&) override { return false; }

  std::vector<Text> texts;

 private:
  engine::TextMeasure& measure_;
};

bool Overlap(const host::Rect& a, const host::Rect& b) {
  // The comparisons are strict, so rectangles that only touch don't overlap: one ending at x 10
  // and one starting at x 10 are apart.
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// The msgid of the banner's line. It must stay letter for letter what the ad translates, or the
// test finds no such line on the banner and fails.
const char* const BANNER_LINE = "Mathdrift \u2014 beat your best score!";

// The player's texts, but for the ad badge's word, which stays English.
class WithEnglishBadge final : public host::Texts {
 public:
  // Holds a reference to the real texts, which must outlive this wrapper.
  explicit WithEnglishBadge(const host::Texts& texts) : texts_(texts) {}
  std::string Translate(std::string_view msgid) const override {
    return msgid == "Ad" ? std::string(msgid) : texts_.Translate(msgid);
  }
  const std::string& Language() const override { return texts_.Language(); }

 private:
  const host::Texts& texts_;
};

// Points, as the ads lay themselves out: a 360th of the screen's width.
float Points(float pixels, const Canvas& canvas) {
  // On a canvas 540 wide, 15 px are 10 points; on one 1080 wide it takes 30 px.
  return pixels * 360.0f / static_cast<float>(canvas.width);
}

TEST_P(TextFitTest, AdTextsStayInsideTheirAdsApartAndReadable) {
  const Canvas& canvas = GetParam().canvas;
  const host::Vec2 screen{static_cast<float>(canvas.width), static_cast<float>(canvas.height)};
  std::vector<std::string> warnings;
  std::vector<std::string> languages;
  if (GetParam().language != "en") languages.push_back(GetParam().language);
  const engine::Translations texts(languages, MATHDRIFT_LOCALE_DIR, "mathdrift", warnings);
  ASSERT_EQ(texts.Language(), GetParam().language);
  std::string error;
  // The ads and the recorder share this one font, so a text is laid out and checked with the same
  // widths.
  const auto font = backends::TtfText::Create(MATHDRIFT_FONT, error);
  ASSERT_NE(font, nullptr) << error;

  engine::HouseAdsOptions options;
  // With no delay the loads asked for below can finish within the two updates.
  options.loadDelaySeconds = 0.0;
  engine::HouseAds ads(host::AdIdentifiers{"app", {{"MainMenu", "menu"}}, "full"}, options);
  ads.SetTexts(&texts);
  ads.SetTextMeasure(font.get());
  const host::AdHandle banner =
      ads.CreateBanner("menu", host::AdSize::Banner, host::AdPosition::Bottom);
  ads.LoadBanner(banner, {});
  ads.ShowBanner(banner);
  const host::AdHandle full = ads.CreateInterstitial("full");
  ads.LoadInterstitial(full, {});
  // The loads must be through before anything is drawn. The asserts below make sure of it;
  // otherwise the checks could run over empty lists and pass.
  ads.Update(0.0);
  ads.Update(1.0);
  ASSERT_TRUE(ads.IsBannerVisible(banner));
  ASSERT_TRUE(ads.IsLoaded(full));

  TextRecorder recorder(*font);
  ads.Draw(recorder, screen);
  // A copy, because the BeginFrame before the next draw clears the recorder's list.
  const std::vector<TextRecorder::Text> bannerTexts = recorder.texts;
  ads.ShowInterstitial(full);
  recorder.BeginFrame({});
  ads.Draw(recorder, screen);
  // The second draw holds the banner's texts first and the interstitial's after them. This assert
  // shows that the interstitial drew some and keeps the start of the cut below within the list.
  ASSERT_GT(recorder.texts.size(), bannerTexts.size());
  const std::vector<TextRecorder::Text> fullTexts(recorder.texts.begin() + bannerTexts.size(),
                                                  recorder.texts.end());

  const host::Rect bar = ads.BannerRect(screen);
  // BannerRect counts y up from the bottom, the recorder down from the top. On a screen 960 high,
  // a bar at y 0 and 75 high becomes 885 to 960.
  const host::Rect barYDown{bar.x, screen.y - bar.y - bar.height, bar.width, bar.height};
  // The interstitial's panel keeps 24 points from the screen's sides.
  const float side = 24.0f * static_cast<float>(canvas.width) / 360.0f;
  // Full height, as only the sides are narrowed. On a canvas 540 wide, `side` is 36 px and the
  // panel 468 px wide.
  const host::Rect panel{side, 0.0f, screen.x - 2.0f * side, screen.y};
  struct Group {
    const char* ad;
    const std::vector<TextRecorder::Text>& texts;
    host::Rect inside;
  };
  for (const Group& group :
       {Group{"banner", bannerTexts, barYDown}, Group{"interstitial", fullTexts, panel}}) {
    for (std::size_t i = 0; i < group.texts.size(); ++i) {
      const TextRecorder::Text& t = group.texts[i];
      const std::string where = GetParam().language + " at " + CanvasName(canvas) + ": the " +
                                group.ad + "'s \"" + t.text + "\"";
      // Negative when the text lies inside with room to spare, which is why it is compared with 0
      // and not clamped.
      const float overflow = std::max(
          {group.inside.x - t.rect.x, t.rect.x + t.rect.width - group.inside.x - group.inside.width,
           group.inside.y - t.rect.y,
           t.rect.y + t.rect.height - group.inside.y - group.inside.height});
      EXPECT_LE(overflow, 0.0f) << where << " runs " << std::ceil(overflow) << " px outside";
      // On a canvas 540 wide the limit of 9 points is 13.5 px, so 14 px passes and 13 px fails.
      EXPECT_GE(Points(static_cast<float>(t.fontSize), canvas), 9.0f)
          << where << " is drawn at " << t.fontSize << " px, too small to read";
      // Starts after i, so each pair is compared once and no text with itself.
      for (std::size_t k = i + 1; k < group.texts.size(); ++k) {
        EXPECT_FALSE(Overlap(t.rect, group.texts[k].rect))
            << where << " runs into \"" << group.texts[k].text << "\"";
      }
    }
  }

  // However long the language's word for an ad, the badge takes no room from the line: the
  // line is drawn as large as beside the English "Ad".
  const WithEnglishBadge englishBadge(texts);
  // The interstitial is still open here, so this draw holds both ads' texts again.
  ads.SetTexts(&englishBadge);
  recorder.BeginFrame({});
  ads.Draw(recorder, screen);
  const std::string line = texts.Translate(BANNER_LINE);
  const auto sizeOfLine = [&](const std::vector<TextRecorder::Text>& drawn) {
    // Takes the first match, and the banner's texts come first, so the interstitial can't stand in
    // for the banner. Not found gives 0, which the assert below rejects.
    const auto found = std::find_if(drawn.begin(), drawn.end(),
                                    [&](const TextRecorder::Text& t) { return t.text == line; });
    return found == drawn.end() ? 0 : found->fontSize;
  };
  ASSERT_GT(sizeOfLine(bannerTexts), 0) << "no \"" << line << "\" on the banner";
  EXPECT_EQ(sizeOfLine(bannerTexts), sizeOfLine(recorder.texts))
      << GetParam().language << " at " << CanvasName(canvas) << ": the badge \""
      << texts.Translate("Ad") << "\" squeezes \"" << line << "\"";
}

// GoogleTest calls this while it registers the tests, before any of them runs. Each language is
// paired with each canvas.
std::vector<Fit> AllFits() {
  std::vector<Fit> fits;
  for (const std::string& language : AllLanguages()) {
    for (const Canvas& canvas : CANVASES) fits.push_back({language, canvas});
  }
  return fits;
}

INSTANTIATE_TEST_SUITE_P(Languages, TextFitTest, ::testing::ValuesIn(AllFits()),
                         [](const auto& info) {
                           // Names such as "en_540x960". GoogleTest allows only letters, digits
                           // and underscores here, so a language code with another sign would be
                           // refused.
                           return info.param.language + "_" + CanvasName(info.param.canvas);
                         });

}  // namespace
