#!/usr/bin/env bash
# Builds the WAV reader's libFuzzer target with clang and runs it on the
# corpus kept next to this script, which grows as the fuzzer finds new paths.
#   bash tests/host/fuzz/run.sh [seconds]     (default 600)
# Crashes are written to tests/host/fuzz/crashes/.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../../.." && pwd)"
secs="${1:-600}"
out="${FUZZ_OUT:-$root/build-fuzz}"
mkdir -p "$out" "$here/corpus" "$here/crashes"

g++ -std=c++17 -O1 -I"$root" "$here/make_seeds.cpp" -o "$out/make_seeds"
"$out/make_seeds" "$here/corpus"

clang++ -std=c++17 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -I"$root" "$here/wav_fuzz.cpp" "$root/host/wav.cpp" -o "$out/wav_fuzz"

"$out/wav_fuzz" -max_total_time="$secs" -max_len=4096 -timeout=5 -rss_limit_mb=512 \
  -artifact_prefix="$here/crashes/" -print_final_stats=1 "$here/corpus"

# Keep the corpus small: merge into a fresh folder and swap it in.
rm -rf "$out/corpus-min" && mkdir -p "$out/corpus-min"
"$out/wav_fuzz" -merge=1 "$out/corpus-min" "$here/corpus" >/dev/null 2>&1
rm -rf "$here/corpus" && mv "$out/corpus-min" "$here/corpus"
echo "corpus: $(ls "$here/corpus" | wc -l) files"
