#!/usr/bin/env bash
# Builds the pack reader fuzz target with clang and libFuzzer and runs it.
# Usage: tests/VxPacks/fuzz/run-fuzz.sh [seconds]   (default 180)
# VX_FUZZ_BUILD_DIR chooses the build folder (default build-fuzz), VX_FUZZ_SOURCE_DIR another source tree.
set -euo pipefail
seconds="${1:-180}"
root="${VX_FUZZ_SOURCE_DIR:-$(cd "$(dirname "$0")/../../.." && pwd)}"
build="${VX_FUZZ_BUILD_DIR:-$root/build-fuzz}"
"$root/scripts/install-deps.sh" fuzz
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVX_BUILD_FUZZ=ON -DVX_BUILD_GUI=OFF -DVX_BUILD_BENCH=OFF \
  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
  -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
cmake --build "$build" --target VxPackFuzz -j3
corpus="$build/fuzz/corpus"
mkdir -p "$corpus"
VX_FUZZ_WRITE_SEEDS="$corpus" "$build/fuzz/VxPackFuzz" -runs=0 "$corpus" >/dev/null 2>&1
"$build/fuzz/VxPackFuzz" -max_total_time="$seconds" -max_len=65536 -timeout=10 -close_fd_mask=1 -print_final_stats=1 \
  -artifact_prefix="$build/fuzz/" "$corpus"
