#!/usr/bin/env bash
# Runs one Quick Test suite of the interface on an X server of its own (Xvfb, drawn by Mesa's
# OpenGL), with a home and runtime folder of its own.
#   run_quick_test.sh XVFB PROGRAM LSAN_SUPPRESSIONS SUITE.qml [TEST-ARGUMENTS...]
# LSAN_SUPPRESSIONS lists the leaks of system libraries that are not the program's (sanitizer
# builds check the run for leaks; the program keeps every library loaded to the end, so that a
# report names the library a leak comes from).
set -euo pipefail

xvfb=$1
program=$2
suppressions=$3
suite=$4
shift 4

work=$(mktemp -d)
server=""
cleanup() {
  [ -n "$server" ] && kill "$server" 2>/dev/null && wait "$server" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$work/home" "$work/runtime"
chmod 700 "$work/runtime"
export HOME=$work/home XDG_RUNTIME_DIR=$work/runtime XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share
export QT_QPA_PLATFORM=xcb
# The tests expect the English table and C number formats unless they switch themselves.
export LANG=C.UTF-8
unset LC_ALL LANGUAGE
export LSAN_OPTIONS="suppressions=$suppressions:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

# The QML engine's compiled documents, shared by every suite of the build (next to the program):
# each suite would otherwise compile all the interface's QML it loads anew, in a home of its own.
# The engine checks a cached document against its source's time stamp and its own version, and
# writes each one whole, so suites running side by side may share it.
export QML_DISK_CACHE_PATH="${QML_DISK_CACHE_PATH:-$(cd "$(dirname "$program")" && pwd)/qml_disk_cache}"

# Xvfb picks a free display itself and writes its number once it accepts clients, so suites
# running side by side never race for a display.
mkfifo "$work/display"
"$xvfb" -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" &
server=$!
read -r display <"$work/display"
export DISPLAY=":$display"

# LeakSanitizer's own tracer, which stops every thread for the leak check as the process ends,
# now and then crashes under load ("Tracer caught signal 11 ... LeakSanitizer has encountered a
# fatal error"): a fault of the tool, which then has checked nothing. When that is all that went
# wrong (every check passed, no leak and no other sanitizer report, no QML warning), the suite
# runs once more in full and that run's outcome stands. Any other failure stands at once.
run_suite() {
  local status=0
  "$program" -input "$suite" "$@" 2>&1 | tee "$work/output" || status=$?
  return "$status"
}

only_the_leak_tracer_crashed() {
  local output=$work/output
  grep -qF 'LeakSanitizer has encountered a fatal error' "$output" &&
    grep -qE '^Totals: [0-9]+ passed, 0 failed' "$output" &&
    ! grep -qE '^Totals: [0-9]+ passed, [1-9]' "$output" &&
    ! grep -qE '^FAIL|ERROR: (LeakSanitizer|AddressSanitizer)|runtime error:' "$output"
}

status=0
run_suite "$@" || status=$?
if [ "$status" != 0 ] && only_the_leak_tracer_crashed; then
  echo "run_quick_test.sh: every check passed, but LeakSanitizer's tracer crashed at exit; running the suite once more"
  status=0
  run_suite "$@" || status=$?
fi
exit "$status"
