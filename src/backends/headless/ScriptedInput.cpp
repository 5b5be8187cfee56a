#include "backends/headless/ScriptedInput.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>
#include <system_error>
#include <variant>

#include "engine/DataFile.h"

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
    {"escape", host::AppEvent::Escape},
    {"pause", host::AppEvent::TogglePause},
    {"sound", host::AppEvent::ToggleSound},
};

// Reads the one object shape an input file holds: a flat object of a "frame" integer and one
// of "down", "up" or "move" holding [x, y], or "app" naming a platform or key event. Anything
// else is an error with a reason. The parser hands values over as it meets them, so the first
// fault of the line is the one named, and no exception is thrown (the browser build catches
// none).
class LineReader final : public nlohmann::json_sax<nlohmann::json> {
 public:
  bool Read(std::string_view text, std::uint64_t& frame, Event& event, std::string& error) {
    if (!nlohmann::json::sax_parse(text, this)) {
      error = error_;
      return false;
    }
    if (!frame_ || !event_) {
      error = !frame_ ? "missing \"frame\"" : "no \"down\", \"up\", \"move\" or \"app\"";
      return false;
    }
    frame = *frame_;
    event = *event_;
    return true;
  }

  bool null() override { return Unexpected(); }
  bool boolean(bool) override { return Unexpected(); }
  bool number_integer(number_integer_t value) override {
    return Coordinate(static_cast<double>(value));
  }
  bool number_unsigned(number_unsigned_t value) override {
    if (state_ == State::FRAME_VALUE) {
      frame_ = value;
      state_ = State::MEMBERS;
      return true;
    }
    return Coordinate(static_cast<double>(value));
  }
  bool number_float(number_float_t value, const string_t&) override { return Coordinate(value); }
  bool string(string_t& value) override {
    if (state_ != State::APP_VALUE) return Unexpected();
    const auto* known = std::find_if(std::begin(APP_EVENTS), std::end(APP_EVENTS),
                                     [&](const AppEventName& e) { return e.name == value; });
    if (known == std::end(APP_EVENTS)) return Fail("unknown \"app\" event \"" + value + "\"");
    event_ = known->event;
    state_ = State::MEMBERS;
    return true;
  }
  bool binary(binary_t&) override { return Unexpected(); }
  bool start_object(std::size_t) override {
    if (state_ == State::START) {
      state_ = State::MEMBERS;
      return true;
    }
    return Unexpected();
  }
  bool key(string_t& key) override {
    key_ = key;
    if (key == "frame") {
      if (frame_) return Fail("bad JSON: \"frame\" given twice");
      state_ = State::FRAME_VALUE;
    } else if (key == "down" || key == "up" || key == "move") {
      if (event_) return Fail("more than one of \"down\", \"up\" and \"move\"");
      state_ = State::POINT_VALUE;
    } else if (key == "app") {
      if (event_) return Fail("more than one event on the line");
      state_ = State::APP_VALUE;
    } else {
      return Fail("unknown key \"" + key + "\"");
    }
    return true;
  }
  bool end_object() override {
    state_ = State::END;
    return true;
  }
  bool start_array(std::size_t) override {
    if (state_ != State::POINT_VALUE) return Unexpected();
    state_ = State::POINT;
    coordinates_ = 0;
    return true;
  }
  bool end_array() override {
    if (state_ != State::POINT || coordinates_ != 2) return BadPoint();
    engine::PointerEvent parsed;
    parsed.kind = key_ == "down" ? engine::PointerEvent::Kind::Down
                  : key_ == "up" ? engine::PointerEvent::Kind::Up
                                 : engine::PointerEvent::Kind::Move;
    parsed.position = point_;
    // Made in place: assigning a whole optional here trips GCC 12's false warning of an
    // uninitialised value.
    event_.emplace(parsed);
    state_ = State::MEMBERS;
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
    // A number too large for a double is the parser's error, met inside the point.
    if (state_ == State::POINT) return BadPoint();
    // Its text reads "[json.exception.…] parse error at line 1, column N: what".
    const std::string what = e.what();
    const std::size_t column = what.find("column ");
    return Fail("bad JSON at " + (column != std::string::npos ? what.substr(column) : what));
  }

