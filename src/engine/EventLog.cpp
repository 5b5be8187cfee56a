#include "engine/EventLog.h"

#include <cerrno>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <system_error>
#include <type_traits>

#include "host/NumberText.h"

namespace engine {

namespace {

// Text that is not UTF-8 (a file name in a log line) is written with U+FFFD in place of the bad
// bytes rather than stopping the run.
std::string Dump(const nlohmann::json& value) {
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void AppendMembers(std::string& out, const host::EventFields& fields);

void AppendValue(std::string& out, const host::EventFields::Value& value) {
  std::visit(
      [&out](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, float>) {
          // The text the preference store keeps, so a float reads the same in the store and
          // in the events.
          out += std::isfinite(v) ? host::ShortestText(v) : "null";
        } else if constexpr (std::is_same_v<T, host::EventFields::Records>) {
          out += '[';
          for (const host::EventFields& record : v) {
            if (&record != &v.front()) out += ',';
            out += '{';
            AppendMembers(out, record);
            out += '}';
          }
          out += ']';
        } else {
          out += Dump(v);
        }
      },
      value);
}

void AppendMembers(std::string& out, const host::EventFields& fields) {
  for (const host::EventField& field : fields.Fields()) {
    if (&field != &fields.Fields().front()) out += ',';
    out += Dump(field.key);
    out += ':';
    AppendValue(out, field.value);
  }
}

// The line for an event of `type` in `frame`, without its newline.
std::string Line(std::uint64_t frame, std::string_view type, const host::EventFields& fields) {
  std::string line = "{\"frame\":" + Dump(frame) + ",\"type\":" + Dump(type);
  if (!fields.Fields().empty()) {
    line += ',';
    AppendMembers(line, fields);
  }
  line += '}';
  return line;
}

}  // namespace

void AddNumberText(host::EventFields& fields, std::string_view key, std::string_view text) {
  const nlohmann::json number = nlohmann::json::parse(text, nullptr, false);
  // An integer has no negative zero: "-0" is a float's text, which the parser reads as 0.
  if (text == "-0") {
    fields.Add(key, -0.0f);
  } else if (number.is_number_integer()) {
    fields.Add(key, number.get<std::int64_t>());
  } else if (number.is_number()) {
    fields.Add(key, static_cast<float>(number.get<double>()));
  } else {
    fields.Add(key, std::numeric_limits<float>::quiet_NaN());
  }
}

bool EventLog::OpenFile(const std::string& path) {
  file_.open(path, std::ios::out | std::ios::trunc);
  fileError_.clear();
  return file_.is_open();
}

void EventLog::Emit(std::string_view type, const host::EventFields& fields) {
  if (!IsListening()) return;
  std::string line = Line(frame_, type, fields);
  if (file_.is_open() && fileError_.empty()) {
    errno = 0;
    file_ << line << '\n';
    CheckFile();
  }
  if (capture_) lines_.push_back(std::move(line));
}

void EventLog::CheckFile() {
  if (!file_.fail() || !fileError_.empty()) return;
  const int error = errno;
  fileError_ = error != 0 ? std::error_code(error, std::generic_category()).message()
                          : std::string("the write failed");
}

bool EventLog::Flush() {
  if (file_.is_open() && fileError_.empty()) {
    errno = 0;
    file_.flush();
    CheckFile();
  }
  return fileError_.empty();
}

bool EventLog::Close() {
  if (!file_.is_open()) return fileError_.empty();
  Flush();
  if (fileError_.empty()) {
    errno = 0;
    file_.close();
    CheckFile();
  } else {
    file_.close();
  }
  return fileError_.empty();
}

}  // namespace engine
