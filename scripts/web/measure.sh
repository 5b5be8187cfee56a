#!/usr/bin/env bash
# The web version's budgets, measured on a built site (default build-web/site): what each file
# weighs raw and as `make serve-web` sends it (its brotli and gzip copies; the icons as they
# are), then what a first visit transfers and how soon headless Chromium shows the first frame
# on a first visit, a reload and a browser restart (tests/web/browser.js measure).
# MATHDRIFT_WEB_PORT picks the port the site is served on; any free one when it is unset.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
site="${1:-$root/build-web/site}"

printf '%-34s %10s %10s %10s\n' file bytes gzip-9 brotli-11
total=(0 0 0)
for path in "$site"/mathdrift.*.wasm "$site"/mathdrift.*.js "$site"/mathdrift.*.data \
            "$site"/index.html "$site"/page.*.js "$site"/page.*.css "$site"/manifest.json \
            "$site"/sw.js "$site"/icon-*.png; do
  [[ "$path" == *.br || "$path" == *.gz ]] && continue
  raw=$(stat -c%s "$path")
  gz=$raw
  br=$raw
  [ -f "$path.gz" ] && gz=$(stat -c%s "$path.gz")
  [ -f "$path.br" ] && br=$(stat -c%s "$path.br")
  printf '%-34s %10d %10d %10d\n' "$(basename "$path")" "$raw" "$gz" "$br"
  total=($((total[0] + raw)) $((total[1] + gz)) $((total[2] + br)))
done
printf '%-34s %10d %10d %10d\n' total "${total[0]}" "${total[1]}" "${total[2]}"
node "$root/tests/web/browser.js" measure "$site"
