#include "web/Browser.h"

#include <emscripten.h>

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

}  // namespace app
