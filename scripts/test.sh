#!/usr/bin/env bash
# Installs what is needed, builds everything and runs every test: once as a normal build,
# once with AddressSanitizer and UndefinedBehaviorSanitizer, and the threaded tests once
# more with ThreadSanitizer. Any failure or sanitizer finding fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

jobs=$(nproc)
export CTEST_OUTPUT_ON_FAILURE=1
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1
export QT_QPA_PLATFORM=offscreen

build_and_test() {
  local dir=$1 sanitize=$2 label=$3
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKIVO_SANITIZE="$sanitize" \
        -DKIVO_BUILD_BENCH=$([ -z "$sanitize" ] && echo ON || echo OFF)
  cmake --build "$dir" -j "$jobs"
  if [ -n "$label" ]; then
    ctest --test-dir "$dir" -j "$jobs" -L "$label" --no-tests=ignore
  else
    ctest --test-dir "$dir" -j "$jobs"
  fi
}

echo "== normal build =="
build_and_test build/release "" ""
echo "== AddressSanitizer + UndefinedBehaviorSanitizer =="
build_and_test build/asan "address;undefined" ""
echo "== ThreadSanitizer (threaded tests) =="
build_and_test build/tsan "thread" "threads"
