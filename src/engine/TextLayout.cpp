#include "engine/TextLayout.h"

#include <algorithm>
#include <cmath>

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

Wrapped Wrap(const std::vector<std::vector<std::string>>& paragraphs, int fontSize, float width,
             TextMeasure& measure) {
  Wrapped out;
  auto push = [&](std::string line) {
    const host::Vec2 size = measure.Measure(line, fontSize);
    out.widest = std::max(out.widest, size.x);
    out.lineHeight = std::max(out.lineHeight, size.y);
    out.lines.push_back({std::move(line), {}, size});
  };
  for (const std::vector<std::string>& words : paragraphs) {
    if (words.empty()) {
      // An empty paragraph still takes a line's height.
      out.lines.push_back({"", {}, {0.0f, 0.0f}});
      continue;
    }
    std::string line = words.front();
    for (std::size_t i = 1; i < words.size(); ++i) {
      std::string longer = line + ' ' + words[i];
      if (measure.Measure(longer, fontSize).x <= width) {
        line = std::move(longer);
      } else {
        push(std::move(line));
        line = words[i];
      }
    }
    push(std::move(line));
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
