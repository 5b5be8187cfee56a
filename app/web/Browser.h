#pragma once
// What the game asks of the page it runs in, when it runs in a browser.
#include <string>

#include "host/Preferences.h"

namespace app {

/// Other tabs of the game on this origin keep stores of their own and save them over the same
/// files. While this lives, each save of `prefs`, kept at `storePath`, first raises its best
/// score to what the saved file holds, so that the larger always survives. `prefs` must
/// outlive it; one at a time.
class BestAcrossTabs {
 public:
  BestAcrossTabs(host::Preferences& prefs, const std::string& storePath);
  ~BestAcrossTabs();
  BestAcrossTabs(const BestAcrossTabs&) = delete;
  BestAcrossTabs& operator=(const BestAcrossTabs&) = delete;
};

/// Copies the files under the browser-kept folder to the browser's storage, soon and in the
/// background. Saves asked for while one is under way are folded into one more after it.
void SaveBrowserStorage();

/// Tells the page that the first frame is on the screen, so it can take its loading sign away.
void ShowedFirstFrame();

/// Tells the page that the game has ended with `exitCode`; the page decides what follows.
void LeavePage(int exitCode);

}  // namespace app
