#!/usr/bin/env bash
# Configures build-sanitize/: clang with AddressSanitizer and UndefinedBehaviorSanitizer and
# the libFuzzer targets of tests/fuzz. The sanitized tests (scripts/test.sh --sanitize) and
# the fuzzing (scripts/fuzz.sh) share it, so one configuration serves both.
set -euo pipefail
cd "$(dirname "$0")/.."
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
# -O1 with line tables only: quicker to build than a full debug build, still symbolized.
cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_C_FLAGS_DEBUG='-O1 -gline-tables-only' -DCMAKE_CXX_FLAGS_DEBUG='-O1 -gline-tables-only' \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DTAMSEL_FUZZ=ON "${launcher[@]}"
