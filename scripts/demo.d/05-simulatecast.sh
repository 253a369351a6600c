# A simulated ship CTD cast: raw scans, header, bottle log and the
# configuration with typical calibrations, then a report of that configuration.
set -euo pipefail
cd "$TW_DEMO_DIR"
"$TW_BIN/SimulateCast" --type 8 --out cast01 --nmea --bottles 150,100,50
ls -l cast01.*
echo "-- cast01.hdr:"
cat cast01.hdr
echo "-- cast01.bl:"
cat cast01.bl
mkdir -p reports
# ConfigLister ends with 3 when it wrote at least one report.
status=0
"$TW_BIN/ConfigLister" 'cast01.xmlcon' reports || status=$?
[[ $status -eq 3 ]]
echo "-- reports/cast01.txt (first lines):"
head -20 reports/cast01.txt; echo
