#!/bin/sh
# Runs the connection worker's device-clock test with the computer's wall clock frozen by
# faketime at a known time, which the test then compares with: the device clock's base must be
# that time minus the device's operating time. Only the wall clock is faked; the monotonic
# clock, on which every wait and time-out runs, stays real. Not for a sanitizer build, whose
# start-up libfaketime cannot take part in.
# Usage: device_clock_faketime_check.sh <test program>
set -eu
program=$1
export TZ=UTC FAKETIME_DONT_FAKE_MONOTONIC=1 KIVO_FAKE_TIME_SECONDS=1935817689
output=$(faketime -f "2031-05-06 07:08:09" "$program" --gtest_filter='ConnectionWorkerStart.DeviceClockBaseIsTheComputersTimeLessTheOperatingTime' 2>&1) || {
  printf '%s\n' "$output"
  exit 1
}
printf '%s\n' "$output" | grep -q '^\[  PASSED  \] 1 test' || {
  printf '%s\n' "$output"
  echo "the device-clock test did not run"
  exit 1
}
