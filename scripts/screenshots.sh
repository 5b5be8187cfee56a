#!/usr/bin/env bash
# Makes the README's pictures with the game itself: the main menu and a round of a game, played
# headless from a fixed seed and a scripted tap, so the same build always draws the same ones.
#
#   scripts/screenshots.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
exe="${1:-build}/app/mathdrift"
out=docs/screenshots
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

"$exe" --headless --lang en --seed 4 --prefs "$work/menu.db" --frames 90 \
  --screenshot "$out/main-menu.png"

# Play, then close the instructions; the round is drawn a second into the game.
cat > "$work/game.jsonl" <<'LINES'
{"frame":60,"down":[270,672]}
{"frame":61,"up":[270,672]}
{"frame":120,"down":[486,864]}
{"frame":121,"up":[486,864]}
LINES
"$exe" --headless --lang en --seed 4 --prefs "$work/game.db" --input "$work/game.jsonl" \
  --frames 260 --screenshot "$out/game.png"
echo "wrote $out/main-menu.png and $out/game.png"
