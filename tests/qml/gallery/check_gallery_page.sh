#!/usr/bin/env bash
# The verdict of one gallery page from the run of all pages (run_gallery.sh): passes when each
# of its four screenshots passed there, and shows what that run said about the others.
#   check_gallery_page.sh RESULTS NAME
set -euo pipefail

results=$1
name=$2
if [ ! -f "$results" ]; then
  echo "no results of the gallery run in $results (the CTest case qml_gallery makes them)"
  exit 1
fi

status=0
for look in light_en light_de dark_en dark_de; do
  row="::Gallery::test_screenshots(${name}_${look})"
  if grep -qF "PASS   : kivo_qml$row" "$results"; then
    echo "PASS ${name}_${look}"
  else
    status=1
    if grep -qF "FAIL!  : kivo_qml$row" "$results"; then
      # The failure with its location, and whatever else the row logged.
      awk -v row="$row" 'index($0, row) { print; shown = 1; next } shown && /^   Loc: / { print } { shown = 0 }' "$results"
    else
      echo "FAIL ${name}_${look}: the gallery run has no result for it (it ended early, or KIVO_GALLERY_ONLY left the page out)"
    fi
  fi
done
exit "$status"
