#!/usr/bin/env bash
# Installs what is needed, builds everything and runs every test, in three builds:
# - the normal build (GCC): the library, the program, the simulator and the benchmarks are
#   optimised as they ship. It builds and runs only what this build alone can show (label
#   "release"): the program's start-up on a real X server and each benchmark once. The rest of
#   the suite runs in the two sanitizer builds, which see more; test programs are built without
#   optimisation (their code is checks, not what ships, and building it is most of the cost).
# - clang with AddressSanitizer, UndefinedBehaviorSanitizer and libFuzzer's coverage: the whole
#   suite runs, then each fuzz target for a fixed time from its seed corpus.
# - GCC with ThreadSanitizer: the threaded tests (label "threads").
# Any failure, sanitizer report or fuzz finding fails the run. Each stage's wall time is
# printed as it ends, and all of them in one line at the end.
set -euo pipefail
cd "$(dirname "$0")/.."

script_start=$(date +%s)
bash scripts/install-deps.sh
install_seconds=$(( $(date +%s) - script_start ))

jobs=$(nproc)
# Tests run two per core: they spend about a third of their time waiting (for the simulated
# device, an X server's frame, a dialog's animation), which another test fills. They are written
# for busy machines: each waits for the event it needs, never for a fixed time.
test_jobs=$((jobs * 2))
export CTEST_OUTPUT_ON_FAILURE=1
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1
export QT_QPA_PLATFORM=offscreen
# The compiler cache: paths below the project are hashed relative to it, and the depend mode
# takes a file's headers from the compiler's own dependency output instead of running the
# preprocessor a second time, which keeps a first build with an empty cache as fast as one
# without the cache.
export CCACHE_BASEDIR=$PWD CCACHE_NOHASHDIR=true CCACHE_DEPEND=true

passed=0
failed=0
cases_run=0
cases_failed=0
stage_times=("install ${install_seconds} s")
log=$(mktemp)
failed_cases=$(mktemp)
trap 'rm -f "$log" "$failed_cases"' EXIT

# configure DIR COMPILER-FLAGS CMAKE-ARGS...: a warning is an error in every build of this command.
configure() {
  local dir=$1 flags=$2
  shift 2
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="$flags" \
    -DCMAKE_C_FLAGS_RELEASE="$flags" -DKIVO_WARNINGS_AS_ERRORS=ON "$@"
}

