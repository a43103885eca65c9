#!/usr/bin/env bash
# Reads the built licence documents with poppler's tools: each must be a PDF of several pages
# whose text is the licence in its language.
#   check_eula_documents.sh PDFINFO PDFTOTEXT eula_en.pdf eula_de.pdf
set -euo pipefail

pdfinfo=$1
pdftotext=$2
shift 2

status=0
for pdf in "$@"; do
  pages=$("$pdfinfo" "$pdf" | sed -n 's/^Pages: *//p')
  if [ -z "$pages" ] || [ "$pages" -lt 2 ]; then
    echo "FAIL: $pdf has ${pages:-no} pages"
    status=1
  fi
  text=$("$pdftotext" -enc UTF-8 "$pdf" -)
  case "$(basename "$pdf")" in
    eula_en.pdf) expected="End-User Licence Agreement" ;;
    eula_de.pdf) expected="Endbenutzer-Lizenzvereinbarung" ;;
    *) expected="Kivo Studio" ;;
  esac
  if ! grep -qF "$expected" <<<"$text"; then
    echo "FAIL: $pdf does not read \"$expected\""
    status=1
  fi
  if [ "$(basename "$pdf")" = eula_de.pdf ] && ! grep -qF "Über dieses Dokument" <<<"$text"; then
    echo "FAIL: $pdf lost its umlauts or its last section"
    status=1
  fi
  echo "$pdf: $pages pages"
done
exit $status
