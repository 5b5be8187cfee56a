#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace host {

struct EventField;

/// The fields of one event, in the order they were added: plain values the event sink
/// writes out (as JSON members, `"level":2,"text":"5+7"`, in the engine's log).
class EventFields {
 public:
  /// A list of records, each with fields of its own: the shapes of a round.
  using Records = std::vector<EventFields>;
  /// A float is written as the shortest text that reads back as that float, a double as the
  /// shortest that reads back as that double; either is null when it is not a finite number.
  using Value = std::variant<std::int64_t, bool, double, float, std::string, Records>;

  EventFields& Add(std::string_view key, std::int64_t value);
  EventFields& Add(std::string_view key, int value);
  EventFields& Add(std::string_view key, bool value);
  EventFields& Add(std::string_view key, double value);
  EventFields& Add(std::string_view key, float value);
  EventFields& Add(std::string_view key, std::string_view value);
  EventFields& Add(std::string_view key, const char* value);
  EventFields& Add(std::string_view key, Records records);

  /// The fields, oldest first.
  const std::vector<EventField>& Fields() const { return fields_; }

 private:
  EventFields& Put(std::string_view key, Value value);

  std::vector<EventField> fields_;
};

/// One member of an event.
struct EventField {
  std::string key;
  EventFields::Value value;
};

// Defined once EventField is complete: a record holds fields that hold records, and some
// standard libraries instantiate a vector's members as soon as a body inside the class needs them.
inline EventFields& EventFields::Put(std::string_view key, Value value) {
  fields_.push_back(EventField{std::string(key), std::move(value)});
  return *this;
}
inline EventFields& EventFields::Add(std::string_view key, std::int64_t value) {
  return Put(key, value);
}
inline EventFields& EventFields::Add(std::string_view key, int value) {
  return Put(key, static_cast<std::int64_t>(value));
}
inline EventFields& EventFields::Add(std::string_view key, bool value) {
  return Put(key, value);
}
inline EventFields& EventFields::Add(std::string_view key, double value) {
  return Put(key, value);
}
inline EventFields& EventFields::Add(std::string_view key, float value) {
  return Put(key, value);
}
inline EventFields& EventFields::Add(std::string_view key, std::string_view value) {
  return Put(key, std::string(value));
}
inline EventFields& EventFields::Add(std::string_view key, const char* value) {
  return Add(key, std::string_view(value));
}
inline EventFields& EventFields::Add(std::string_view key, Records records) {
  return Put(key, std::move(records));
}

/// What happens in a run, for replays, tests and soak runs. The host stamps every event
/// with the frame number.
class EventSink {
 public:
  virtual ~EventSink() = default;
  /// Records one event of `type` with its fields. Cheap when no one listens.
  virtual void Emit(std::string_view type, const EventFields& fields) = 0;
};

}  // namespace host
