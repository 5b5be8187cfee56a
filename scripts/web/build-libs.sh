#!/usr/bin/env bash
# Builds the libraries the game links, for WebAssembly, from the sources of Debian's own
# packages: SDL2, SDL2_ttf (with FreeType), SDL2_mixer, SDL2_image, Box2D and SQLite. Each is
# built once, static, with only the parts the game uses, and again only when the way it is
# built changes. Usage: build-libs.sh DEPS_DIR (sources, build trees and the prefix go under it).
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
deps="$(mkdir -p "$1" && cd "$1" && pwd)"
src="$deps/src"
work="$deps/build"
prefix="$deps/prefix"
jobs="${JOBS:-$(nproc 2>/dev/null || echo 2)}"
mkdir -p "$src" "$work" "$prefix/lib" "$prefix/include"

# emcc's JavaScript optimiser needs Debian's acorn.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"

# Unpacks a Debian source package once; prints its directory.
unpack() {
  local package="$1"
  local dir
  dir="$(find "$src" -maxdepth 1 -mindepth 1 -type d -name "$package-[0-9]*" | head -n1)"
  if [ -z "$dir" ]; then
    (cd "$src" && apt-get source -qq "$package" >/dev/null 2>&1) || {
      echo "build-libs: apt-get source $package failed (are deb-src entries configured?)" >&2
      exit 1
    }
    dir="$(find "$src" -maxdepth 1 -mindepth 1 -type d -name "$package-[0-9]*" | head -n1)"
  fi
  echo "$dir"
}

# Configures, builds and installs one Debian source package's CMake project into the prefix.
cmake_lib() {
  local name="$1" dir
  dir="$(unpack "$2")"
  shift 2
  echo "web libraries: $name"
  emcmake cmake -S "$dir" -B "$work/$name" -G "Unix Makefiles" \
    -DCMAKE_BUILD_TYPE=MinSizeRel -DBUILD_SHARED_LIBS=OFF \
    -DCMAKE_FIND_ROOT_PATH="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_INSTALL_PREFIX="$prefix" "$@" >"$work/$name.log" 2>&1 ||
    { tail -n 30 "$work/$name.log" >&2; exit 1; }
  { cmake --build "$work/$name" -j "$jobs" && cmake --install "$work/$name"; } \
    >>"$work/$name.log" 2>&1 || { tail -n 30 "$work/$name.log" >&2; exit 1; }
}

# Runs a library's build, "$@", unless the prefix holds its ARCHIVE made by the same recipe:
# the same command, and the same content in the files of ours that it names or FILES lists.
# A changed option or header of ours so rebuilds that library, and only that one.
once() {
  local archive="$1" files=()
  shift
  if [ "$1" = --files ]; then
    while [ "$2" != -- ]; do files+=("$2"); shift; done
    shift 2
  fi
  local recipe
  recipe="$({
    printf '%s\n' "$@"
    for f in "$@" "${files[@]}"; do if [ -f "$f" ]; then cat "$f"; fi; done
  } | sha256sum | cut -c1-16)"
  local made="$prefix/recipes/$archive"
  if [ -f "$prefix/lib/$archive" ] && [ "$(cat "$made" 2>/dev/null)" = "$recipe" ]; then return; fi
  "$@"
  mkdir -p "$prefix/recipes"
  echo "$recipe" >"$made"
}

# SDL2's configure runs some 160 checks one at a time; their results under this emscripten
# are kept in the repository and preloaded.
# shellcheck source=sdl2-options.sh
source "$here/sdl2-options.sh"
once libSDL2.a cmake_lib sdl2 libsdl2 -C "$root/cmake/web/sdl2-checks.cmake" "${SDL2_OPTIONS[@]}"

once libbox2d.a cmake_lib box2d box2d -DBOX2D_BUILD_UNIT_TESTS=OFF \
  -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF

