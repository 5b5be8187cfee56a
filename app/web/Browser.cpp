#include "web/Browser.h"

#include <emscripten.h>

#include <optional>

#include "core/PreferenceKeys.h"
#include "engine/SqlitePreferences.h"

namespace {

// Where the page puts the saved copy of the store for a merge: outside the folder it saves.
constexpr const char* SAVED_COPY = "/tmp/mathdrift-saved-prefs.sqlite3";

host::Preferences* tabStore = nullptr;

}  // namespace

// The page calls this with the saved copy of the store at SAVED_COPY, before it saves.
extern "C" EMSCRIPTEN_KEEPALIVE void mathdrift_merge_saved_best() {
  if (tabStore == nullptr) return;
  const std::optional<int> saved =
      engine::SqlitePreferences::ReadInt(SAVED_COPY, core::PreferenceKeys::MAX_SCORE);
  // A score of 0 or less was never a best; the store's raise keeps to that.
  if (saved) tabStore->RaiseInt(core::PreferenceKeys::MAX_SCORE, *saved, 0);
}

// The folder itself is mounted and read back before main() by the module's set-up
// (Storage.js), so the store opens on the values of the last visit. The page answers the
// other calls if it wants to (web/page.js).
// clang-format off
EM_JS(void, SaveBrowserStorageJs, (), {
  if (typeof Module.saveBrowserStorage === 'function') Module.saveBrowserStorage();
});

EM_JS(void, ShowedFirstFrameJs, (), {
  if (typeof Module.onFirstFrame === 'function') Module.onFirstFrame();
});

EM_JS(void, LeavePageJs, (int exitCode), {
  if (typeof Module.onGameEnd === 'function') Module.onGameEnd(exitCode);
});

EM_JS(void, MergeBeforeSavingJs, (const char* storePath, const char* copyPath), {
  Module.mergeBeforeSaving = { store: UTF8ToString(storePath), copy: UTF8ToString(copyPath) };
});

EM_JS(void, SaveWithoutMergingJs, (), { delete Module.mergeBeforeSaving; });
// clang-format on

namespace app {

void SaveBrowserStorage() {
  SaveBrowserStorageJs();
}

void ShowedFirstFrame() {
  ShowedFirstFrameJs();
}

void LeavePage(int exitCode) {
  LeavePageJs(exitCode);
}

BestAcrossTabs::BestAcrossTabs(host::Preferences& prefs, const std::string& storePath) {
  tabStore = &prefs;
  MergeBeforeSavingJs(storePath.c_str(), SAVED_COPY);
}

BestAcrossTabs::~BestAcrossTabs() {
  // Saves still under way when a run ends go on, without a store to merge into.
  tabStore = nullptr;
  SaveWithoutMergingJs();
}

}  // namespace app
