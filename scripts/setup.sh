#!/usr/bin/env bash
# Installs what is missing on a Debian machine, then configures and builds
# the game into build/ (which also writes the data folder build/data).
# ZORBEL_WERROR=ON makes warnings in product code errors (the test command
# sets it).
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(build-essential cmake pkg-config git
  libglfw3-dev libgl-dev libgl1-mesa-dri libopenal-dev libstb-dev libcairo2-dev libpng-dev
  libgtest-dev libgmock-dev libbenchmark-dev libgc-dev
  xvfb xauth x11-utils x11-apps x11-xkb-utils xdotool imagemagick sox libsox-fmt-base libx11-dev
  dpkg-dev lintian desktop-file-utils appstream man-db bsdextrautils gettext)
bash scripts/install-missing.sh "${packages[@]}"

jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZORBEL_WERROR="${ZORBEL_WERROR:-OFF}" >/dev/null
cmake --build build -j "$jobs"
