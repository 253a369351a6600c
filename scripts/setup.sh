#!/usr/bin/env bash
# Installs what the build and the tests need from Debian's packages (only what
# is missing), then configures and builds the whole suite into build/.
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(
  g++ clang cmake ninja-build ccache pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libpugixml-dev qt6-base-dev libjpeg-dev zlib1g-dev
  fonts-dejavu-core fonts-liberation2
  python3 python3-gsw python3-pil
  xvfb openbox xdotool x11-apps
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "== installing: ${missing[*]}"
  SUDO=""
  if [[ $(id -u) -ne 0 ]]; then SUDO="sudo"; fi
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
else
  echo "== every package is installed"
fi

BUILD_DIR=${TW_BUILD_DIR:-build}
echo "== configuring $BUILD_DIR"
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTW_WERROR=ON >/dev/null
echo "== building"
cmake --build "$BUILD_DIR" -- -j"$(nproc)"
