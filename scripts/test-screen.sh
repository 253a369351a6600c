#!/usr/bin/env bash
# The suite's windowed programs on a real X server: starts Xvfb with a small
# window manager (openbox) and runs tests/screen/drive.py, which works each
# program with real input events at a person's pace (xdotool) and checks it
# does what it does headless. Failures leave screenshots beside each
# scenario's output in <build>/screen-tests/. Where no X server can be
# started the pass is skipped, and says so.
#   scripts/test-screen.sh [scenario ...]
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${TW_BUILD_DIR:-build}
WORK="$PWD/$BUILD_DIR/screen-tests"

for tool in Xvfb openbox xdotool; do
  if ! command -v "$tool" > /dev/null; then
    echo "== SKIPPED: the screen pass needs $tool (scripts/setup.sh installs it)"
    exit 0
  fi
done

xvfb=""
wm=""
cleanup() {
  [[ -n $wm ]] && kill "$wm" 2> /dev/null || true
  [[ -n $xvfb ]] && kill "$xvfb" 2> /dev/null || true
  wait 2> /dev/null || true
}
trap cleanup EXIT
# A display of our own: the first free number from 77 on where Xvfb starts.
display=77
for _ in $(seq 10); do
  while [[ -e /tmp/.X$display-lock ]]; do display=$((display + 1)); done
  Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp > /dev/null 2>&1 &
  xvfb=$!
  export DISPLAY=":$display"
  for _ in $(seq 50); do
    xdotool getmouselocation > /dev/null 2>&1 && break
    kill -0 "$xvfb" 2> /dev/null || break
    sleep 0.1
  done
  xdotool getmouselocation > /dev/null 2>&1 && break
  kill "$xvfb" 2> /dev/null || true
  wait "$xvfb" 2> /dev/null || true
  xvfb=""
  display=$((display + 1))
done
if [[ -z $xvfb ]] || ! xdotool getmouselocation > /dev/null 2>&1; then
  echo "== SKIPPED: no X server could be started on $DISPLAY"
  exit 0
fi
openbox > /dev/null 2>&1 &
wm=$!
sleep 0.5

echo "== driving the windowed programs on $DISPLAY (Xvfb, openbox)"
rm -rf "$WORK"
# Debian's own Python: it has Pillow, for the screenshots.
PYTHON=/usr/bin/python3
[[ -x $PYTHON ]] || PYTHON=python3
"$PYTHON" tests/screen/drive.py "$BUILD_DIR/bin" "$WORK" "$@"
