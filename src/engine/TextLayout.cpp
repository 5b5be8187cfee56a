#include "engine/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace engine {

namespace {

// The words of each paragraph: a line break always starts a new line, runs of spaces count
// as one.
std::vector<std::vector<std::string>> Paragraphs(const std::string& text) {
  std::vector<std::vector<std::string>> paragraphs(1);
  std::string word;
  auto endWord = [&] {
    if (!word.empty()) paragraphs.back().push_back(std::move(word));
    word.clear();
  };
  for (const char c : text) {
    if (c == ' ') {
      endWord();
    } else if (c == '\n') {
      endWord();
      paragraphs.emplace_back();
    } else {
      word.push_back(c);
    }
  }
  endWord();
  return paragraphs;
}

struct Wrapped {
  std::vector<TextLine> lines;
  float widest = 0.0f;
  float lineHeight = 0.0f;
};

std::string Join(const std::vector<std::string>& words, std::size_t from, std::size_t to) {
  std::string line = words[from];
  for (std::size_t i = from + 1; i < to; ++i) line += ' ' + words[i];
  return line;
}

bool EndsSentence(const std::string& word) {
  return !word.empty() && std::string_view(".!?").find(word.back()) != std::string_view::npos;
}

// Where each line of a paragraph starts, as a greedy fill leaves them; except that a last
// line of one word, the widow a reader's eye trips over, takes words from the line above
// when they fit beside it. The two lines are split after the end of a sentence where that
// leaves the line above more than one word, as a reader pauses there anyway, and otherwise
// where the longer of the two is shortest.
std::vector<std::size_t> LineStarts(const std::vector<std::string>& words, int fontSize,
                                    float width, TextMeasure& measure) {
  std::vector<std::size_t> starts{0};
  std::string line = words.front();
  for (std::size_t i = 1; i < words.size(); ++i) {
    std::string longer = line + ' ' + words[i];
    if (measure.Measure(longer, fontSize).x <= width) {
      line = std::move(longer);
    } else {
      starts.push_back(i);
      line = words[i];
    }
  }
  const std::size_t last = words.size() - 1;
  if (starts.size() < 2 || starts.back() != last) return starts;
  const std::size_t above = starts[starts.size() - 2];
  std::size_t best = last;
  bool bestAtSentence = false;
  float bestWidest = 0.0f;
  for (std::size_t split = last - 1; split > above; --split) {
    const float below = measure.Measure(Join(words, split, words.size()), fontSize).x;
    if (below > width) break;
    const float widest = std::max(below, measure.Measure(Join(words, above, split), fontSize).x);
    const bool atSentence = split - above > 1 && EndsSentence(words[split - 1]);
    if (best == last || (atSentence && !bestAtSentence) ||
        (atSentence == bestAtSentence && widest < bestWidest)) {
      best = split;
      bestAtSentence = atSentence;
      bestWidest = widest;
    }
  }
  starts.back() = best;
  return starts;
}

Wrapped Wrap(const std::vector<std::vector<std::string>>& paragraphs, int fontSize, float width,
             TextMeasure& measure) {
  Wrapped out;
  for (const std::vector<std::string>& words : paragraphs) {
    if (words.empty()) {
      // An empty paragraph still takes a line's height.
      out.lines.push_back({"", {}, {0.0f, 0.0f}});
      continue;
    }
    std::vector<std::size_t> starts = LineStarts(words, fontSize, width, measure);
    starts.push_back(words.size());
    for (std::size_t k = 0; k + 1 < starts.size(); ++k) {
      std::string line = Join(words, starts[k], starts[k + 1]);
      const host::Vec2 size = measure.Measure(line, fontSize);
      out.widest = std::max(out.widest, size.x);
      out.lineHeight = std::max(out.lineHeight, size.y);
      out.lines.push_back({std::move(line), {}, size});
    }
  }
  return out;
}

// The whole-pixel start of a run of `length` within [from, from + room), placed at `wanted`
// as nearly as the box allows; nothing when no whole pixel keeps it inside.
bool Place(float wanted, float length, float from, float room, float& out) {
  const float first = std::ceil(from);
  const float last = std::floor(from + room - length);
  if (last < first) return false;
  out = std::clamp(std::round(wanted), first, last);
  return true;
}

}  // namespace

TextLayout LayOutText(const std::string& text, int fontSize, const host::Rect& box,
                      host::TextAlign align, TextMeasure& measure) {
  TextLayout layout;
  if (fontSize <= 0 || text.empty()) return layout;
  const auto paragraphs = Paragraphs(text);
  for (int size = fontSize; size >= 1; --size) {
    Wrapped wrapped = Wrap(paragraphs, size, box.width, measure);
    for (TextLine& line : wrapped.lines) {
      if (line.text.empty()) line.size.y = wrapped.lineHeight;
    }
    const float blockHeight = wrapped.lineHeight * static_cast<float>(wrapped.lines.size());
    float top = 0.0f;
    bool fits =
        Place(box.y + (box.height - blockHeight) * 0.5f, blockHeight, box.y, box.height, top);
    for (std::size_t i = 0; fits && i < wrapped.lines.size(); ++i) {
      TextLine& line = wrapped.lines[i];
      float wanted = box.x;
      if (align == host::TextAlign::Center) wanted = box.x + (box.width - line.size.x) * 0.5f;
      if (align == host::TextAlign::Right) wanted = box.x + box.width - line.size.x;
      fits = Place(wanted, line.size.x, box.x, box.width, line.topLeft.x);
      line.topLeft.y = top + wrapped.lineHeight * static_cast<float>(i);
    }
    if (fits || size == 1) {
      if (!fits) {
        // Nothing fits; the smallest size is laid out where it would stand.
        const float blockTop = std::round(box.y + (box.height - blockHeight) * 0.5f);
        for (std::size_t i = 0; i < wrapped.lines.size(); ++i) {
          TextLine& line = wrapped.lines[i];
          line.topLeft = {std::round(box.x + (box.width - line.size.x) * 0.5f),
                          blockTop + wrapped.lineHeight * static_cast<float>(i)};
        }
      }
      layout.fontSize = size;
      layout.lines = std::move(wrapped.lines);
      layout.fits = fits;
      return layout;
    }
  }
  return layout;
}

}  // namespace engine
