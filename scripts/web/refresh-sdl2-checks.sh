#!/usr/bin/env bash
# Runs SDL2's configure checks in full under the installed emscripten and writes their results
# to cmake/web/sdl2-checks.cmake, which build-libs.sh preloads. Needed only when emscripten,
# SDL2 or SDL2's options change; takes some minutes. Usage: refresh-sdl2-checks.sh [WORK_DIR]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
work="$(mkdir -p "${1:-$root/build-web/sdl2-checks}" && cd "${1:-$root/build-web/sdl2-checks}" && pwd)"
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
# shellcheck source=sdl2-options.sh
source "$here/sdl2-options.sh"

cd "$work"
[ -n "$(find . -maxdepth 1 -type d -name 'libsdl2-[0-9]*')" ] || apt-get source -qq libsdl2 >/dev/null
src="$(find . -maxdepth 1 -type d -name 'libsdl2-[0-9]*' | head -n1)"
rm -rf configure
emcmake cmake -S "$src" -B configure -DCMAKE_BUILD_TYPE=MinSizeRel "${SDL2_OPTIONS[@]}" >configure.log
{
  echo "# Results of SDL2's configure checks under emscripten $(emcc -dumpversion), loaded with cmake -C so that its"
  echo "# one-by-one checks are skipped. Made by scripts/web/refresh-sdl2-checks.sh."
  grep -E '^(HAVE_[A-Za-z0-9_]*|STDC_HEADERS|LIBC_IS_GLIBC):INTERNAL=' configure/CMakeCache.txt |
    sed -E 's/^([^:]+):INTERNAL=(.*)$/set(\1 "\2" CACHE INTERNAL "")/'
} >"$root/cmake/web/sdl2-checks.cmake"
echo "wrote $root/cmake/web/sdl2-checks.cmake"
