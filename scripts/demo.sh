#!/usr/bin/env bash
# Builds everything and runs the suite's end-to-end demonstration: each step in
# scripts/demo.d runs one program of the suite on data it makes, in a fresh
# folder, and prints what it did.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
BUILD_DIR=${TW_BUILD_DIR:-build}
case "$BUILD_DIR" in
  /*) export TW_BIN="$BUILD_DIR/bin" ;;
  *) export TW_BIN="$PWD/$BUILD_DIR/bin" ;;
esac
export QT_QPA_PLATFORM=offscreen
WORK=$(mktemp -d "${TMPDIR:-/tmp}/tw-demo-XXXXXX")
export TW_DEMO_DIR="$WORK"
echo "== demonstration in $WORK"
shopt -s nullglob
steps=(scripts/demo.d/*.sh)
if ((${#steps[@]} == 0)); then
  echo "== no program has a demonstration step yet"
fi
for step in "${steps[@]}"; do
  echo "== $(basename "$step" .sh)"
  bash "$step"
done
echo "== demonstration finished; its files are in $WORK"
