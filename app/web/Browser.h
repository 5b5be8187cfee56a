#pragma once
// What the game asks of the page it runs in, when it runs in a browser.

namespace app {

/// Copies the files under the browser-kept folder to the browser's storage, soon and in the
/// background. Saves asked for while one is under way are folded into one more after it.
void SaveBrowserStorage();

/// Tells the page that the first frame is on the screen, so it can take its loading sign away.
void ShowedFirstFrame();

/// Tells the page that the game has ended with `exitCode`; the page decides what follows.
void LeavePage(int exitCode);

}  // namespace app
