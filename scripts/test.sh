#!/usr/bin/env bash
# Builds the game and its tests twice (plain, and with AddressSanitizer and
# UndefinedBehaviorSanitizer; a warning in product code fails either build)
# and runs every test of both builds (but for the longest runs of the
# real program in the sanitizer build), side by side, each under a private
# virtual display (in the sanitizer build any leak fails the test that made
# it); meanwhile it builds the web version, which it then plays in headless
# Chromium (tests/web/). The plain build also runs each benchmark once at a
# tiny size (its timings are not checked).
#
# The tests run in a sealed environment of this run, whatever the caller's:
#   TMPDIR           a new folder only its owner can enter; the tests keep
#                    their files there and must leave it empty;
#   HOME             a new, empty home (nothing is written to the caller's);
#   XDG_RUNTIME_DIR  a new runtime folder (mode 0700) inside that home, so
#                    that sound and browser libraries, which make their
#                    sockets and folders there, never fall back to TMPDIR;
#   LC_ALL           C.UTF-8, and LANGUAGE removed: the game, and the browser,
#                    speak English unless a test asks for another language;
#   XDG_*_HOME, DISPLAY, WAYLAND_DISPLAY and the sound-server variables of
#   the caller are removed.
# The tests that run the game as another user reach it through descriptors,
# so the checkout may sit in a folder that only its owner can enter.
#
# Every test has a time limit: the default below, longer ones set by the
# tests that start the real program. A failing step is named in the summary
# at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
ZORBEL_WERROR=ON bash scripts/setup.sh

jobs=$(nproc 2>/dev/null || echo 2)
# The sanitizer build keeps its assertions (Debug) and its product code is
# optimised a little (-O1, as the sanitizers' own documentation advises; the
# tests' own code is never optimised, tests/CMakeLists.txt): at -O0 its
# in-process game tests took half as long again. Its debugging information
# is the line tables (-g1), all a sanitizer's report needs to name the file,
# line and inlined function of every frame; the full information made the
# build a fifth longer (188 against 225 s on two cores, built alone).
cmake -S . -B build-asan -DZORBEL_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug -DZORBEL_WERROR=ON \
  "-DCMAKE_CXX_FLAGS_DEBUG=-g1 -O1" "-DCMAKE_C_FLAGS_DEBUG=-g1 -O1" >/dev/null
cmake --build build-asan -j "$jobs"

failed=()
echo "== web toolchain and the browser tests' npm packages"
bash scripts/install-missing.sh emscripten node-acorn chromium
command -v node >/dev/null && command -v npm >/dev/null || bash scripts/install-missing.sh nodejs npm
(cd tests/web && npm ci --no-audit --no-fund --loglevel=error) || failed+=("npm packages of the browser tests")

timeout_s=120
seal_dir=$(mktemp -d "${TMPDIR:-/tmp}/zorbel-test-XXXXXX")
trap 'chmod -R u+rwx "$seal_dir" 2>/dev/null; rm -rf "$seal_dir"' EXIT
run_tmp="$seal_dir/tmp"
run_home="$seal_dir/home"
mkdir -m 0700 "$run_tmp" "$run_home" "$run_home/runtime"

# Runs a command in the sealed environment.
sealed() {
  env -u DISPLAY -u WAYLAND_DISPLAY -u PULSE_SERVER -u PULSE_RUNTIME_PATH -u PULSE_COOKIE \
    -u XDG_DATA_HOME -u XDG_CONFIG_HOME -u XDG_CACHE_HOME -u XDG_STATE_HOME -u DBUS_SESSION_BUS_ADDRESS \
    -u LANGUAGE LC_ALL=C.UTF-8 \
    TMPDIR="$run_tmp" HOME="$run_home" XDG_RUNTIME_DIR="$run_home/runtime" \
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "$@"
}

# The two builds' tests run side by side, each under a display of its own
# (the tests that read the program's window from outside start an X server
# for each test, so no other window can cover theirs), while the web version
# builds. Each writes its own log, shown when all are done.
logs="$seal_dir/logs"
mkdir "$logs"
start=$(date +%s)
# The sanitizer build leaves out the longest runs of the real program
# (installing and packaging it, two whole games won by keys, a game undone by
# clicks and keys, a daily lost over twelve rows, the help page in three
# languages over six starts, letter keys under the French and German keyboard
# layouts with the settings kept over a restart: 48 s there, whose key
# translation and saving the in-process tests and the kept-game runs cover),
# the check of every screen in every language at every window shape (about
# 90 s of a core there), and the checks of the generated art that decode and
# compare whole sheets (the generator's run-twice check, every sheet at every
# scale, every piece of clothing: about 160 s there; the sanitizer build's own
# data folder is made by its generator all the same): the plain build runs
# them, and the code they reach runs under the sanitizers in the other
# real-program tests, the in-process tests and the sanitizer build's own data
# generation.
skip_in_asan='^(zorbel_game_host_e2e$|Installed\.|PlayEndToEnd\.|DailyEndToEnd\.LostDaily|LanguageEndToEnd\.|Shapes/LanguagesAtShapes\.|Generator\.RepeatsItsOutput|AssetTable/SheetSizes\.|Layers/Wardrobe\.)'
for dir in build build-asan; do
  skip=()
  [ "$dir" = build-asan ] && skip=(-E "$skip_in_asan")
  sealed bash scripts/with-xvfb.sh ctest --test-dir "$dir" --output-on-failure -j "$jobs" \
    --timeout "$timeout_s" "${skip[@]}" >"$logs/$dir" 2>&1 &
  eval "pid_${dir//-/_}=\$!"
done
web_built=0
if [[ " ${failed[*]} " == *" npm packages "* ]]; then
  echo "skipped: the browser tests' npm packages are missing" >"$logs/web-build"
elif bash scripts/web.sh --build >"$logs/web-build" 2>&1; then
  web_built=1
else
  failed+=("web build")
fi
# The browser tests start once the plain build's tests are done (the
# sanitizer build's may still run): beside the long
# real-program runs they slowed them enough that a twelve-row daily played by
# keys missed its time limit. Two test files run at a time, longest first
# (tests/web/run.mjs).
wait "$pid_build" || failed+=("tests in build")
echo "plain build's tests and the web build: $(( $(date +%s) - start )) s"
web_start=$(date +%s)
if [ "$web_built" = 1 ]; then
  (cd tests/web && sealed node run.mjs) >"$logs/browser" 2>&1 &
  pid_browser=$!
fi
wait "$pid_build_asan" || failed+=("tests in build-asan")
echo "sanitizer build's tests: $(( $(date +%s) - start )) s"
for dir in build build-asan; do
  echo "== tests in $dir"
  cat "$logs/$dir"
done
echo "== web build"
cat "$logs/web-build"
echo "== browser tests"
if [ "$web_built" = 1 ]; then
  wait "$pid_browser" || failed+=("browser tests")
  cat "$logs/browser"
  echo "browser tests: $(( $(date +%s) - web_start )) s"
fi

left=$(find "$run_tmp" -mindepth 1 -maxdepth 1)
if [ -n "$left" ]; then
  echo "== the tests left these files in their temporary folder ($run_tmp):"
  echo "$left"
  failed+=("files left in the temporary folder")
fi
echo "== summary"
if [ ${#failed[@]} -gt 0 ]; then
  printf 'FAILED: %s\n' "${failed[@]}"
  exit 1
fi
echo "every step passed"
