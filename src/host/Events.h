#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace host {

/// The fields of one event as JSON members, built in order: `"level":2,"text":"5+7"`.
class EventFields {
 public:
  EventFields& Add(std::string_view key, std::int64_t value) {
    Key(key);
    json_ += std::to_string(value);
    return *this;
  }
  EventFields& Add(std::string_view key, int value) {
    return Add(key, static_cast<std::int64_t>(value));
  }
  EventFields& Add(std::string_view key, bool value) {
    Key(key);
    json_ += value ? "true" : "false";
    return *this;
  }
  EventFields& Add(std::string_view key, double value) {
    Key(key);
    json_ += std::to_string(value);
    return *this;
  }
  EventFields& Add(std::string_view key, std::string_view value) {
    Key(key);
    Quote(value);
    return *this;
  }
  EventFields& Add(std::string_view key, const char* value) {
    return Add(key, std::string_view(value));
  }
  /// Adds a member whose value is already JSON (an array or object built by the caller).
  EventFields& AddJson(std::string_view key, std::string_view json) {
    Key(key);
    json_ += json;
    return *this;
  }

  const std::string& Json() const { return json_; }

  /// Appends `text` as a JSON string literal.
  static void AppendQuoted(std::string& out, std::string_view text) {
    out += '"';
    for (char c : text) {
      switch (c) {
        case '"':
          out += "\\\"";
          break;
        case '\\':
          out += "\\\\";
          break;
        case '\n':
          out += "\\n";
          break;
        case '\r':
          out += "\\r";
          break;
        case '\t':
          out += "\\t";
          break;
        default:
          if (static_cast<unsigned char>(c) < 0x20) {
            static const char* hex = "0123456789abcdef";
            out += "\\u00";
            out += hex[(c >> 4) & 0xF];
            out += hex[c & 0xF];
          } else {
            out += c;
          }
      }
    }
    out += '"';
  }

 private:
  void Key(std::string_view key) {
    if (!json_.empty()) json_ += ',';
    Quote(key);
    json_ += ':';
  }
  void Quote(std::string_view text) { AppendQuoted(json_, text); }

  std::string json_;
};

/// What happens in a run, for replays, tests and soak runs. The host stamps every event
/// with the frame number.
class EventSink {
 public:
  virtual ~EventSink() = default;
  /// Records one event of `type` with its fields. Cheap when no one listens.
  virtual void Emit(std::string_view type, const EventFields& fields) = 0;
};

}  // namespace host
