#!/usr/bin/env bash
# Runs every gallery page in one Quick Test process (tst_gallery.qml, the pages listed in
# KIVO_GALLERY_PAGES) and keeps its results in RESULTS, from which each page's own CTest case
# takes its verdict (check_gallery_page.sh). A screenshot that differs fails its page's case;
# this run fails when it did not come to its end (a crash, a sanitizer report) or the QML engine
# warned, and then no page's case runs.
#   run_gallery.sh RESULTS XVFB PROGRAM LSAN_SUPPRESSIONS SUITE.qml
set -uo pipefail

results=$1
shift
output=$(mktemp)
trap 'rm -f "$output"' EXIT
rm -f "$results"

bash "$(dirname "$0")/../run_quick_test.sh" "$@" -o "$results,txt" -o -,txt 2>&1 | tee "$output"
status=${PIPESTATUS[0]}
[ "$status" -eq 0 ] && exit 0

if grep -q '^Totals: ' "$results" 2>/dev/null && ! grep -q 'FAIL: the QML engine warned' "$output"; then
  echo "the gallery ran to its end; the screenshots that differ fail these pages' cases:"
  sed -n 's/^FAIL!  : [^:]*::Gallery::test_screenshots(\(.*\)) .*/  \1/p' "$results"
  exit 0
fi
exit "$status"
