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
cmake --build build -j "$jobs" --target zorbel_data zorbel_icons

emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release "${launcher[@]}" >/dev/null
cmake --build build-web -j "$jobs" --target zorbel

site=build-web/site
rm -rf "$site"
mkdir -p "$site"
# One data package for what every canvas needs and three per art scale (what
# the first frame draws, what the loader reads behind the loading screen,
# what a screen reads when it first draws it): the page downloads the scale
# its canvas needs and another only when the canvas grows or shrinks into it
# (host/web/page/boot.js, scripts/web-packages.py).
staging=build-web/packages
python3 scripts/web-packages.py build/data "$staging"
log=build-web/file_packager.log
package() {  # NAME, then file_packager's --preload arguments
  local name=$1
  shift
  if ! python3 /usr/share/emscripten/tools/file_packager.py "$site/data-$name.data" \
      --preload "$@" --js-output="$site/data-$name.js" >"$log" 2>&1; then
    cat "$log"
    exit 1
  fi
}
for name in common 1 2 4 loading-1 loading-2 loading-4 later-1 later-2 later-4; do
  package "$name" "$staging/$name@/data"
done
# One package per language (about 18 KB each): the page fetches the one it
# starts in, and the others once the game runs.
for language in $(grep -v '^#' po/LINGUAS); do
  package "locale-$language" "build/locale/$language@/locale/$language"
done
cp build-web/zorbel.js build-web/zorbel.wasm "$site/"
cp host/web/page/index.html host/web/page/boot.js host/web/page/manifest.webmanifest "$site/"
# The page's own few texts in every language, from the same translation
# files as the game's.
python3 scripts/web-messages.py po "$site/messages.js"
cp build/data/common/NembLogo.png "$site/icon.png"
cp build/icons/hicolor/192x192/apps/zorbel.png "$site/icon-192.png"
cp build/icons/hicolor/512x512/apps/zorbel.png "$site/icon-512.png"
# The service worker names its cache after the site's contents, so that a
# new build replaces what an earlier one left in a player's browser.
version=$(cd "$site" && cat $(ls | sort) | sha256sum | cut -c1-16)
sed "s/@VERSION@/$version/" host/web/page/sw.js >"$site/sw.js"
echo "web build: $site ($(du -sh "$site" | cut -f1))"

[ "$build_only" = 1 ] && exit 0
port=${PORT:-8080}
echo "serving at http://127.0.0.1:$port/  (Ctrl+C stops)"
exec python3 -m http.server --bind 127.0.0.1 --directory "$site" "$port"
