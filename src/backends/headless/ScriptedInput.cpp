#include "backends/headless/ScriptedInput.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>
#include <variant>

#include "host/NumberText.h"

namespace backends {

namespace {

using Event = std::variant<engine::PointerEvent, host::AppEvent>;

struct AppEventName {
  std::string_view name;
  host::AppEvent event;
};

constexpr AppEventName APP_EVENTS[] = {
    {"hidden", host::AppEvent::Hidden},
    {"shown", host::AppEvent::Shown},
    {"focus-lost", host::AppEvent::FocusLost},
    {"focus-gained", host::AppEvent::FocusGained},
    {"back", host::AppEvent::Back},
    {"pause", host::AppEvent::TogglePause},
    {"sound", host::AppEvent::ToggleSound},
};

// Reads the one object shape an input file holds: a flat object of a "frame" integer and one
// of "down", "up" or "move" holding [x, y], or "app" naming a platform or key event. Anything
// else is an error with a reason.
class LineReader {
 public:
  explicit LineReader(std::string_view text) : text_(text) {}

  bool Read(std::uint64_t& frame, Event& event, std::string& error) {
    std::optional<std::uint64_t> frameValue;
    std::optional<Event> eventValue;
    SkipSpace();
    if (!Consume('{')) return Fail(error, "bad JSON: expected '{'");
    SkipSpace();
    if (!Consume('}')) {
      while (true) {
        std::string key;
        if (!ReadString(key)) return Fail(error, "bad JSON: expected a quoted key");
        SkipSpace();
        if (!Consume(':')) return Fail(error, "bad JSON: expected ':' after \"" + key + "\"");
        SkipSpace();
        if (key == "frame") {
          if (frameValue) return Fail(error, "bad JSON: \"frame\" given twice");
          std::uint64_t value = 0;
          if (!ReadFrame(value)) return Fail(error, "bad frame: expected a whole number >= 0");
          frameValue = value;
        } else if (key == "down" || key == "up" || key == "move") {
          if (eventValue) return Fail(error, "more than one of \"down\", \"up\" and \"move\"");
          host::Vec2 position;
          if (!ReadPoint(position)) {
            return Fail(error, "bad coordinates for \"" + key + "\": expected [x, y]");
          }
          engine::PointerEvent parsed;
          parsed.kind = key == "down" ? engine::PointerEvent::Kind::Down
                        : key == "up" ? engine::PointerEvent::Kind::Up
                                      : engine::PointerEvent::Kind::Move;
          parsed.position = position;
          // Made in place: assigning a whole optional here trips GCC 12's false warning of an
          // uninitialised value.
          eventValue.emplace(parsed);
        } else if (key == "app") {
          if (eventValue) return Fail(error, "more than one event on the line");
          std::string name;
          if (!ReadString(name)) return Fail(error, "bad \"app\": expected a quoted name");
          const auto* known = std::find_if(std::begin(APP_EVENTS), std::end(APP_EVENTS),
                                           [&](const AppEventName& e) { return e.name == name; });
          if (known == std::end(APP_EVENTS)) {
            return Fail(error, "unknown \"app\" event \"" + name + "\"");
          }
          eventValue = known->event;
        } else {
          return Fail(error, "unknown key \"" + key + "\"");
        }
        SkipSpace();
        if (Consume('}')) break;
        if (!Consume(',')) return Fail(error, "bad JSON: expected ',' or '}'");
        SkipSpace();
      }
    }
    SkipSpace();
    if (pos_ != text_.size()) return Fail(error, "bad JSON: text after the closing '}'");
    if (!frameValue) return Fail(error, "missing \"frame\"");
    if (!eventValue) return Fail(error, "no \"down\", \"up\", \"move\" or \"app\"");
    frame = *frameValue;
    event = *eventValue;
    return true;
  }

 private:
  static bool Fail(std::string& error, std::string what) {
    error = std::move(what);
    return false;
  }

  void SkipSpace() {
    while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t')) ++pos_;
  }

  bool Consume(char c) {
    if (pos_ < text_.size() && text_[pos_] == c) {
      ++pos_;
      return true;
    }
    return false;
  }

  // Keys are plain names; escapes are not needed by any key this file knows.
  bool ReadString(std::string& out) {
    if (!Consume('"')) return false;
    const auto end = text_.find('"', pos_);
    if (end == std::string_view::npos) return false;
    out = std::string(text_.substr(pos_, end - pos_));
    if (out.find('\\') != std::string::npos) return false;
    pos_ = end + 1;
    return true;
  }

