#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine and runs every test Tamsel has:
#   scripts/test.sh             all of the below, in this order (what CI runs)
#   scripts/test.sh --plain     the plain build in build/ (a new compiler warning is an error),
#                               every CTest test, and the Debian package check
#   scripts/test.sh --style     .clang-format and .clang-tidy over the code (needs build/)
#   scripts/test.sh --sanitize  every test again, built with AddressSanitizer and
#                               UndefinedBehaviorSanitizer in build-sanitize/; any finding fails
#   scripts/test.sh --fuzz [S]  each fuzz target for S seconds (default 20) from its seeds,
#                               with the same sanitizers (reuses build-sanitize/) and a fixed
#                               random seed, so a run tries the same inputs every time
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh

plain() {
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAMSEL_WERROR=ON
  cmake --build build -j2
  QT_QPA_PLATFORM=offscreen ctest --test-dir build --output-on-failure -j2
  # The Debian package: built, checked by lintian, unpacked and run.
  ./scripts/check-package.sh build
}

style() {
  ./scripts/check-style.sh build
}

sanitize() {
  ./scripts/configure-checked.sh
  cmake --build build-sanitize -j2
  # Leaks are not checked: Qt and fontconfig keep caches until the process ends. A finding
  # prints its own stack; Qt Test's debugger dump after the abort would only hold it up.
  QTEST_DISABLE_STACK_DUMP=1 ASAN_OPTIONS=detect_leaks=0:abort_on_error=1:strict_string_checks=1 \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    QT_QPA_PLATFORM=offscreen ctest --test-dir build-sanitize --output-on-failure -j2
}

fuzz() {
  FUZZ_SEED="${FUZZ_SEED:-1}" ./scripts/fuzz.sh "${1:-20}"
}

case "${1:-}" in
  --plain) plain ;;
  --style) style ;;
  --sanitize) sanitize ;;
  --fuzz) fuzz "${2:-20}" ;;
  "")
    plain
    style
    sanitize
    fuzz 20
    ;;
  *)
    echo "usage: scripts/test.sh [--plain | --style | --sanitize | --fuzz [SECONDS]]" >&2
    exit 2
    ;;
esac