# run_tests DIR [CTEST-ARGS...]: runs the tests and adds them to the counts.
run_tests() {
  local dir=$1
  shift
  # set -e does not reach into a function called from "||": check each step explicitly.
  if [ "$(ctest --test-dir "$dir" -N "$@" | sed -n 's/^Total Tests: //p')" = "0" ]; then
    echo "no tests in this stage"
    return 0
  fi
  local status=0
  # Each test program's CTest entries write their GoogleTest cases' results here.
  rm -rf "$dir/test-results"
  ctest --test-dir "$dir" -j "$test_jobs" "$@" 2>&1 | tee "$log" || status=$?
  local counts
  counts=$(cat "$dir"/test-results/*.xml 2>/dev/null |
    sed -n 's/.*<testsuites tests="\([0-9]*\)" failures="\([0-9]*\)" disabled="[0-9]*" errors="\([0-9]*\)".*/\1 \2 \3/p' |
    awk '{ run += $1; bad += $2 + $3 } END { print run + 0, bad + 0 }' || true)
  cases_run=$((cases_run + ${counts% *}))
  cases_failed=$((cases_failed + ${counts#* }))
  note_failed_cases "$dir"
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

# note_failed_cases DIR: keeps each failed GoogleTest case with its first message, so that the
# end of the output names them even when the test log above is cut.
note_failed_cases() {
  python3 - "$1" "$1"/test-results/*.xml >>"$failed_cases" 2>/dev/null <<'PY' || true
import sys, xml.etree.ElementTree as ET
stage = sys.argv[1]
for path in sys.argv[2:]:
    try:
        root = ET.parse(path).getroot()
    except (ET.ParseError, OSError):
        continue
    for case in root.iter("testcase"):
        problem = case.find("failure")
        if problem is None:
            problem = case.find("error")
        if problem is None:
            continue
        message = " ".join((problem.get("message") or "").split())[:400]
        print(f"{stage}: {case.get('classname')}.{case.get('name')}: {message}")
PY
}

# normal_stage DIR: GCC, optimised as shipped: the library, the program, the simulator and the
# benchmarks, and the tests labelled "release" (built unoptimised), which it runs.
normal_stage() {
  local dir=$1
  configure "$dir" "-O2 -DNDEBUG" -DKIVO_SANITIZE= -DKIVO_BUILD_BENCH=ON -DKIVO_TEST_LABEL=release \
    -DKIVO_TEST_PROGRAM_FLAGS=-O0 || return 1
  cmake --build "$dir" -j "$jobs" || return 1
  run_tests "$dir" -L "^release$"
}

# sanitizer_stage DIR: clang with AddressSanitizer and UndefinedBehaviorSanitizer, the code
# under test also instrumented for libFuzzer; at -O1 with line tables only, which keeps the
# reports readable and the compile time low. The test programs themselves are checked by the
# sanitizers too, but built without optimisation and without the fuzzer's coverage, which
# only the code a fuzz target reaches needs.
sanitizer_stage() {
  local dir=$1
  CC=clang CXX=clang++ configure "$dir" "-O1 -g1 -DNDEBUG" -DKIVO_SANITIZE="address;undefined" \
    -DKIVO_BUILD_FUZZ=ON -DKIVO_BUILD_BENCH=OFF -DKIVO_TEST_LABEL= \
    -DKIVO_TEST_PROGRAM_FLAGS="-O0;-fno-sanitize=fuzzer-no-link" || return 1
  cmake --build "$dir" -j "$jobs" || return 1
  run_tests "$dir"
}

# thread_stage DIR: GCC with ThreadSanitizer; only the threaded tests, and what they link, are
# built and run, their own code without optimisation.
thread_stage() {
  local dir=$1
  configure "$dir" "-O1 -g1 -DNDEBUG" -DKIVO_SANITIZE=thread -DKIVO_BUILD_BENCH=OFF -DKIVO_TEST_LABEL=threads \
    -DKIVO_BUILD_PROGRAM=OFF -DKIVO_TEST_PROGRAM_FLAGS=-O0 || return 1
  cmake --build "$dir" -j "$jobs" || return 1
  run_tests "$dir" -L "^threads$"
}

# fuzz_stage DIR SECONDS: runs each libFuzzer program of the sanitizer build for SECONDS from
# its seed corpus, as many at a time as there are cores. A crash, a sanitizer report or a broken
# invariant fails the stage; the input that shows it is kept in DIR/findings, next to each
# target's log.
fuzz_stage() {
  local dir=$1 seconds=$2
  local findings=$dir/findings corpus=$dir/corpus
  rm -rf "$findings" "$corpus"
  mkdir -p "$findings"
  local program name names=()
  for program in "$dir"/tests/fuzz/fuzz_*; do
    [ -f "$program" ] && [ -x "$program" ] || continue
    name=${program##*/fuzz_}
    case $name in replay_*) continue ;; esac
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
# stage NAME COMMAND...: runs one stage, notes its wall time and whether it failed.
stage() {
  local name=$1
  shift
  echo "== $name =="
  local start result=ok
  start=$(date +%s)
  "$@" || { status=1; result=FAILED; }
  local seconds=$(( $(date +%s) - start ))
  echo "stage '$name': ${seconds} s ($result)"
  stage_times+=("$name ${seconds} s")
}

stage "normal build" normal_stage build/release
stage "AddressSanitizer + UndefinedBehaviorSanitizer (clang)" sanitizer_stage build/asan
# The fuzz programs come from the sanitizer build; without it there are none to run.
if [ -d build/asan/tests/fuzz ]; then
  stage "fuzzing (libFuzzer)" fuzz_stage build/asan 20
fi
stage "ThreadSanitizer (threaded tests)" thread_stage build/tsan

total=$(( $(date +%s) - script_start ))
stage_times+=("total ${total} s")
echo "stage times: $(IFS=','; echo "${stage_times[*]}" | sed 's/,/, /g')"
echo "tests: $passed passed, $failed failed (CTest entries: test program shards, QML tests, fuzz replays)"
echo "GoogleTest cases: $cases_run run, $cases_failed failed"
if [ -s "$failed_cases" ]; then
  echo "failed GoogleTest cases:"
  cat "$failed_cases"
fi
exit "$status"
