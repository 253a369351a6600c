# Sourced by every demonstration step: the per-user folders (the module
# registry, the programs' settings and logs) live in the demonstration's own
# folder, as a fresh user's would; TW_DEMO_LIB names this folder and
# TW_EXAMPLES docs/examples, TW_HELPERS the programs built beside the tests.
# Sourced before the step changes folder.
export LOCALAPPDATA="$TW_DEMO_DIR/appdata/local" APPDATA="$TW_DEMO_DIR/appdata/roaming"
export XDG_DATA_HOME="$LOCALAPPDATA" XDG_CONFIG_HOME="$TW_DEMO_DIR/appdata/config"
mkdir -p "$LOCALAPPDATA" "$APPDATA" "$XDG_CONFIG_HOME"
TW_DEMO_LIB="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
TW_EXAMPLES="$(cd "$TW_DEMO_LIB/../../docs/examples" && pwd)"
TW_HELPERS=${TW_HELPERS:-$TW_BIN/../tests/helpers}
export TW_DEMO_LIB TW_EXAMPLES TW_HELPERS
