#!/usr/bin/env bash
# The long monkey run: random presses, drags, multiple taps, taps during loads, points off the
# canvas and the platform's events on every screen, headless, with every round's rules, the
# banners and the scene loads checked after each frame. Every DRAWN-th seed is also drawn by the
# software renderer, as a window would be (far slower).
#
#   bench/monkey.sh [BUILD_DIR] [SEEDS] [FRAMES_PER_SEED] [DRAWN]   (defaults: build 100 20000 0)
#
# Exits 1 when the monkey found a fault; the report names the seed and frame of each.
set -euo pipefail

build=${1:-build}
seeds=${2:-100}
frames=${3:-20000}
drawn=${4:-0}
monkey="$build/tests/soak/mathdrift_monkey"
[ -x "$monkey" ] || { echo "monkey: no $monkey; build first (make build)" >&2; exit 1; }
exec "$monkey" 1 "$seeds" "$frames" "$drawn"
