#!/usr/bin/env bash
# The suite's end-to-end demonstration on a built tree: a technician's day at
# sea, then the suite's smaller tools. Each step in scripts/demo.d runs the
# suite's programs as a user starts them, on data it makes, and prints what it
# did and where its files are. The programs are taken from TW_BIN (else the
# build folder's bin/); the files go into TW_DEMO_DIR (else a fresh folder).
# A step that fails ends the demonstration with 1 and the step's name; a step
# leaves nothing of its own running.
set -euo pipefail
cd "$(dirname "$0")/.."
if [[ -z ${TW_BIN:-} ]]; then
  BUILD_DIR=${TW_BUILD_DIR:-build}
  case "$BUILD_DIR" in
    /*) TW_BIN="$BUILD_DIR/bin" ;;
    *) TW_BIN="$PWD/$BUILD_DIR/bin" ;;
  esac
fi
export TW_BIN
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
TW_DEMO_DIR=${TW_DEMO_DIR:-$(mktemp -d "${TMPDIR:-/tmp}/tw-demo-XXXXXX")}
mkdir -p "$TW_DEMO_DIR"
export TW_DEMO_DIR
echo "== demonstration in $TW_DEMO_DIR"
started=$SECONDS
for step in scripts/demo.d/*.sh; do
  name=$(basename "$step" .sh)
  echo "== $name"
  if ! bash "$step"; then
    echo "== the demonstration stopped: step $name failed (its files are in $TW_DEMO_DIR)" >&2
    exit 1
  fi
done
echo "== demonstration finished in $((SECONDS - started)) s; its files are in $TW_DEMO_DIR"
