// The one place that asks the browser for its languages. Elsewhere there is no browser, and the
// system's locale speaks for the player.
#include <algorithm>
#include <string>
#include <vector>

#include "Language.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <string_view>

// Writes navigator.languages into `out` as newline-separated UTF-8, cut to `size` bytes with
// its NUL, and returns the bytes the whole list needs; older browsers give only
// navigator.language, and node (which runs the headless game) none at all.
EM_JS(int, mathdrift_browser_languages, (char* out, int size), {
  var list = typeof navigator == "undefined"                     ? []
             : navigator.languages && navigator.languages.length ? navigator.languages
                                                                 : [navigator.language || ""];
  var text = Array.prototype.join.call(list, "\n");
  stringToUTF8(text, out, size);
  return lengthBytesUTF8(text) + 1;
});
#endif

namespace app {

std::vector<std::string> BrowserLanguageTags() {
  std::vector<std::string> tags;
#ifdef __EMSCRIPTEN__
  std::string joined(256, '\0');
  const int needed = mathdrift_browser_languages(joined.data(), static_cast<int>(joined.size()));
  if (needed > static_cast<int>(joined.size())) {
    joined.assign(static_cast<std::size_t>(needed), '\0');
    mathdrift_browser_languages(joined.data(), needed);
  }
  std::string_view lines(joined.c_str());
  while (!lines.empty()) {
    const std::size_t end = std::min(lines.find('\n'), lines.size());
    if (end > 0) tags.emplace_back(lines.substr(0, end));
    lines.remove_prefix(std::min(end + 1, lines.size()));
  }
#endif
  return tags;
}

}  // namespace app
