#!/usr/bin/env bash
# Builds the browser version of the game into the static folder
# build-web/site (page, script, WebAssembly module, data package) and serves
# it on this machine.
#   bash scripts/web.sh            build, then serve at http://127.0.0.1:8080/
#   bash scripts/web.sh --build    build only
# PORT chooses another port. Installs the web toolchain (Debian's emscripten)
# when it is missing; the data folder comes from the desktop build's
# generator (build/data).
set -euo pipefail
cd "$(dirname "$0")/.."

build_only=0
[ "${1:-}" = "--build" ] && build_only=1

bash scripts/install-missing.sh emscripten node-acorn python3
# Emscripten's optimiser finds its parser (Debian's node-acorn) only here
# when the node on PATH is not Debian's.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

jobs=$(nproc 2>/dev/null || echo 2)
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi

# The data folder, painted by the desktop build's generator.
if [ ! -f build/CMakeCache.txt ]; then
  cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" >/dev/null
fi
cmake --build build -j "$jobs" --target zorbel_data

emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release "${launcher[@]}" >/dev/null
cmake --build build-web -j "$jobs" --target zorbel

site=build-web/site
rm -rf "$site"
mkdir -p "$site"
# Every art scale goes into the one package: the game picks its scale from
# the canvas size, which can change while it runs.
log=build-web/file_packager.log
if ! python3 /usr/share/emscripten/tools/file_packager.py "$site/data.data" \
    --preload build/data@/data --exclude '*/.zorbel-data-stamp' \
    --js-output="$site/data.js" >"$log" 2>&1; then
  cat "$log"
  exit 1
fi
cp build-web/zorbel.js build-web/zorbel.wasm "$site/"
cp host/web/page/index.html host/web/page/boot.js "$site/"
cp build/data/common/NembLogo.png "$site/icon.png"
echo "web build: $site ($(du -sh "$site" | cut -f1))"

[ "$build_only" = 1 ] && exit 0
port=${PORT:-8080}
echo "serving at http://127.0.0.1:$port/  (Ctrl+C stops)"
exec python3 -m http.server --bind 127.0.0.1 --directory "$site" "$port"
