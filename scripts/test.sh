#!/usr/bin/env bash
# Installs what is needed, builds everything and runs every test: once as a normal build,
# once with AddressSanitizer and UndefinedBehaviorSanitizer, and the threaded tests (label
# "threads") once more with ThreadSanitizer. Any failure or sanitizer finding fails the run.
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
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKIVO_SANITIZE="$sanitize" -DKIVO_BUILD_BENCH=$bench || return 1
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

status=0
echo "== normal build =="
run_stage build/release "" || status=1
echo "== AddressSanitizer + UndefinedBehaviorSanitizer =="
run_stage build/asan "address;undefined" || status=1
echo "== ThreadSanitizer (threaded tests) =="
run_stage build/tsan "thread" -L "^threads$" || status=1

echo "tests: $passed passed, $failed failed"
exit "$status"
