#pragma once
// What the game asks of the page it runs in, when it runs in a browser.
#include <string>

#include "engine/SqliteHistory.h"
#include "host/Preferences.h"

namespace app {

/// Other tabs of the game on this origin keep stores of their own and save them over the same
/// files. While this lives, each save of `prefs` and `history`, kept at `storePath`, first
/// raises its best score to what the saved file holds and takes the saved games it lacks, so
/// that the larger best and every game either tab finished survive. The other preferences are
/// the last tab's. `prefs` and `history` must outlive it; one at a time.
class StoreAcrossTabs {
 public:
  StoreAcrossTabs(host::Preferences& prefs, engine::SqliteHistory& history,
                  const std::string& storePath);
  ~StoreAcrossTabs();
  StoreAcrossTabs(const StoreAcrossTabs&) = delete;
  StoreAcrossTabs& operator=(const StoreAcrossTabs&) = delete;
};

/// Copies the files under the browser-kept folder to the browser's storage, soon and in the
/// background. Saves asked for while one is under way are folded into one more after it.
void SaveBrowserStorage();

/// Tells the page that the first frame is on the screen, so it can take its loading sign away.
void ShowedFirstFrame();

/// Tells the page that the game has ended with `exitCode`; the page decides what follows.
void LeavePage(int exitCode);

}  // namespace app
