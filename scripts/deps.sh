#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those missing (idempotent).
set -euo pipefail
# file, and dpkg-dev from build-essential: `cpack -G DEB` reads the libraries the program links with them.
packages=(build-essential cmake g++ googletest libgtest-dev libgmock-dev libbenchmark-dev
          nlohmann-json3-dev libsqlite3-dev libbullet-dev libcli11-dev libtweeny-dev clang-format
          clang-14 libclang-rt-14-dev file
          # A compiler cache: the build uses it when it is installed (README, "Building fast").
          ccache
          # The view: window and GL context, text, its font, PNG pictures, and Mesa's software
          # renderer, which SDL's offscreen driver reaches through EGL with no display at all.
          libsdl2-dev libsdl2-ttf-dev fonts-dejavu-core libpng-dev libgl-dev libegl-dev libegl-mesa0
          libgl1-mesa-dri)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
fi