  // The span of a JSON number at pos_, or empty when there is none.
  std::string_view NumberSpan() const {
    std::size_t end = pos_;
    auto digits = [&] {
      const std::size_t start = end;
      while (end < text_.size() && text_[end] >= '0' && text_[end] <= '9') ++end;
      return end > start;
    };
    if (end < text_.size() && text_[end] == '-') ++end;
    if (!digits()) return {};
    if (end < text_.size() && text_[end] == '.') {
      ++end;
      if (!digits()) return {};
    }
    if (end < text_.size() && (text_[end] == 'e' || text_[end] == 'E')) {
      ++end;
      if (end < text_.size() && (text_[end] == '+' || text_[end] == '-')) ++end;
      if (!digits()) return {};
    }
    return text_.substr(pos_, end - pos_);
  }

  bool ReadFrame(std::uint64_t& out) {
    const std::string_view span = NumberSpan();
    if (span.empty()) return false;
    const auto [end, ec] = std::from_chars(span.data(), span.data() + span.size(), out);
    if (ec != std::errc() || end != span.data() + span.size()) return false;
    pos_ += span.size();
    return true;
  }

  bool ReadCoordinate(float& out) {
    const std::string_view span = NumberSpan();
    if (span.empty()) return false;
    double value = 0.0;
    if (!host::ParseDecimal(span, value)) return false;
    out = static_cast<float>(value);
    pos_ += span.size();
    return true;
  }

  bool ReadPoint(host::Vec2& out) {
    if (!Consume('[')) return false;
    SkipSpace();
    if (!ReadCoordinate(out.x)) return false;
    SkipSpace();
    if (!Consume(',')) return false;
    SkipSpace();
    if (!ReadCoordinate(out.y)) return false;
    SkipSpace();
    return Consume(']');
  }

  std::string_view text_;
  std::size_t pos_ = 0;
};

bool IsBlank(std::string_view line) {
  return line.find_first_not_of(" \t") == std::string_view::npos;
}

}  // namespace

bool ScriptedInput::ParseJsonLines(std::istream& in, ScriptedInput& out, std::string& error) {
  ScriptedInput parsed;
  std::string line;
  std::size_t number = 0;
  while (std::getline(in, line)) {
    ++number;
    std::string_view text = line;
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    if (IsBlank(text)) continue;
    std::uint64_t frame = 0;
    Event event;
    std::string what;
    if (!LineReader(text).Read(frame, event, what)) {
      error = "line " + std::to_string(number) + ": " + what;
      return false;
    }
    std::visit([&](auto e) { parsed.Add(frame, e); }, event);
  }
  // Only a fully read file is merged, so a bad line never leaves half a script queued.
  for (auto& [frame, events] : parsed.byFrame_) {
    for (const auto& event : events) out.Add(frame, event);
  }
  for (auto& [frame, events] : parsed.appByFrame_) {
    for (const auto& event : events) out.Add(frame, event);
  }
  return true;
}

void ScriptedInput::Add(std::uint64_t frame, engine::PointerEvent event) {
  byFrame_[frame].push_back(event);
}

void ScriptedInput::Add(std::uint64_t frame, host::AppEvent event) {
  appByFrame_[frame].push_back(event);
}

namespace {
template <class Event>
std::vector<Event> TakeFrom(std::map<std::uint64_t, std::vector<Event>>& byFrame,
                            std::uint64_t frame) {
  auto it = byFrame.find(frame);
  if (it == byFrame.end()) return {};
  std::vector<Event> events = std::move(it->second);
  byFrame.erase(it);
  return events;
}
}  // namespace

std::vector<engine::PointerEvent> ScriptedInput::Take(std::uint64_t frame) {
  return TakeFrom(byFrame_, frame);
}

std::vector<host::AppEvent> ScriptedInput::TakeApp(std::uint64_t frame) {
  return TakeFrom(appByFrame_, frame);
}

std::uint64_t ScriptedInput::LastFrame() const {
  const std::uint64_t pointer = byFrame_.empty() ? 0 : byFrame_.rbegin()->first;
  const std::uint64_t app = appByFrame_.empty() ? 0 : appByFrame_.rbegin()->first;
  return std::max(pointer, app);
}

}  // namespace backends
