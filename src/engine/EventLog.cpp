#include "engine/EventLog.h"

#include <cerrno>
#include <system_error>

namespace engine {

bool EventLog::OpenFile(const std::string& path) {
  file_.open(path, std::ios::out | std::ios::trunc);
  fileError_.clear();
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
