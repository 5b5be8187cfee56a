#pragma once
#include <string>

#include "host/Host.h"

namespace game {

/// Sets the frame rate and measures the safe area every layout rests on: what the main menu
/// does when it is created, for whichever scene a run starts on.
void PrepareScreen(host::Host& host);

/// Starts a run on any scene: lays the run out as the main menu would when created, then
/// shows `first` from the next frame on. The scene holding it brings the persistent players
/// along, as the main menu does.
class StartScene final : public host::SceneBehaviour {
 public:
  explicit StartScene(std::string first) : first(std::move(first)) {}

  void onCreate() override { PrepareScreen(GetHost()); }
  void onBegin() override { GetHost().GetScenes().LoadScene(first); }

 private:
  std::string first;
};

}  // namespace game
