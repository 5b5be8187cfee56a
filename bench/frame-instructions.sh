#!/usr/bin/env bash
# What a frame of the game costs in instructions, which unlike time does not depend on what
# else the machine runs: the renderer benchmark's screens (the engine's frame and the drawing,
# on the virtual clock, so that every run draws the same frames), under callgrind, counting
# the instructions of the timed frames alone.
#
#   bench/frame-instructions.sh [BUILD_DIR] [BENCHMARK_FILTER]
#     (defaults: build 'GameMainMenu/damage:1/.*paced:0|GameScreen/.*paced:0')
#
# Needs valgrind; takes a minute or two.
set -euo pipefail

build=${1:-build}
filter=${2:-'GameMainMenu/damage:1/.*paced:0|GameScreen/.*paced:0'}
# Long enough, slowed down as callgrind runs it, for a few dozen frames.
seconds=${FRAME_INSTRUCTIONS_SECONDS:-3}
bench="$build/bench/bench_RendererBench"
[ -x "$bench" ] || { echo "frame-instructions: no $bench; build first (make build)" >&2; exit 1; }
command -v valgrind >/dev/null || { echo "frame-instructions: valgrind is missing" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

names=$("$bench" --benchmark_list_tests --benchmark_filter="$filter")
for name in $names; do
  # Anchored, so that one benchmark's name does not pick out others that begin with it.
  valgrind --tool=callgrind --callgrind-out-file="$work/cg" --toggle-collect='*TimedFrame*' \
    "$bench" --benchmark_filter="^${name}\$" --benchmark_min_time="$seconds" >/dev/null 2>&1
  # Instructions over the calls of the timed frame. Callgrind names a function in full once
  # and by its number after that.
  awk -v name="$name" '
    function id(line) { match(line, /\([0-9]+\)/); return substr(line, RSTART, RLENGTH) }
    /^c?fn=/ { if (index($0, "TimedFrame") > 0) timed = id($0) }
    /^fn=/ { inside = id($0) == timed }
    /^cfn=/ { callee = id($0) == timed }
    /^calls=/ { if (callee && !inside) { split($0, c, "[= ]"); calls += c[2] } }
    /^summary:/ { total = $2 }
    END { printf "%-45s %12.0f instructions a frame (%d frames)\n", name, total / calls, calls }
  ' "$work/cg"
done
