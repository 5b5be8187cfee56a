#pragma once
// A bare engine on the headless backend, with small scenes made up by each test.
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "backends/headless/HeadlessBackend.h"
#include "engine/Engine.h"

namespace enginetest {

/// A script that writes what happens to it into a shared record, and runs optional actions.
class Recorder : public host::SceneBehaviour {
 public:
  Recorder(std::vector<std::string>& record, std::string name)
      : record_(record), name_(std::move(name)) {}

  void onCreate() override { Note("onCreate"); }
  void onBegin() override { Note("onBegin"); }
  void onFrame() override {
    Note("onFrame");
    if (frameAction) frameAction(*this);
  }
  void onPhysicsStep() override { Note("onPhysicsStep"); }
  void onDrawGui() override { Note("onDrawGui"); }
  void onContact(host::GameObject& other) override { Note("onContact:" + other.Name()); }
  void onPress() override { Note("onPress"); }

  void Note(const std::string& what) { record_.push_back(name_ + "." + what); }

  std::function<void(Recorder&)> frameAction;

 private:
  std::vector<std::string>& record_;
  std::string name_;
};

class Rig {
 public:
  explicit Rig(engine::EngineConfig config = {}, engine::EngineServices services = {}) {
    std::string error;
    backends::HeadlessBackend::Options options;
    options.fontPath = MATHDRIFT_FONT;
    backend = backends::HeadlessBackend::Create(options, error);
    if (!backend) throw std::runtime_error(error);
    engine = std::make_unique<engine::Engine>(*backend, config, std::move(services));
    engine->GetEvents().SetCapture(true);
  }

  host::Host& Host() { return *engine; }

  void Frames(int n) { engine->RunFrames(static_cast<std::uint64_t>(n)); }

  void Pointer(engine::PointerEvent::Kind kind, host::Vec2 p) {
    backend->Input().Add(engine->FramesRun(), {kind, p});
  }

  std::unique_ptr<backends::HeadlessBackend> backend;
  std::unique_ptr<engine::Engine> engine;
};

/// Counts the entries of `record` equal to `what`.
inline int Count(const std::vector<std::string>& record, const std::string& what) {
  int n = 0;
  for (const auto& r : record) n += r == what ? 1 : 0;
  return n;
}

/// The index of the first entry equal to `what`, or -1.
inline int IndexOf(const std::vector<std::string>& record, const std::string& what) {
  for (std::size_t i = 0; i < record.size(); ++i) {
    if (record[i] == what) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace enginetest
