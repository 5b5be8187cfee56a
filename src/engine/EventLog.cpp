#include "engine/EventLog.h"

namespace engine {

bool EventLog::OpenFile(const std::string& path) {
  file_.open(path, std::ios::out | std::ios::trunc);
  return file_.is_open();
}

void EventLog::Emit(std::string_view type, const host::EventFields& fields) {
  if (!IsListening()) return;
  std::string line = "{\"frame\":" + std::to_string(frame_) + ",\"type\":";
  host::EventFields::AppendQuoted(line, type);
  if (!fields.Json().empty()) {
    line += ',';
    line += fields.Json();
  }
  line += '}';
  if (file_.is_open()) file_ << line << '\n';
  if (capture_) lines_.push_back(std::move(line));
}

void EventLog::Flush() {
  if (file_.is_open()) file_.flush();
}

}  // namespace engine
