#!/usr/bin/env bash
# The suite's windowed programs on a real X server: starts Xvfb with a small
# window manager (openbox) and runs tests/screen/drive.py, which works each
# program with real input events at a person's pace (xdotool) and checks it
# does what it does headless. Failures leave screenshots beside each
# scenario's output in <build>/screen-tests/. Where no X server can be
# started the pass is skipped, and says so. TW_SCREEN_DISPLAYS: how many
# displays the scenarios share out (one a core, at most twelve).
#   scripts/test-screen.sh [scenario ...]
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${TW_BUILD_DIR:-build}
# An absolute build folder is taken as given, a relative one from the checkout.
[[ $BUILD_DIR == /* ]] || BUILD_DIR="$PWD/$BUILD_DIR"
WORK="$BUILD_DIR/screen-tests"
# Nothing of the pass is written into the checkout.
export PYTHONDONTWRITEBYTECODE=1

for tool in Xvfb openbox xdotool; do
  if ! command -v "$tool" > /dev/null; then
    echo "== SKIPPED: the screen pass needs $tool (scripts/setup.sh installs it)"
    exit 0
  fi
done

# Scenarios run side by side, each on a display (and pointer) of its own:
# TW_SCREEN_DISPLAYS of them, unless told one a core up to twelve (a
# scenario mostly waits on its programs at a person's pace).
cores=$(nproc)
screens=${TW_SCREEN_DISPLAYS:-$((cores < 12 ? cores : 12))}
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2> /dev/null || true; done
  wait 2> /dev/null || true
}
trap cleanup EXIT
# A display of our own: the next free number from 77 on where Xvfb starts.
start_display() {
  local display=$1 xvfb
  for _ in $(seq 10); do
    while [[ -e /tmp/.X$display-lock ]]; do display=$((display + 1)); done
    Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp > /dev/null 2>&1 &
    xvfb=$!
    for _ in $(seq 50); do
      DISPLAY=":$display" xdotool getmouselocation > /dev/null 2>&1 && break
      kill -0 "$xvfb" 2> /dev/null || break
      sleep 0.1
    done
    if DISPLAY=":$display" xdotool getmouselocation > /dev/null 2>&1; then
      pids+=("$xvfb")
      DISPLAY=":$display" openbox > /dev/null 2>&1 &
      pids+=($!)
      started=$display
      return 0
    fi
    kill "$xvfb" 2> /dev/null || true
    wait "$xvfb" 2> /dev/null || true
    display=$((display + 1))
  done
  return 1
}
displays=()
next=77
for _ in $(seq "$screens"); do
  start_display "$next" || break
  displays+=(":$started")
  next=$((started + 1))
done
if [[ ${#displays[@]} == 0 ]]; then
  echo "== SKIPPED: no X server could be started"
  exit 0
fi
sleep 0.5
export DISPLAY=${displays[0]}
export TW_SCREEN_DISPLAY_LIST="${displays[*]}"

echo "== driving the windowed programs on ${displays[*]} (Xvfb, openbox)"
rm -rf "$WORK"
# Debian's own Python: it has Pillow, for the screenshots.
PYTHON=/usr/bin/python3
[[ -x $PYTHON ]] || PYTHON=python3
"$PYTHON" tests/screen/drive.py "$BUILD_DIR/bin" "$WORK" "$@"
