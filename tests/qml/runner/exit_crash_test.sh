#!/usr/bin/env bash
# The suite runner's answer to a crash at exit. A crash of LeakSanitizer's own tracer after
# every check passed repeats the run once, and the repeat's outcome stands; a failed check, a
# leak found or a second crash fails the suite. Any other crash at exit (a signal, a sanitizer's
# report) fails the suite at once, without a repeat. A stand-in program plays each kind of run.
#   exit_crash_test.sh XVFB RUNNER
set -uo pipefail

xvfb=$1
runner=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The stand-in: plays the runs listed in $STAND_IN_RUNS (one word a run) and counts its calls.
cat >"$work/stand_in" <<'STAND_IN'
#!/usr/bin/env bash
calls=$(( $(cat "$STAND_IN_CALLS" 2>/dev/null || echo 0) + 1 ))
echo "$calls" >"$STAND_IN_CALLS"
read -r -a runs <<<"$STAND_IN_RUNS"
run=${runs[$((calls - 1))]:-pass}
passed() { echo "Totals: 3 passed, 0 failed, 0 skipped, 0 blacklisted, 10ms"; }
crash() {
  echo "Tracer caught signal 11: addr=0x5b80 pc=0x5583280d73da sp=0x7f913a3ffd40" >&2
  echo "==4242==LeakSanitizer has encountered a fatal error." >&2
  exit 1
}
case $run in
  pass) passed ;;
  tracer) passed; crash ;;
  # The tracer's crash as it ends a run with abort_on_error=1.
  tracer_abort) passed
                echo "Tracer caught signal 11: addr=0x5b80 pc=0x5583280d73da sp=0x7f913a3ffd40" >&2
                echo "==4242==LeakSanitizer has encountered a fatal error." >&2
                kill -ABRT $$ ;;
  # The program itself crashes at exit, after every check passed.
  segv) passed; kill -SEGV $$ ;;
  abort) passed; kill -ABRT $$ ;;
  asan_segv) passed
             echo "AddressSanitizer:DEADLYSIGNAL" >&2
             echo "==4242==ERROR: AddressSanitizer: SEGV on unknown address 0x000000000008" >&2
             exit 1 ;;
  check) echo "FAIL!  : kivo_qml::Stand::test_one() Compared values are not the same"
         echo "Totals: 2 passed, 1 failed, 0 skipped, 0 blacklisted, 10ms"; crash ;;
  leak) echo "Totals: 3 passed, 0 failed, 0 skipped, 0 blacklisted, 10ms"
        echo "==4242==ERROR: LeakSanitizer: detected memory leaks" >&2; exit 1 ;;
  warned) echo "Totals: 3 passed, 0 failed, 0 skipped, 0 blacklisted, 10ms"
          echo "FAIL: the QML engine warned 1 time(s):" >&2; crash ;;
esac
exit 0
STAND_IN
chmod +x "$work/stand_in"
touch "$work/suite.qml" "$work/none.supp"

failures=0
# expect RUNS STATUS CALLS: the runner over runs RUNS ends with STATUS (0 or "failed") after
# CALLS runs of the program.
expect() {
  local status=0
  rm -f "$work/calls"
  STAND_IN_RUNS=$1 STAND_IN_CALLS=$work/calls bash "$runner" "$xvfb" "$work/stand_in" "$work/none.supp" \
    "$work/suite.qml" >"$work/out" 2>&1 || status=$?
  local calls
  calls=$(cat "$work/calls")
  local verdict=0
  [ "$status" != 0 ] && verdict=failed
  if [ "$verdict" != "$2" ] || [ "$calls" != "$3" ]; then
    echo "FAIL: runs '$1': status $status after $calls run(s), expected $2 after $3"
    sed 's/^/    /' "$work/out"
    failures=$((failures + 1))
  else
    echo "ok: runs '$1': $verdict after $calls run(s)"
  fi
}

expect "pass" 0 1
expect "tracer pass" 0 2
expect "tracer tracer" failed 2
expect "check pass" failed 1
expect "leak pass" failed 1
expect "warned pass" failed 1
expect "tracer_abort pass" 0 2
expect "segv pass" failed 1
expect "abort pass" failed 1
expect "asan_segv pass" failed 1
expect "tracer segv" failed 2

[ "$failures" = 0 ]
