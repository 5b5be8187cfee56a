#!/usr/bin/env bash
# The WebAssembly build under node plays the same games as the native build: for a few seeds
# the bot's event streams must be the same to the byte, the daily challenge of one date among
# them, which deals the same rounds everywhere.
# Usage: node-events.sh NATIVE_EXE WEB_APP_DIR OUT_DIR
set -euo pipefail
native="$1"
web_dir="$(cd "$2" && pwd)"
out="$(mkdir -p "$3" && cd "$3" && pwd)"

status=0
for run in 3 7 11 5:daily; do
  seed="${run%%:*}"
  # English on both sides: the shell's locale and the browser's languages may differ.
  flags=(--headless --bot 0.8 --games 2 --seed "$seed" --prefs :memory: --lang en)
  if [ "$run" != "$seed" ]; then flags+=(--mode daily --date 2026-12-25); fi
  "$native" "${flags[@]}" --events "$out/native-$seed.jsonl" 2>/dev/null
  # The module finds its packed files beside it; its events go to the console.
  (cd "$web_dir" && node --no-experimental-fetch mathdrift.js "${flags[@]}" --events /dev/stdout) \
    >"$out/web-$seed.jsonl" 2>"$out/web-$seed.err"
  lines=$(wc -l <"$out/native-$seed.jsonl")
  if [ "$lines" -lt 100 ]; then
    echo "seed $seed: the native run wrote only $lines events"
    status=1
  elif cmp -s "$out/native-$seed.jsonl" "$out/web-$seed.jsonl"; then
    echo "seed $seed: $lines events, the same"
  else
    echo "seed $seed: the web build's events differ from the native build's:"
    cmp "$out/native-$seed.jsonl" "$out/web-$seed.jsonl" || true
    diff "$out/native-$seed.jsonl" "$out/web-$seed.jsonl" | head -n 6 || true
    status=1
  fi
done
exit $status
