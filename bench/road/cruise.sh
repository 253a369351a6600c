#!/usr/bin/env bash
# A cruise down the demonstration's road: <stations> casts of about 10 MB of
# raw scans each, every station one StepdeckBatch process over the road's
# batch file with the station's folder as %1, first one after another, then
# <processes> at a time (as a technician runs a cruise on a machine of that
# many cores). Prints both times and their ratio, and checks that every
# output of the parallel run equals the serial run's (but for the date
# lines, which name the moment of the run).
#
#   bench/road/cruise.sh <folder> [<stations> [<processes>]]     defaults 100 and 15
set -euo pipefail
export LC_NUMERIC=C  # a point in the times bash and awk exchange
here=$(cd "$(dirname "$0")" && pwd)
folder=${1:?usage: $0 <folder> [<stations> [<processes>]]}
stations=${2:-100}
processes=${3:-15}
mkdir -p "$folder"
folder=$(cd "$folder" && pwd)
source "$here/road-setups.sh"
road_setups "$folder"
cd "$folder"
[[ -f cast.hex ]] || "$TW_BIN/SimulateCast" --type 8 --out cast --nmea --depth 6000 --rate 2.2 --bottles 3000,1500,50 > /dev/null
# The road's batch file with the setups where they are; each station's files in its own folder.
sed "s|/Proad-|/P$TW_DEMO_DIR/road-|g" "$TW_DEMO_DIR/road.txt" > road.txt
station() { printf 'station%03d' "$1"; }
# The copies (and the run before's outputs) go to the disk before a run is
# timed: a cruise's raw files are on the disk long before they are
# processed, and flushing a gigabyte of copies is no work of the runs.
prepare() {
  rm -rf "$1"
  for s in $(seq 1 "$stations"); do
    mkdir -p "$1/$(station "$s")/road/binned"
    for ext in hex xmlcon hdr bl; do cp cast.$ext "$1/$(station "$s")/cast01.$ext"; done
  done
  sync
}
run() {  # <run folder> <processes>
  local started=$EPOCHREALTIME
  for s in $(seq 1 "$stations"); do echo "$1/$(station "$s")"; done |
    xargs -P "$2" -I{} sh -c 'cd "$1" && exec "$2" "$3" road 2> batch.err' sh {} "$TW_BIN/StepdeckBatch" "$folder/road.txt"
  awk -v s="$started" -v e="$EPOCHREALTIME" 'BEGIN { printf "%.1f", e - s }'
}
echo "$stations stations of $(stat -c %s cast.hex) bytes of raw scans; load: $(uptime | sed 's/.*load average: //')"
prepare serial
serial=$(run serial 1)
echo "one after another: $serial s"
prepare parallel
parallel=$(run parallel "$processes")
echo "$processes at a time: $parallel s ($(awk -v a="$serial" -v b="$parallel" 'BEGIN { printf "%.1f", a / b }') times faster);" \
  "load: $(uptime | sed 's/.*load average: //')"
# The outputs but for their date lines, and the run's folder in the paths the headers name.
same() { cmp -s <(grep -av '_date = ' "serial/$1" | sed "s|$folder/serial/||g") \
                <(grep -av '_date = ' "parallel/$1" | sed "s|$folder/parallel/||g"); }
differ=0
while read -r file; do
  same "$file" || { echo "differs: $file"; differ=1; }
done < <(cd serial && find . -path '*/road/*' -type f | sort)
for s in $(seq 1 "$stations"); do
  { grep -v '^XML document loaded successfully$' "parallel/$(station "$s")/batch.err" || true; } |
    sed "s|^|$(station "$s"): |" | head -5
done
if ((differ)); then
  echo "the runs are left in $folder/serial and $folder/parallel"
else
  echo "every output of the parallel run equals the serial run's"
  rm -rf serial parallel
fi
exit "$differ"
