#!/usr/bin/env bash
# Installs what is needed, builds everything and runs every test: once as a normal build,
# once with AddressSanitizer and UndefinedBehaviorSanitizer, and the threaded tests (label
# "threads") once more with ThreadSanitizer. Then it builds the fuzz targets with clang and
# runs each for a fixed time from its seed corpus. Any failure, sanitizer report or fuzz
# finding fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

jobs=$(nproc)
export CTEST_OUTPUT_ON_FAILURE=1
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1
export QT_QPA_PLATFORM=offscreen

passed=0
failed=0
log=$(mktemp)
trap 'rm -f "$log"' EXIT

# run_stage DIR SANITIZERS [CTEST-ARGS...]
run_stage() {
  local dir=$1 sanitize=$2
  shift 2
  local bench=ON
  [ -z "$sanitize" ] || bench=OFF
  # set -e does not reach into a function called from "||": check each step explicitly.
  # The normal build is optimised as a release; the sanitizer builds at -O1 with line tables
  # only, which keeps their reports readable and their compile time low.
  local flags="-O2 -DNDEBUG"
  [ -z "$sanitize" ] || flags="-O1 -g1 -DNDEBUG"
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="$flags" \
    -DCMAKE_C_FLAGS_RELEASE="$flags" -DKIVO_SANITIZE="$sanitize" -DKIVO_BUILD_BENCH=$bench || return 1
  cmake --build "$dir" -j "$jobs" || return 1
  if [ "$(ctest --test-dir "$dir" -N "$@" | sed -n 's/^Total Tests: //p')" = "0" ]; then
    echo "no tests in this stage"
    return 0
  fi
  local status=0
  ctest --test-dir "$dir" -j "$jobs" "$@" 2>&1 | tee "$log" || status=$?
  local line
  line=$(grep -E '[0-9]+ tests failed out of [0-9]+' "$log" | tail -n 1 || true)
  if [ -n "$line" ]; then
    local bad total
    bad=$(sed -E 's/.* ([0-9]+) tests failed out of ([0-9]+).*/\1/' <<<"$line")
    total=$(sed -E 's/.* ([0-9]+) tests failed out of ([0-9]+).*/\2/' <<<"$line")
    passed=$((passed + total - bad))
    failed=$((failed + bad))
  fi
  return "$status"
}

# run_fuzz DIR SECONDS: builds the libFuzzer targets (clang, AddressSanitizer and
# UndefinedBehaviorSanitizer; nothing else is built) and runs each for SECONDS from its seed
# corpus, as many at a time as there are cores. A crash, a sanitizer report or a broken
# invariant fails the stage; the input that shows it is kept in DIR/findings, next to each
# target's log.
run_fuzz() {
  local dir=$1 seconds=$2
  CC=clang CXX=clang++ cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_CXX_FLAGS_RELEASE="-O1 -g1 -DNDEBUG" -DCMAKE_C_FLAGS_RELEASE="-O1 -g1 -DNDEBUG" \
    -DKIVO_BUILD_FUZZ=ON -DKIVO_BUILD_BENCH=OFF || return 1
  cmake --build "$dir" -j "$jobs" --target kivo_fuzz || return 1
  local findings=$dir/findings corpus=$dir/corpus
  rm -rf "$findings" "$corpus"
  mkdir -p "$findings"
  local program name names=()
  for program in "$dir"/tests/fuzz/fuzz_*; do
    [ -f "$program" ] && [ -x "$program" ] || continue
    name=${program##*/fuzz_}
    names+=("$name")
    mkdir -p "$corpus/$name"
    while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do
      wait -n || true
    done
    # New inputs go to the scratch corpus; the seed corpus is only read.
    (
      "$program" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$findings/$name-" "$corpus/$name" "$dir/tests/fuzz/seeds/$name" \
        >"$findings/$name.log" 2>&1
      echo $? >"$findings/$name.status"
    ) &
  done
  wait
  if [ "${#names[@]}" -eq 0 ]; then
    echo "no fuzz targets were built"
    return 1
  fi
  local status=0 runs
  for name in "${names[@]}"; do
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$findings/$name.log" | tail -n 1)
    if [ "$(cat "$findings/$name.status" 2>/dev/null)" = "0" ]; then
      echo "fuzz $name: no finding in ${runs:-?} runs"
      passed=$((passed + 1))
    else
      echo "fuzz $name: FINDING (input and log in $findings)"
      tail -n 40 "$findings/$name.log"
      failed=$((failed + 1))
      status=1
    fi
  done
  return "$status"
}

status=0
echo "== normal build =="
run_stage build/release "" || status=1
echo "== AddressSanitizer + UndefinedBehaviorSanitizer =="
run_stage build/asan "address;undefined" || status=1
echo "== ThreadSanitizer (threaded tests) =="
run_stage build/tsan "thread" -L "^threads$" || status=1
echo "== fuzzing (clang, libFuzzer) =="
run_fuzz build/fuzz 20 || status=1

echo "tests: $passed passed, $failed failed"
exit "$status"
