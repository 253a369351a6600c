# Sourced by the road benchmarks. road_setups <folder>: the demonstration's
# own road setups (.psa) and batch file, written by its road step into
# <folder>/setups over a tiny cast of their own, and the settings folders
# that step registered the modules in, exported for the runs that follow.
road_setups() {
  local root
  root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
  export TW_BIN=${TW_BIN:-$root/build/bin}
  export TW_DEMO_DIR=$1/setups
  mkdir -p "$TW_DEMO_DIR"
  "$TW_BIN/SimulateCast" --type 8 --out "$TW_DEMO_DIR/cast01" --nmea --depth 20 --bottles 10 > /dev/null
  bash "$root/scripts/demo.d/80-cruiseroad.sh" > "$TW_DEMO_DIR/road-step.log" 2>&1 ||
    { cat "$TW_DEMO_DIR/road-step.log" >&2; return 1; }
  export LOCALAPPDATA="$TW_DEMO_DIR/appdata/local" APPDATA="$TW_DEMO_DIR/appdata/roaming"
  export XDG_DATA_HOME="$LOCALAPPDATA" XDG_CONFIG_HOME="$TW_DEMO_DIR/appdata/config"
}
