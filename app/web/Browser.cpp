#include "web/Browser.h"

#include <emscripten.h>

// The folder itself is mounted and read back before main() by the page's module set-up
// (Storage.js), so the store opens on the values of the last visit.
EM_JS(void, SaveBrowserStorageJs, (), {
  if (typeof Module.saveBrowserStorage == = 'function') Module.saveBrowserStorage();
});

EM_JS(void, LeavePageJs, (int exitCode), {
  if (typeof Module.onGameEnd == = 'function') Module.onGameEnd(exitCode);
});

namespace app {

void SaveBrowserStorage() {
  SaveBrowserStorageJs();
}

void LeavePage(int exitCode) {
  LeavePageJs(exitCode);
}

}  // namespace app
