#!/usr/bin/env bash
# Builds the game and its tests twice (plain, and with AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs every test of both builds under a
# private virtual display (in the sanitizer build any leak fails the test
# that made it); then builds the web version and plays it in headless
# Chromium (tests/web/). The plain build also runs each benchmark once at a
# tiny size (its timings are not checked).
#
# Every test has a time limit: the default below, longer ones set by the
# tests that start the real program. The tests keep their files in a
# temporary folder of this run, which must be empty when they are done.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build-asan -DZORBEL_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build build-asan -j "$jobs"

timeout_s=120
run_tmp=$(mktemp -d "${TMPDIR:-/tmp}/zorbel-run-XXXXXX")
trap 'rm -rf "$run_tmp"' EXIT
export TMPDIR="$run_tmp"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
status=0
for dir in build build-asan; do
  echo "== tests in $dir"
  bash scripts/with-xvfb.sh ctest --test-dir "$dir" --output-on-failure -j "$jobs" --timeout "$timeout_s" || status=1
done

echo "== web build and browser tests"
web_start=$(date +%s)
web_missing=()
for p in emscripten node-acorn chromium; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || web_missing+=("$p")
done
command -v node >/dev/null && command -v npm >/dev/null || web_missing+=(nodejs npm)
if [ ${#web_missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  echo "installing: ${web_missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${web_missing[@]}"
fi
if bash scripts/web.sh --build; then
  (cd tests/web && npm ci --no-audit --no-fund --loglevel=error && node --test game.test.mjs) || status=1
else
  status=1
fi
echo "web build and browser tests: $(( $(date +%s) - web_start )) s"

left=$(find "$run_tmp" -mindepth 1 -maxdepth 1)
if [ -n "$left" ]; then
  echo "== tests left files in the temporary folder:"
  echo "$left"
  status=1
fi
exit $status
