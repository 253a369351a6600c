# The archived cast of the real-time step down the processing road, as a
# station of a cruise: docs/examples/cruise.txt with the examples' setups, run
# by StepdeckBatch from the cruise's folder, the station's archived files
# (.hex, .hdr, .bl) and its configuration in raw/. The road ends with
# Chartix's profile plot of the binned cast; its PNG copy is what the README
# shows.
set -euo pipefail
source "$(cd "$(dirname "${BASH_SOURCE[0]}")/../demo.lib" && pwd)/environment.sh"
cd "$TW_DEMO_DIR"
mkdir -p cruise/raw
cd cruise
for module in "$TW_BIN"/[A-Z]*.so; do "$TW_BIN/twregsvr" "$module" > /dev/null; done
cp "$TW_EXAMPLES"/* .
archive=$(ls ../realtime/casts/*.hex)
for extension in hex hdr bl; do cp "${archive%.hex}.$extension" "raw/stn001.$extension"; done
cp ../realtime/cast.xmlcon raw/stn001.xmlcon
# The bottle summary reads the bottle log beside its input (out/stn001.ros)
# for the positions and times of the bottles fired.
mkdir -p out
cp raw/stn001.bl out/stn001.bl

status=0
"$TW_BIN/StepdeckBatch" cruise.txt stn001 2> batch.err || status=$?
cat batch.err >&2
echo "-- StepdeckBatch cruise.txt stn001 ended with $status"
[[ $status -eq 0 ]]
/usr/bin/python3 "$TW_DEMO_LIB/bmp-to-png.py" out/binned/stn001.bmp out/binned/stn001.png
echo "-- the station's outputs in $TW_DEMO_DIR/cruise/out:"
ls out out/binned
echo "-- out/binned/stn001.cnv, the first bins:"
sed -n '/^\*END\*/,$p' out/binned/stn001.cnv | sed -n '2,6p' | sed 's/\r$//'
echo "-- out/stn001.btl, the bottle fired from the lab:"
sed -n '/Bottle/,$p' out/stn001.btl | sed -n 1,6p | sed 's/\r$//'
echo "-- the profile plot: $TW_DEMO_DIR/cruise/out/binned/stn001.png (Chartix's bitmap: out/binned/stn001.bmp)"
