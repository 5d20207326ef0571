#!/usr/bin/env bash
# Fuzzes every parser: builds the targets of tests/fuzz with clang, libFuzzer,
# AddressSanitizer and UndefinedBehaviorSanitizer into build-sanitize/ (the folder of
# `scripts/test.sh --sanitize`, scripts/configure-checked.sh), then runs them, one per core at
# a time, for SECONDS each (default 60), each starting from its seed corpus. Any crash,
# sanitizer report or failed check fails the script; the input that caused it is left in
# build-sanitize/findings/<target>/. FUZZ_SEED fixes libFuzzer's random seed, so a short run
# tries the same inputs every time (scripts/test.sh does, for CI); unset, every run differs.
#   [FUZZ_SEED=N] scripts/fuzz.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
./scripts/setup.sh

targets=(record_file record_journal profile_file command_blocks ini_settings frame_path text_codec user_list operation_log report_template)
./scripts/configure-checked.sh
cmake --build build-sanitize -j2 --target "${targets[@]/#/fuzz_}"

export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export QT_QPA_PLATFORM=offscreen
# One target per core at a time; each writes its own log.
fuzz_one() {
  local t=$1
  local corpus="build-sanitize/corpus/$t" findings="build-sanitize/findings/$t"
  mkdir -p "$corpus" "$findings"
  local seed=()
  [ -n "${FUZZ_SEED:-}" ] && seed=(-seed="$FUZZ_SEED")
  # New inputs go to the working corpus; the committed seeds are only read.
  build-sanitize/fuzz/fuzz_$t "${seed[@]}" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$findings/" -print_final_stats=1 "$corpus" "tests/fuzz/corpus/$t" \
    > "build-sanitize/fuzz_$t.log" 2>&1
}
jobs_max=$(nproc)
declare -A pid_of
for t in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs_max" ]; do wait -n || true; done
  echo "== fuzz_$t for ${seconds}s"
  fuzz_one "$t" &
  pid_of[$t]=$!
done
failed=()
for t in "${targets[@]}"; do
  if wait "${pid_of[$t]}"; then
    echo "fuzz_$t: $(grep -E '^stat::number_of_executed_units' "build-sanitize/fuzz_$t.log" | tail -1)"
  else
    echo "fuzz_$t: FINDING, see build-sanitize/fuzz_$t.log and build-sanitize/findings/$t/"
    tail -n 40 "build-sanitize/fuzz_$t.log"
    failed+=("$t")
  fi
done
if [ ${#failed[@]} -ne 0 ]; then
  echo "findings in: ${failed[*]}"
  exit 1
fi
echo "no findings"
