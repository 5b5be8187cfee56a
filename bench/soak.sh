#!/usr/bin/env bash
# The soak: the bot plays a short run and a long one headless, and what is still live at the end
# and the peak memory are set side by side. Anything that grows with the games played is a
# leak; the two runs should agree within a few percent.
#
#   bench/soak.sh [BUILD_DIR] [SHORT_GAMES] [LONG_GAMES]     (defaults: build 100 1000)
#
# Exits 1 when a live count differs or the peak memory grew by more than 5 %.
set -euo pipefail

build=${1:-build}
short=${2:-100}
long=${3:-1000}
exe="$build/app/mathdrift"
[ -x "$exe" ] || { echo "soak: no $exe; build first (make build)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

run() {
  local games=$1
  local started ended
  started=$(date +%s.%N)
  "$exe" --headless --bot 0.7 --games "$games" --seed 1 --prefs "$work/prefs-$games.sqlite3" \
    2> "$work/report-$games.txt"
  ended=$(date +%s.%N)
  awk -v a="$started" -v b="$ended" -v g="$games" \
    'BEGIN { printf "%5d games in %6.1f s:\n", g, b - a }'
  sed 's/^mathdrift: /    /' "$work/report-$games.txt"
}

echo "mathdrift --headless --bot 0.7 --games N --seed 1"
run "$short"
run "$long"

live() { grep -o 'live at the end: .*' "$work/report-$1.txt"; }
peak() { grep -o 'peak memory [0-9.]*' "$work/report-$1.txt" | awk '{print $3}'; }
status=0
if [ "$(live "$short")" != "$(live "$long")" ]; then
  echo "soak: the live counts differ after $short and $long games" >&2
  status=1
fi
growth=$(awk -v a="$(peak "$short")" -v b="$(peak "$long")" 'BEGIN { printf "%.1f", 100 * (b - a) / a }')
echo "peak memory after $long games is $growth % above the one after $short"
if awk -v g="$growth" 'BEGIN { exit !(g > 5) }'; then
  echo "soak: the peak memory grew by more than 5 %" >&2
  status=1
fi
exit $status
