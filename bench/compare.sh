#!/usr/bin/env bash
# This build of Mathdrift beside another build of it, and beside TuxMath and GCompris where they
# are installed: the time from launch to the first picture in a window, the headless start,
# peak memory headless and in a window, the installed size, and CPU and memory at the idle menu
# and in a game (bench/window-cpu.sh). Everything runs on an Xvfb display of its own.
#
#   bench/compare.sh [BUILD_DIR] [OTHER_BUILD_DIR] [RUNS]      (defaults: build, none, 10)
#
# OTHER_BUILD_DIR is any earlier build of the game (for instance a worktree of an older commit
# built with `make build BUILD_DIR=...`). Needs xvfb; hyperfine (Debian: hyperfine) is used for
# the headless start when it is installed. The first-picture timer is bench/FirstFrame.cpp.
set -euo pipefail

build=${1:-build}
other=${2:-}
runs=${3:-10}
timer="$build/bench/first-frame"
for b in "$build" $other; do
  [ -x "$b/app/mathdrift" ] || { echo "compare: no $b/app/mathdrift; build first" >&2; exit 1; }
done
[ -x "$timer" ] || { echo "compare: no $timer (it needs the X11 headers)" >&2; exit 1; }
command -v Xvfb >/dev/null || { echo "compare: Xvfb is missing (apt-get install xvfb)" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "compare: GNU time is missing (apt-get install time)" >&2; exit 1; }

display=":$((90 + RANDOM % 400))"
Xvfb "$display" -screen 0 1366x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
work=$(mktemp -d)
trap 'kill $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
export DISPLAY=$display
# No sound card is needed; the dummy driver keeps the mixer's work in the figures.
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
sleep 1

# Median, lowest and highest of the numbers on stdin.
spread() {
  sort -n | awk '{ v[NR] = $1 } END {
    if (NR == 0) { print "n/a"; exit }
    m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
    printf "%7.1f ms median (%.1f to %.1f, %d runs)", m, v[1], v[NR], NR }'
}

# Launch to first picture of COMMAND..., RUNS times.
first_picture() {
  local label=$1; shift
  local i
  for i in $(seq "$runs"); do
    "$timer" "$@" 2>/dev/null | awk '/^first frame/ { print $3 }' || true
  done | spread | awk -v l="$label" '{ printf "  %-38s %s\n", l, $0 }'
}

# Launch to exit of COMMAND (one string, split at spaces), RUNS x 3 times.
launch_to_exit() {
  local label=$1 command=$2
  local line
  if command -v hyperfine >/dev/null; then
    hyperfine -N -w 3 -r "$((runs * 3))" --export-json "$work/h.json" "$command" >/dev/null 2>&1
    line=$(awk -F'[:,]' '/"mean"/ { m = $2 } /"min"/ { lo = $2 } /"max"/ { hi = $2 }
             END { printf "%7.1f ms mean (%.1f to %.1f, hyperfine)", m * 1000, lo * 1000, hi * 1000 }' \
             "$work/h.json")
  else
    local i t0 t1
    line=$(for i in $(seq "$((runs * 3))"); do
      t0=$(date +%s%N)
      $command >/dev/null 2>&1 || true
      t1=$(date +%s%N)
      awk -v n=$((t1 - t0)) 'BEGIN { print n / 1e6 }'
    done | spread)
  fi
  printf "  %-38s %s\n" "$label" "$line"
}

# Peak resident memory of a command, as the kernel counts it (GNU time).
peak_memory() {
  local label=$1; shift
  /usr/bin/time -f '%M' -o "$work/rss" "$@" >/dev/null 2>&1 || true
  printf "  %-52s %7.1f MiB\n" "$label" "$(tail -1 "$work/rss" | awk '{ print $1 / 1024 }')"
}

# Size of the Debian package a build makes, and what it takes once installed.
package_size() {
  local label=$1 dir=$2
  local out="$work/deb-$RANDOM"
  mkdir -p "$out"
  if [ -f "$dir/CPackConfig.cmake" ] &&
     cpack -G DEB -B "$out" --config "$dir/CPackConfig.cmake" >/dev/null 2>&1; then
    local deb
    deb=$(ls "$out"/*.deb | head -1)
    printf "  %-38s %7.1f MiB package, %.1f MiB installed\n" "$label" \
      "$(stat -c %s "$deb" | awk '{ print $1 / 1048576 }')" \
      "$(dpkg-deb -f "$deb" Installed-Size | awk '{ print $1 / 1024 }')"
  else
    printf "  %-38s no package (cpack -G DEB failed)\n" "$label"
  fi
}

installed_size() {
  local label=$1; shift
  local kib
  kib=$(dpkg-query -W -f='${Installed-Size}\n' "$@" 2>/dev/null | awk '{ s += $1 } END { print s }')
  printf "  %-38s %7.1f MiB installed (%s)\n" "$label" "$(awk -v k="$kib" 'BEGIN { print k / 1024 }')" "$*"
}

name() { echo "Mathdrift ($1)"; }

echo "On $(nproc) cores ($(uname -m)), Xvfb 1366x768, SDL_AUDIODRIVER=$SDL_AUDIODRIVER."
echo
echo "Launch to the first picture in a window (bench/FirstFrame.cpp):"
for b in "$build" $other; do
  first_picture "$(name "$b")" "$b/app/mathdrift" --prefs "$work/w.sqlite3"
done
[ -x /usr/games/tuxmath ] && first_picture "TuxMath" /usr/games/tuxmath --windowed
[ -x /usr/games/gcompris-qt ] && first_picture "GCompris" /usr/games/gcompris-qt
echo
echo "Headless, launch to exit of one frame (mathdrift --headless --frames 1):"
for b in "$build" $other; do
  launch_to_exit "$(name "$b")" "$b/app/mathdrift --headless --frames 1 --prefs $work/h.sqlite3"
done
# What the process and its shared libraries cost before the game does anything.
launch_to_exit "for scale: mathdrift --help" "$build/app/mathdrift --help"
echo
echo "Peak memory (GNU time's maximum resident set): a headless game of the bot's, and the window"
echo "at the main menu for 600 frames:"
for b in "$build" $other; do
  peak_memory "$(name "$b"), headless game" "$b/app/mathdrift" --headless --bot 0.8 --games 1 \
    --prefs "$work/m.sqlite3"
  peak_memory "$(name "$b"), window" "$b/app/mathdrift" --frames 600 --prefs "$work/m.sqlite3"
done
echo
echo "Installed size:"
for b in "$build" $other; do package_size "$(name "$b")" "$b"; done
dpkg-query -W tuxmath >/dev/null 2>&1 && installed_size "TuxMath" tuxmath tuxmath-data
dpkg-query -W gcompris-qt >/dev/null 2>&1 && installed_size "GCompris" gcompris-qt gcompris-qt-data
echo
echo "CPU and memory in a window (bench/window-cpu.sh):"
kill $xvfb 2>/dev/null || true
"$(dirname "$0")/window-cpu.sh" "$build" 10
for b in $other; do WINDOW_CPU_OTHERS=0 "$(dirname "$0")/window-cpu.sh" "$b" 10; done
