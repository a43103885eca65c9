#!/usr/bin/env bash
# Installs what is needed, builds the library and the program, and starts kivo_studio.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake -S . -B build/program -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKIVO_BUILD_TESTS=OFF -DKIVO_BUILD_BENCH=OFF
cmake --build build/program -j "$(nproc)" --target kivo_studio

# Arguments are passed on, e.g. "bash scripts/run.sh --cert TestPKI".
exec build/program/app/kivo_studio "$@"
