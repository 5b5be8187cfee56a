# Puts the site together from a web build: the page, the module, the icons drawn by the game's
# art code, and the service worker with the list of files to keep offline.
# - Every file but the page, the manifest and the service worker is named after a hash of its
#   content (mathdrift.3f2a9c41d07b.wasm), and the page and the manifest name it so, so that a
#   server may let browsers keep it for a year unasked (scripts/web/serve.py, docs/hosting.md).
# - The offline cache is named after a hash of all the files, so every change makes a new one.
# - The icons keep their drawing but not all its colours: a palette of at most 256, taken only
#   where pngquant reaches its quality 90 of 100 (otherwise the drawn icon stays), then packed by
#   zopfli. That halves what they add to a first visit, which takes all five.
# - Every file but the icons, which PNG compresses already, gets a brotli (.br) and a gzip
#   (.gz) copy beside it, for a server to send as they are.
# Usage: make-site.sh GAME_BUILD_DIR SITE_DIR
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
game="$(cd "$1" && pwd)"
site="$(mkdir -p "$2" && cd "$2" && pwd)"

# Made again only when what it is made from has changed, as a second `make web` often finds.
inputs="$({
  echo "$site"
  cat "$0" "$game"/app/mathdrift.wasm "$game"/app/mathdrift.data "$game"/app/mathdrift.js \
    "$game"/mathdrift_icons.js "$game"/mathdrift_icons.wasm
  find "$root/web" -type f -print0 | sort -z | xargs -0 cat
} | sha256sum | cut -c1-64)"
stamp="$game/site-inputs.sha256"
if [ -f "$site/sw.js" ] && [ "$(cat "$stamp" 2>/dev/null)" = "$inputs" ]; then
  echo "web: site in $site is up to date"
  exit 0
fi
rm -f "$stamp"
rm -rf "${site:?}"/*
icons="$(mktemp -d)"
trap 'rm -rf "$icons"' EXIT
node --no-experimental-fetch "$game/mathdrift_icons.js" "$icons"
# pngquant's 99 says the palette would fall below the quality asked for: the icon stays as drawn.
# zopflipng at its default iterations: -m would gain some 50 bytes for twice the time.
printf '%s\0' "$icons"/icon-*.png | xargs -0 -P "${JOBS:-2}" -I{} sh -c '
  status=0
  pngquant --quality=90-100 --speed 1 --strip --force --output "$1" "$1" || status=$?
  if [ "$status" -ne 0 ] && [ "$status" -ne 99 ]; then
    echo "make-site: pngquant failed on $(basename "$1") (exit $status)" >&2
    exit 255
  fi
  zopflipng -y "$1" "$1" >/dev/null' _ {}

page="$(cat "$root/web/index.html")"
manifest="$(cat "$root/web/manifest.json")"
hashed=()
for file in "$game"/app/mathdrift.wasm "$game"/app/mathdrift.data "$game"/app/mathdrift.js \
            "$root"/web/page.js "$root"/web/page.css "$icons"/icon-*.png; do
  plain="$(basename "$file")"
  name="${plain%.*}.$(sha256sum "$file" | cut -c1-12).${plain##*.}"
  if [[ "$page$manifest" != *"\"$plain\""* ]]; then
    echo "make-site: neither web/index.html nor web/manifest.json names $plain" >&2
    exit 1
  fi
  cp "$file" "$site/$name"
  page="${page//\"$plain\"/\"$name\"}"
  manifest="${manifest//\"$plain\"/\"$name\"}"
  hashed+=("$name")
done
printf '%s\n' "$page" >"$site/index.html"
printf '%s\n' "$manifest" >"$site/manifest.json"

files=(index.html manifest.json "${hashed[@]}")
hash="$(cd "$site" && cat "${files[@]}" | sha256sum | cut -c1-12)"
# The page is kept as "./", the address it is opened by, whatever name the server gives it.
list="[\"./\""
for f in "${files[@]:1}"; do list+=", \"$f\""; done
list+="]"
sed -e "s|@CACHE_NAME@|mathdrift-$hash|" -e "s|@FILES@|$list|" "$root/web/sw.js" >"$site/sw.js"

# Compressed at the highest settings, once per build; -n keeps the gzip copies free of names and
# times, so that the same files give the same bytes.
find "$site" -maxdepth 1 -type f ! -name '*.png' -print0 | xargs -0 -P "${JOBS:-2}" -I{} \
  sh -c 'brotli -q 11 -f -o "$1.br" "$1" && gzip -9 -n -k -f "$1"' _ {}
echo "$inputs" >"$stamp"
echo "web: site in $site (offline cache mathdrift-$hash)"
