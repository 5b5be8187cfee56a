#!/usr/bin/env bash
# What the game costs in a real window, side by side with TuxMath when it is installed: CPU as a
# share of one core and resident memory, at the idle main menu and during a game the bot plays.
# Runs on its own Xvfb display (no GPU: Mesa's software GL or our own software drawing).
#
#   bench/window-cpu.sh [BUILD_DIR] [SECONDS]
#
# Needs xvfb (Debian: xvfb). TuxMath (Debian: tuxmath) and GCompris (gcompris-qt) are measured
# when they are installed, unless WINDOW_CPU_OTHERS=0.
set -euo pipefail

build=${1:-build}
seconds=${2:-10}
exe="$build/app/mathdrift"
[ -x "$exe" ] || { echo "window-cpu: no $exe; build first (make build)" >&2; exit 1; }
command -v Xvfb >/dev/null || { echo "window-cpu: Xvfb is missing (apt-get install xvfb)" >&2; exit 1; }

display=":$((90 + RANDOM % 400))"
Xvfb "$display" -screen 0 1366x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
prefs=$(mktemp -d)
trap 'kill $xvfb 2>/dev/null; rm -rf "$prefs"' EXIT
export DISPLAY=$display
sleep 1

ticks=$(getconf CLK_TCK)

# CPU share of one core and resident memory of PID over SECONDS, after WARMUP seconds.
measure() {
  local pid=$1 warmup=$2 label=$3 command=$4
  sleep "$warmup"
  read -r -a a < "/proc/$pid/stat"
  local t0; t0=$(date +%s.%N)
  sleep "$seconds"
  read -r -a b < "/proc/$pid/stat"
  local t1; t1=$(date +%s.%N)
  local rss threads
  rss=$(awk '/VmRSS/ {print $2}' "/proc/$pid/status")
  threads=$(awk '/Threads/ {print $2}' "/proc/$pid/status")
  # Fields 14 and 15 (utime, stime) are at index 13 and 14.
  local cpu=$(( (b[13] + b[14]) - (a[13] + a[14]) ))
  awk -v c="$cpu" -v hz="$ticks" -v t0="$t0" -v t1="$t1" -v rss="$rss" -v th="$threads" \
      -v label="$label" -v cmd="$command" \
      'BEGIN { printf "%-34s %6.1f %% of a core  %6.1f MiB  %3d threads   (%s)\n",
               label, 100 * c / hz / (t1 - t0), rss / 1024, th, cmd }'
}

# Ends PID as a window manager would, and for good if it does not listen (TuxMath does not).
stop() {
  local pid=$1 i
  kill "$pid" 2>/dev/null || true
  for i in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -9 "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}

run_game() {
  local label=$1 warmup=$2; shift 2
  "$exe" --prefs "$prefs/prefs.sqlite3" "$@" >/dev/null 2>&1 &
  local pid=$!
  measure "$pid" "$warmup" "$label" "mathdrift $*"
  stop "$pid"
}

echo "Each figure: ${seconds} s on Xvfb 1366x768, $(nproc) cores ($(uname -m))."
run_game "Mathdrift main menu, idle" 3
run_game "Mathdrift main menu, GPU renderer" 3 --renderer gpu
# The bot passes the menus in a few seconds; from then on it is in the game for a minute.
run_game "Mathdrift game (bot)" 8 --bot 0.8 --games 1
[ "${WINDOW_CPU_OTHERS:-1}" = 0 ] && exit 0
if [ -x /usr/games/tuxmath ]; then
  /usr/games/tuxmath --windowed >/dev/null 2>&1 &
  tux=$!
  measure "$tux" 6 "TuxMath main menu, idle" "tuxmath --windowed"
  stop "$tux"
fi
if [ -x /usr/games/gcompris-qt ]; then
  /usr/games/gcompris-qt >/dev/null 2>&1 &
  gcompris=$!
  measure "$gcompris" 6 "GCompris main menu, idle" "gcompris-qt"
  stop "$gcompris"
fi
