#!/usr/bin/env bash
# `make web`: the game for a browser, from Debian packages alone, into OUT_DIR (default
# build-web/): the packages and source entries, the libraries, the game, then the site in
# OUT_DIR/site. A second run rebuilds only what changed.
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
out="$(mkdir -p "${1:-$root/build-web}" && cd "${1:-$root/build-web}" && pwd)"
jobs="${JOBS:-$(nproc 2>/dev/null || echo 2)}"
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"

"$here/install-deps.sh"
"$here/build-libs.sh" "$out/deps"

prefix="$out/deps/prefix"
echo "web: configuring the game"
emcmake cmake -S "$root" -B "$out/game" -G "Unix Makefiles" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
  -DCMAKE_FIND_ROOT_PATH="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
  -DMATHDRIFT_WERROR="${WERROR:-OFF}" ${WEB_CMAKE_FLAGS:-} >"$out/configure.log" 2>&1 ||
  { tail -n 30 "$out/configure.log" >&2; exit 1; }
echo "web: building the game"
cmake --build "$out/game" -j "$jobs" -- --no-print-directory

JOBS="$jobs" "$here/make-site.sh" "$out/game" "$out/site"
