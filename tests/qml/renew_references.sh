#!/usr/bin/env bash
# Renews the committed reference screenshots of the interface (tests/qml/references/) from a
# build: runs the gallery, screen and stage suites with KIVO_RENEW_REFERENCES=1, which writes
# each grab and the texts it shows (<name>.png, <name>.txt) over its reference. Look at the
# changed pictures and texts before committing them.
#   tests/qml/renew_references.sh [BUILD_DIR]   (default build/release)
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build/release}
cmake --build "$build" --target kivo_quick_test
KIVO_RENEW_REFERENCES=1 ctest --test-dir "$build" -R '^qml_(gallery_|screens_|stages$|stages_hub$|stage_connection$)' --output-on-failure
git status --short tests/qml/references
