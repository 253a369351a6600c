# The end of the processing road: Chartix plots the binned cast of the road
# step (road/binned/cast01.cnv) unattended, once as a profile (pressure down,
# temperature and salinity across) and once as a TS plot with its density
# contours. Chartix writes each plot as a bitmap into plots/; the PNG files
# beside them are what the README shows.
set -euo pipefail
source "$(cd "$(dirname "${BASH_SOURCE[0]}")/../demo.lib" && pwd)/chartix-setup.sh"
source "$(cd "$(dirname "${BASH_SOURCE[0]}")/../demo.lib" && pwd)/environment.sh"
cd "$TW_DEMO_DIR"
mkdir -p plots
"$TW_BIN/twregsvr" "$TW_BIN/Chartix.so" > /dev/null

binned="$TW_DEMO_DIR/road/binned"
# Pressure (Quartz, db) on the shared Y axis, reversed; ITS-90 temperature and salinity across.
chartix_setup 2 _profile "$binned" "$TW_DEMO_DIR/plots" "Simulated cast, 1 dbar bins" \
  65:3:1:1 81:6:1:0 70:49:1:0 > plot-profile.psa
# Temperature against salinity, sigma-theta contours every 0.5 from 20.
chartix_setup 4 _ts "$binned" "$TW_DEMO_DIR/plots" "Simulated cast, TS" > plot-ts.psa

for plot in profile ts; do
  status=0
  "$TW_BIN/ChartixCmd" "/Pplot-$plot.psa" "/I$binned/cast01.cnv" /S 2> "plot-$plot.err" || status=$?
  cat "plot-$plot.err" >&2
  echo "-- ChartixCmd ($plot plot) ended with $status"
  [[ $status -eq 0 ]]
  /usr/bin/python3 "$TW_DEMO_LIB/bmp-to-png.py" "plots/cast01_$plot.bmp" "plots/cast01_$plot.png"
  echo "-- the $plot plot: $TW_DEMO_DIR/plots/cast01_$plot.png (Chartix's bitmap: plots/cast01_$plot.bmp)"
done
