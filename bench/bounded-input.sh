#!/usr/bin/env bash
# The peak memory of a run handed input without end or of gigabytes: an endless --input, and a
# catalogue and an ad identifier file each far past the bound on what the game reads. Every run
# must refuse or skip the file and stay small.
#
#   bench/bounded-input.sh [BUILD_DIR] [LIMIT_MIB]     (defaults: build 100)
#
# Prints each run's exit code, its first message and its peak memory (GNU time's maximum
# resident set size); exits 1 when one of them exceeds LIMIT_MIB.
set -euo pipefail

build=${1:-build}
limit=${2:-100}
exe="$build/app/mathdrift"
data="$build/share/mathdrift"
[ -x "$exe" ] || { echo "bounded-input: no $exe; build first (make build)" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "bounded-input: needs GNU time (apt install time)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A data folder like the build's, but with a German catalogue of 3 GiB that takes no disk.
cp -r "$data" "$work/data"
huge="$work/data/locale/de/LC_MESSAGES/mathdrift.mo"
truncate -s 3G "$huge"
truncate -s 3G "$work/ads.ini"

status=0
run() {
  local what=$1
  shift
  local rc=0
  /usr/bin/time -f '%M' -o "$work/peak" "$@" 2> "$work/err" || rc=$?
  local peak_kib message
  peak_kib=$(tail -n 1 "$work/peak")
  message=$(grep -m 1 '^mathdrift: ' "$work/err" || true)
  awk -v w="$what" -v k="$peak_kib" -v rc="$rc" -v m="$message" \
    'BEGIN { printf "%-28s exit %d, peak %6.1f MiB  %s\n", w, rc, k / 1024, m }'
  if [ "$peak_kib" -gt $((limit * 1024)) ]; then
    echo "bounded-input: $what took more than $limit MiB" >&2
    status=1
  fi
}

common=(--headless --frames 30 --prefs :memory:)
run "--input /dev/zero" "$exe" "${common[@]}" --input /dev/zero
run "a 3 GiB catalogue" env MATHDRIFT_DATA_DIR="$work/data" "$exe" "${common[@]}" --lang de
run "a 3 GiB ad identifier file" "$exe" "${common[@]}" --ads-config "$work/ads.ini"
exit $status
