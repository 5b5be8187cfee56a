#!/usr/bin/env bash
# One benchmark timed in two or more builds taking turns, so that a machine whose speed drifts
# from minute to minute drifts for all of them alike: each round runs each binary once, pinned
# to one core, and the end gives each one's lowest, median and highest real time.
#
#   bench/turns.sh FILTER ROUNDS BENCH_BINARY...
#     e.g. bench/turns.sh 'GameMainMenu/damage:1/w:972/h:1728/paced:1' 6 \
#            old/bench/bench_RendererBench build/bench/bench_RendererBench
#
# FILTER must pick out one benchmark. BENCH_CORE picks the core (default 9, or 0 on a machine
# with fewer cores).
set -euo pipefail

if [ $# -lt 3 ]; then
  echo "usage: bench/turns.sh FILTER ROUNDS BENCH_BINARY..." >&2
  exit 2
fi
filter=$1
rounds=$2
shift 2
case $rounds in '' | *[!0-9]* | 0)
  echo "turns: ROUNDS must be a positive whole number, not '$rounds'" >&2
  exit 2
  ;;
esac
for bench in "$@"; do
  [ -x "$bench" ] || { echo "turns: $bench is not an executable benchmark" >&2; exit 1; }
done
core=${BENCH_CORE:-$([ "$(nproc)" -gt 9 ] && echo 9 || echo 0)}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for ((round = 1; round <= rounds; round++)); do
  i=0
  for bench in "$@"; do
    line=$(taskset -c "$core" "$bench" --benchmark_filter="$filter" --benchmark_min_time=0.3 \
      2>/dev/null | grep '^BM_' || true)
    if [ -z "$line" ] || [ "$(printf '%s\n' "$line" | wc -l)" -ne 1 ]; then
      echo "turns: '$filter' picks out $(printf '%s' "$line" | grep -c '^BM_' || true) benchmarks of $bench, not one" >&2
      exit 1
    fi
    # Real time and its unit.
    printf '%s\n' "$line" | awk '{print $2, $3}' >>"$work/$i"
    i=$((i + 1))
  done
done

i=0
for bench in "$@"; do
  sort -n "$work/$i" | awk -v name="$bench" '
    { t[NR] = $1; unit = $2 }
    END { printf "%s: lowest %s, median %s, highest %s %s\n", name, t[1], t[int((NR + 1) / 2)], t[NR], unit }'
  i=$((i + 1))
done
