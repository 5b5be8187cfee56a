#!/usr/bin/env bash
# Installs the Debian packages that building and testing the web version need, and the source
# entries that `apt-get source` fetches the libraries through. Installed packages are skipped.
set -euo pipefail

PACKAGES=(
  emscripten dpkg-dev tcl    # the toolchain; unpacking sources; SQLite's amalgamation
  cmake make python3 brotli  # building, serving, measuring the transfer size
  gettext                    # the catalogues of the texts, compiled at build time
  nlohmann-json3-dev         # header-only: the JSON of events and input, used as it is
  chromium fonts-dejavu-core # the browser tests; the label font packed into the game
  python3-fonttools          # cutting that font down to the scripts the texts use
  pngquant zopfli            # the page's icons, to a palette and packed tighter
)

SOURCES_FILE=/etc/apt/sources.list.d/mathdrift-deb-src.sources

as_root() {
  if [ "$(id -u)" -eq 0 ]; then
    "$@"
  elif command -v sudo >/dev/null 2>&1; then
    sudo "$@"
  else
    echo "web install-deps: needs root or sudo for: $*" >&2
    exit 1
  fi
}

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

# The libraries are built from the sources of the very packages the desktop build links, so
# apt needs deb-src entries for the suites it already installs from.
need_update=0
if ! grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/ && ! grep -qs '^deb-src ' /etc/apt/sources.list; then
  echo "Adding Debian source entries: $SOURCES_FILE"
  as_root tee "$SOURCES_FILE" >/dev/null <<'SOURCES'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SOURCES
  need_update=1
fi
if [ ! -d /var/lib/apt/lists ] || ! ls /var/lib/apt/lists/*_source_Sources* >/dev/null 2>&1; then
  need_update=1
fi

if [ ${#missing[@]} -gt 0 ] || [ $need_update -eq 1 ]; then
  as_root apt-get update -qq
fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
