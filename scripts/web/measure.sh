#!/usr/bin/env bash
# The web version's two budgets, measured on a built site (default build-web/site): what a
# first visit transfers, raw and compressed as a server would send it, and how soon after
# navigation headless Chromium shows the first frame.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
site="${1:-$root/build-web/site}"

printf '%-16s %10s %10s %10s\n' file bytes gzip-9 brotli-11
total=(0 0 0)
for f in mathdrift.wasm mathdrift.js mathdrift.data index.html page.js page.css; do
  raw=$(stat -c%s "$site/$f")
  gz=$(gzip -9 -c "$site/$f" | wc -c)
  br=$(brotli -q 11 -c "$site/$f" | wc -c)
  printf '%-16s %10d %10d %10d\n' "$f" "$raw" "$gz" "$br"
  total=($((total[0] + raw)) $((total[1] + gz)) $((total[2] + br)))
done
printf '%-16s %10d %10d %10d\n' total "${total[0]}" "${total[1]}" "${total[2]}"
node "$root/tests/web/browser.js" measure "$site"
