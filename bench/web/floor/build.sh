#!/usr/bin/env bash
# Builds the floor page (floor.c) into build-web/floor/, beside copies of the
# web build's data packages (bash scripts/web.sh --build first).
set -euo pipefail
cd "$(dirname "$0")/../../.."
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
out=build-web/floor
site=build-web/site
mkdir -p "$out"
emcc bench/web/floor/floor.c -O3 -sUSE_GLFW=3 -lopenal -lidbfs.js -sFORCE_FILESYSTEM=1 \
  -sEXPORTED_RUNTIME_METHODS=FS -o "$out/floor.js"
cp bench/web/floor/index.html "$out/"
for f in "$site"/data-common.* "$site"/data-[124].*; do
  ln -f "$f" "$out/" 2>/dev/null || cp "$f" "$out/"
done