# FreeType for SDL2_ttf, reading the TrueType font only: its modules and options are cut down
# by the headers in cmake/web/freetype, which every FreeType source includes first.
freetype_config="$root/cmake/web/freetype"
once libfreetype.a --files "$freetype_config"/*.h -- cmake_lib freetype freetype \
  -DCMAKE_C_FLAGS="-include $freetype_config/mathdrift-freetype.h -I$freetype_config" \
  -DFT_DISABLE_ZLIB=TRUE -DFT_DISABLE_BZIP2=TRUE -DFT_DISABLE_PNG=TRUE \
  -DFT_DISABLE_HARFBUZZ=TRUE -DFT_DISABLE_BROTLI=TRUE

once libSDL2_ttf.a cmake_lib sdl2_ttf libsdl2-ttf -DSDL2TTF_SAMPLES=OFF \
  -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF

# The game synthesises its sounds and hands the mixer raw samples: no decoders at all.
once libSDL2_mixer.a cmake_lib sdl2_mixer libsdl2-mixer -DSDL2MIXER_SAMPLES=OFF \
  -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_CMD=OFF \
  -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF \
  -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS= -DSDL2MIXER_WAVE=ON

# SDL2_image only writes screenshots: PNG saving, no loaders.
image_off=()
for format in AVIF BMP GIF JPG JXL LBM PCX PNM QOI SVG TGA TIF WEBP XCF XPM XV; do
  image_off+=("-DSDL2IMAGE_$format=OFF")
done
once libSDL2_image.a cmake_lib sdl2_image libsdl2-image -DSDL2IMAGE_SAMPLES=OFF \
  -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_BACKEND_STB=ON \
  -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_PNG_SAVE=ON "${image_off[@]}"

# SQLite: its one-file amalgamation, made by its own makefile with the host compiler, then one
# emcc. Single-threaded, and without what a store of a few tables never uses: extensions,
# JSON, UTF-16, EXPLAIN, ANALYZE, REINDEX, authorisers, tracing, progress callbacks, blob
# streams, serialising, shared caches, the shell's helpers and the API kept only for old
# programs, nor the query planner's shortcuts for tables far larger than a player's, nor the
# hooks SQLite's own test suite drives. Nor the parts of SQL the game's statements never
# write: window functions, date and time functions, WITH, compound SELECTs, views, triggers,
# generated columns, AUTOINCREMENT, auto-vacuum and the schema pragmas. Without triggers the
# foreign keys are not enforced; the history deletes a game's rounds itself rather than leave
# that to a cascade. Virtual tables stay: without them SQLite drops ALTER TABLE as well, which a
# store needs to grow its tables. (ATTACH cannot go: the amalgamation then misses a function,
# and the merge of two tabs' games attaches the other's store.)
# The amalgamation is compiled without configure's answers: without HAVE_USLEEP its waits (a
# busy store, a log index being rebuilt) would round up to whole seconds of the page's thread.
SQLITE_OPTIONS=(
  -DSQLITE_THREADSAFE=0 -DSQLITE_DEFAULT_MEMSTATUS=0 -DSQLITE_DQS=0 -DHAVE_USLEEP=1
  -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_OMIT_JSON
  -DSQLITE_OMIT_UTF16 -DSQLITE_OMIT_EXPLAIN -DSQLITE_OMIT_ANALYZE
  -DSQLITE_OMIT_REINDEX -DSQLITE_OMIT_AUTHORIZATION -DSQLITE_OMIT_TRACE
  -DSQLITE_OMIT_PROGRESS_CALLBACK -DSQLITE_OMIT_INCRBLOB -DSQLITE_OMIT_DESERIALIZE
  -DSQLITE_OMIT_SHARED_CACHE -DSQLITE_OMIT_COMPLETE -DSQLITE_OMIT_GET_TABLE
  -DSQLITE_OMIT_TCL_VARIABLE -DSQLITE_OMIT_INTROSPECTION_PRAGMAS
  -DSQLITE_OMIT_COMPILEOPTION_DIAGS -DSQLITE_OMIT_DECLTYPE -DSQLITE_OMIT_DEPRECATED
  -DSQLITE_OMIT_AUTOMATIC_INDEX -DSQLITE_OMIT_LIKE_OPTIMIZATION -DSQLITE_OMIT_OR_OPTIMIZATION
  -DSQLITE_OMIT_BETWEEN_OPTIMIZATION -DSQLITE_OMIT_XFER_OPT -DSQLITE_OMIT_TRUNCATE_OPTIMIZATION
  -DSQLITE_OMIT_QUICKBALANCE -DSQLITE_UNTESTABLE
  -DSQLITE_OMIT_WINDOWFUNC -DSQLITE_OMIT_DATETIME_FUNCS -DSQLITE_OMIT_CTE
  -DSQLITE_OMIT_COMPOUND_SELECT -DSQLITE_OMIT_VIEW -DSQLITE_OMIT_TRIGGER
  -DSQLITE_OMIT_GENERATED_COLUMNS -DSQLITE_OMIT_AUTOINCREMENT -DSQLITE_OMIT_AUTOVACUUM
  -DSQLITE_OMIT_SCHEMA_PRAGMAS -DSQLITE_OMIT_SCHEMA_VERSION_PRAGMAS
)
build_sqlite() {
  echo "web libraries: sqlite3"
  local dir
  dir="$(unpack sqlite3)"
  rm -rf "$work/sqlite3"
  mkdir -p "$work/sqlite3"
  cd "$work/sqlite3"
  "$dir/configure" --disable-tcl --disable-readline --disable-load-extension --disable-math \
    >configure.log 2>&1
  # Some of the options take statements out of the grammar, so the parser is generated with
  # them as well.
  make -j "$jobs" sqlite3.c OPTS="$*" >make.log 2>&1
  emcc -Os -c sqlite3.c -o sqlite3.o "$@"
  cp sqlite3.h "$prefix/include/"
  rm -f "$prefix/lib/libsqlite3.a"
  emar rcs "$prefix/lib/libsqlite3.a" sqlite3.o
  cd - >/dev/null
}
once libsqlite3.a build_sqlite "${SQLITE_OPTIONS[@]}"
