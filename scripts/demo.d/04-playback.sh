# The archived cast of the real-time step played back by Castview by itself,
# with docs/examples/castview-playback.psa: every scan of the archive comes
# out of its shared-file output, a line a scan.
set -euo pipefail
source "$(cd "$(dirname "${BASH_SOURCE[0]}")/../demo.lib" && pwd)/environment.sh"
cd "$TW_DEMO_DIR/realtime"
cp "$TW_EXAMPLES/castview-playback.psa" .
archive=$(ls casts/*.hex)
status=0
"$TW_BIN/Castview" /aa=castview-playback.psa /c=cast.xmlcon "/i=$archive" > playback.out 2>&1 || status=$?
echo "-- Castview's playback ended with $status"
[[ $status -eq 0 ]] || { cat playback.out >&2; exit 1; }
scans=$(sed -n '/^\*END\*/,$p' "$archive" | tail -n +2 | wc -l)
played=$(wc -l < playback.txt)
echo "-- $archive holds $scans scans; the playback wrote $played lines into $TW_DEMO_DIR/realtime/playback.txt"
[[ $scans -eq $played ]]