 private:
  // Where the reader is in the one shape it knows.
  enum class State { START, MEMBERS, FRAME_VALUE, POINT_VALUE, POINT, APP_VALUE, END };

  bool Fail(std::string what) {
    error_ = std::move(what);
    return false;
  }
  bool BadPoint() { return Fail("bad coordinates for \"" + key_ + "\": expected [x, y]"); }

  // A value where the line's shape has none of that kind.
  bool Unexpected() {
    switch (state_) {
      case State::START:
        return Fail("bad JSON: expected '{'");
      case State::FRAME_VALUE:
        return Fail("bad frame: expected a whole number >= 0");
      case State::APP_VALUE:
        return Fail("bad \"app\": expected a quoted name");
      case State::POINT_VALUE:
      case State::POINT:
        return BadPoint();
      case State::MEMBERS:
      case State::END:
        break;
    }
    return Fail("bad JSON: unexpected value");
  }

  bool Coordinate(double value) {
    if (state_ != State::POINT) return Unexpected();
    if (coordinates_ == 2 || std::fabs(value) > std::numeric_limits<float>::max()) {
      return BadPoint();
    }
    (coordinates_ == 0 ? point_.x : point_.y) = static_cast<float>(value);
    ++coordinates_;
    return true;
  }

  State state_ = State::START;
  std::string key_;
  std::string error_;
  std::optional<std::uint64_t> frame_;
  std::optional<Event> event_;
  host::Vec2 point_;
  int coordinates_ = 0;
};

bool IsBlank(std::string_view line) {
  return line.find_first_not_of(" \t") == std::string_view::npos;
}

enum class LineRead { LINE, END, TOO_LONG };

// The next line of `in` without its newline, reading no further than `limit` bytes into it, so
// that a file of one endless line costs no more than the limit. `consumed` counts every byte
// taken from the input.
LineRead ReadLine(std::streambuf& in, std::string& line, std::size_t limit,
                  std::uintmax_t& consumed) {
  using Traits = std::streambuf::traits_type;
  line.clear();
  for (;;) {
    const Traits::int_type c = in.sbumpc();
    if (Traits::eq_int_type(c, Traits::eof())) return line.empty() ? LineRead::END : LineRead::LINE;
    ++consumed;
    if (Traits::to_char_type(c) == '\n') return LineRead::LINE;
    if (line.size() == limit) return LineRead::TOO_LONG;
    line.push_back(Traits::to_char_type(c));
  }
}

}  // namespace

bool ScriptedInput::ParseJsonLines(std::istream& in, ScriptedInput& out, std::string& error) {
  ScriptedInput parsed;
  std::string line;
  std::size_t number = 0;
  std::uintmax_t consumed = 0;
  std::streambuf& buffer = *in.rdbuf();
  for (LineRead read; (read = ReadLine(buffer, line, MAX_LINE_BYTES, consumed)) != LineRead::END;) {
    ++number;
    if (read == LineRead::TOO_LONG) {
      error = "line " + std::to_string(number) + ": longer than " +
              std::to_string(MAX_LINE_BYTES / 1024) + " KiB";
      return false;
    }
    if (consumed > engine::MAX_DATA_FILE_BYTES) {
      error = "line " + std::to_string(number) + ": the input goes on past " +
              std::string(engine::MAX_DATA_FILE_SIZE);
      return false;
    }
    std::string_view text = line;
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    if (IsBlank(text)) continue;
    std::uint64_t frame = 0;
    Event event;
    std::string what;
    if (!LineReader().Read(text, frame, event, what)) {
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

bool ScriptedInput::ReadFile(const std::string& path, ScriptedInput& out, std::string& error) {
  // A directory opens as a stream that reads nothing: it would pass for an empty script.
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) {
    error = "the input file " + path + " is a directory";
    return false;
  }
  if (std::filesystem::is_regular_file(path, ec) &&
      std::filesystem::file_size(path, ec) > engine::MAX_DATA_FILE_BYTES && !ec) {
    error = "the input file " + path + " is larger than " + std::string(engine::MAX_DATA_FILE_SIZE);
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read the input file " + path;
    return false;
  }
  std::string fault;
  if (!ParseJsonLines(in, out, fault)) {
    error = path + ": " + fault;
    return false;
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
