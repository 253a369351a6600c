#!/usr/bin/env bash
# Builds everything and runs every test, in parallel, headless and offline.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
BUILD_DIR=${TW_BUILD_DIR:-build}
echo "== running the tests"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$BUILD_DIR" --output-on-failure -j"$(nproc)" "$@"
