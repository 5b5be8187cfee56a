#!/usr/bin/env bash
# Installs the Debian packages that building, playing and testing Mathdrift need.
# Packages that are already installed are skipped, so a second run costs nothing.
set -euo pipefail

PACKAGES=(
  cmake make g++ pkg-config
  # The second compiler (`make test CXX=clang++`), and its sanitizers' run-time libraries.
  clang libclang-rt-14-dev
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libsdl2-image-dev
  libbox2d-dev libsqlite3-dev libfontconfig-dev nlohmann-json3-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  fonts-dejavu-core clang-format gettext
  # Packaging and its tests: validators, the .deb's dependency scan, SVG rendering, an X
  # server for the window's icon, and fonts the font choice is tried against.
  desktop-file-utils appstream dpkg-dev file librsvg2-bin xvfb xauth
  fonts-dejavu-extra fonts-freefont-ttf
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  SUDO=()
elif command -v sudo >/dev/null 2>&1; then
  SUDO=(sudo)
else
  echo "install-deps: these packages are missing and there is no root or sudo to install them: ${missing[*]}" >&2
  exit 1
fi
"${SUDO[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${SUDO[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
