#!/usr/bin/env bash
# What the game costs in a real window beside TuxMath and GCompris, measured in the same run:
# CPU as a share of one core, the X server's CPU over the same seconds, and resident memory, at
# the idle main menu and during a game the bot plays, on a 1366x768 and a 1080x1920 display.
# Each figure is the median of RUNS runs; each run takes the programs in another order, so that
# none is always first after a quiet spell. A last bot game at each size plays a whole minute
# with --stats for its frame intervals. Runs on Xvfb (no GPU: our own software drawing, GCompris
# pinned to its software renderer) on display numbers found free.
#
#   bench/window-cpu.sh [BUILD_DIR] [SECONDS] [RUNS]        (defaults: build, 20, 3)
#
# Needs xvfb (Debian: xvfb). TuxMath (tuxmath) and GCompris (gcompris-qt, whose icons need Qt's
# SVG plugin, libqt5svg5) are measured when installed, unless WINDOW_CPU_OTHERS=0.
set -euo pipefail

build=${1:-build}
seconds=${2:-20}
runs=${3:-3}
exe="$build/app/mathdrift"
[ -x "$exe" ] || { echo "window-cpu: no $exe; build first (make build)" >&2; exit 1; }
command -v Xvfb >/dev/null || { echo "window-cpu: Xvfb is missing (apt-get install xvfb)" >&2; exit 1; }
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

others=()
if [ "${WINDOW_CPU_OTHERS:-1}" != 0 ]; then
  [ -x /usr/games/tuxmath ] && others+=(tuxmath)
  if [ -x /usr/games/gcompris-qt ]; then
    # Without the plugin GCompris draws no icons and costs less than it would for a player.
    if ls /usr/lib/*/qt5/plugins/imageformats/libqsvg.so >/dev/null 2>&1; then
      others+=(gcompris)
    else
      echo "window-cpu: GCompris left out: Qt's SVG plugin is missing (apt-get install libqt5svg5)" >&2
    fi
  fi
fi
subjects=(menu game "${others[@]}")

work=$(mktemp -d)
xvfb=
cleanup() {
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
ticks=$(getconf CLK_TCK)

# The lowest display number from 90 on that no X server holds.
free_display() {
  local n
  for n in $(seq 90 999); do
    [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] || { echo "$n"; return; }
  done
  echo "window-cpu: no free display number" >&2
  exit 1
}

cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

# CPU of PID and of the X server over SECONDS after WARMUP, and PID's resident memory, into
# $work/SIZE.SUBJECT as "cpu xcpu rss_mib".
measure() {
  local pid=$1 warmup=$2 out=$3
  sleep "$warmup"
  local a x0 t0 b x1 t1 rss
  a=$(cpu_ticks "$pid" 2>/dev/null) || { echo "window-cpu: $out: it did not start" >&2; return 0; }
  x0=$(cpu_ticks "$xvfb"); t0=$(date +%s.%N)
  sleep "$seconds"
  b=$(cpu_ticks "$pid" 2>/dev/null) || { echo "window-cpu: $out: it ended early" >&2; return 0; }
  x1=$(cpu_ticks "$xvfb"); t1=$(date +%s.%N)
  rss=$(awk '/VmRSS/ { print $2 }' "/proc/$pid/status")
  awk -v a="$a" -v b="$b" -v x0="$x0" -v x1="$x1" -v hz="$ticks" -v t0="$t0" -v t1="$t1" \
      -v rss="$rss" 'BEGIN { d = t1 - t0; printf "%.2f %.2f %.1f\n",
        100 * (b - a) / hz / d, 100 * (x1 - x0) / hz / d, rss / 1024 }' >> "$out"
}

# Ends PID as a window manager would, and for good if it does not listen (TuxMath does not).
stop() {
  local pid=$1 i
  kill "$pid" 2>/dev/null || true
  for i in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -9 "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}

run_subject() {
  local subject=$1 out=$2 pid
  case $subject in
    menu) "$exe" --prefs "$work/prefs.sqlite3" >/dev/null 2>&1 & pid=$!; measure "$pid" 3 "$out" ;;
    # The bot passes the menus in a few seconds; from then on it is in the game for a minute.
    game) "$exe" --prefs "$work/prefs.sqlite3" --bot 0.8 --games 1 >/dev/null 2>&1 &
          pid=$!; measure "$pid" 8 "$out" ;;
    tuxmath) /usr/games/tuxmath --windowed >/dev/null 2>&1 & pid=$!; measure "$pid" 6 "$out" ;;
    gcompris) /usr/games/gcompris-qt --software-renderer --window --mute >/dev/null 2>&1 &
              pid=$!; measure "$pid" 6 "$out" ;;
  esac
  stop "$pid"
}

label() {
  case $1 in
    menu) echo "Mathdrift main menu, idle" ;;
    game) echo "Mathdrift game (bot)" ;;
    tuxmath) echo "TuxMath main menu, idle" ;;
    gcompris) echo "GCompris main menu, idle" ;;
  esac
}

# Median of column COLUMN of FILE, and the lowest and highest.
median() {
  [ -s "$1" ] || { printf "%-16s" "n/a"; return; }
  awk -v c="$2" '{ print $c }' "$1" | sort -n | awk '{ v[NR] = $1 } END {
    m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
    printf "%5.1f (%.1f-%.1f)", m, v[1], v[NR] }'
}

echo "Each figure: median of $runs runs of ${seconds} s on Xvfb, $(nproc) cores ($(uname -m)), load $(cut -d' ' -f1-3 /proc/loadavg)."
for screen in 1366x768 1080x1920; do
  display=$(free_display)
  Xvfb ":$display" -screen 0 "${screen}x24" -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  export DISPLAY=":$display"
  sleep 1
  for run in $(seq "$runs"); do
    count=${#subjects[@]}
    for i in $(seq 0 $((count - 1))); do
      subject=${subjects[$(((i + run - 1) % count))]}
      run_subject "$subject" "$work/$screen.$subject"
    done
  done
  echo
  echo "Display $screen:"
  printf "  %-28s %-20s %-20s %s\n" "" "% of a core" "X server, % of a core" "MiB resident"
  for subject in "${subjects[@]}"; do
    f="$work/$screen.$subject"
    printf "  %-28s %-20s %-20s %s\n" "$(label "$subject")" "$(median "$f" 1)" "$(median "$f" 2)" \
      "$(median "$f" 3)"
  done
  # One whole game, for how evenly its frames came.
  "$exe" --prefs "$work/prefs.sqlite3" --bot 0.8 --games 1 --stats 2>"$work/stats" >/dev/null || true
  echo "  A whole bot game with --stats:"
  grep -E 'frame intervals|frames over 20 ms began|pixels a frame|peak memory' "$work/stats" | sed 's/^mathdrift: /    /'
  kill "$xvfb" 2>/dev/null || true
  wait "$xvfb" 2>/dev/null || true
  xvfb=
done
