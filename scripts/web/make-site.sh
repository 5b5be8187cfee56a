#!/usr/bin/env bash
# Puts the site together from a web build: the page, the module, the icons drawn by the game's
# art code, and the service worker with the list of files to keep offline. The offline cache
# is named after a hash of those files, so every change to them makes a new one.
# Usage: make-site.sh GAME_BUILD_DIR SITE_DIR
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
game="$(cd "$1" && pwd)"
site="$(mkdir -p "$2" && cd "$2" && pwd)"

rm -rf "${site:?}"/*
cp "$root"/web/index.html "$root"/web/page.js "$root"/web/page.css "$root"/web/manifest.json "$site/"
cp "$game"/app/mathdrift.js "$game"/app/mathdrift.wasm "$game"/app/mathdrift.data "$site/"
node --no-experimental-fetch "$game/mathdrift_icons.js" "$site"

files=(index.html page.js page.css manifest.json mathdrift.js mathdrift.wasm mathdrift.data)
for icon in "$site"/icon-*.png; do files+=("$(basename "$icon")"); done
hash="$(cd "$site" && cat "${files[@]}" | sha256sum | cut -c1-12)"
list="[\"./\""
for f in "${files[@]}"; do list+=", \"$f\""; done
list+="]"
sed -e "s|@CACHE_NAME@|mathdrift-$hash|" -e "s|@FILES@|$list|" "$root/web/sw.js" >"$site/sw.js"
echo "web: site in $site (offline cache mathdrift-$hash)"
