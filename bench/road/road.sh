#!/usr/bin/env bash
# The demonstration's processing road over a large simulated cast, the way a
# technician runs it: every step a batch line, run by StepdeckBatch through
# its module (the module's processing thread, its File Setup page as the
# progress window). Prints each step's time and rate of its input and the
# road's total; with a CPU number all of it runs on that one core.
#
#   bench/road/road.sh <folder> [--rate <m/s>] [--cpu <n>] [--keep]
#
# The raw cast (cast01.hex and its configuration, header and bottle log) is
# made in <folder> unless it is there: 6000 m down and up at 0.022 m/s
# gives 13 million scans of a 24 Hz ship CTD with NMEA, about 1 GB. The
# outputs go to <folder>/road and are removed at the end unless --keep.
set -euo pipefail
export LC_NUMERIC=C  # a point in the times bash and awk exchange
here=$(cd "$(dirname "$0")" && pwd)
export TW_BIN=${TW_BIN:-$here/../../build/bin}
folder= rate=0.022 cpu= keep=0
while (($#)); do
  case $1 in
    --rate) rate=$2; shift 2 ;;
    --cpu) cpu=$2; shift 2 ;;
    --keep) keep=1; shift ;;
    *) folder=$1; shift ;;
  esac
done
[[ -n $folder ]] || { echo "usage: $0 <folder> [--rate <m/s>] [--cpu <n>] [--keep]" >&2; exit 2; }
mkdir -p "$folder"
folder=$(cd "$folder" && pwd)
pin=()
[[ -n $cpu ]] && pin=(taskset -c "$cpu")
if [[ ! -f $folder/cast01.hex ]]; then
  "$TW_BIN/SimulateCast" --type 8 --out "$folder/cast01" --nmea --depth 6000 --rate "$rate" --bottles 3000,1500,50
fi

source "$here/road-setups.sh"
road_setups "$folder"
cd "$folder"
for setup in "$TW_DEMO_DIR"/road-*.psa; do
  sed "s|$TW_DEMO_DIR|$folder|g" "$setup" > "$(basename "$setup")"
done
rm -rf road
mkdir -p road/binned
echo "raw input: $(stat -c %s cast01.hex) bytes; load: $(uptime | sed 's/.*load average: //')"
# GNU time gives each step's CPU time and peak memory where it is installed.
measure=()
[[ -x /usr/bin/time ]] && measure=(/usr/bin/time -f '%M %U %S' -o step.rss)
total=0
while read -r line; do
  [[ $line == @* || -z $line ]] && continue
  module=${line%% *}
  input=$(sed -n 's|.* /I\([^ ]*\).*|\1|p' <<< "$line")
  input=${input//%1/road}
  bytes=$(stat -c %s "$input")
  printf '%s\n' "$line" > step.txt
  echo "0 0 0" > step.rss
  start=$EPOCHREALTIME
  "${pin[@]}" "${measure[@]}" "$TW_BIN/StepdeckBatch" step.txt road 2> step.err || { cat step.err >&2; exit 1; }
  end=$EPOCHREALTIME
  read -r rss user system < step.rss
  awk -v m="$module" -v s="$start" -v e="$end" -v u="$user" -v y="$system" -v b="$bytes" -v f="$(basename "$input")" \
      -v r="$rss" 'BEGIN { t = e - s; printf "%-12s %8.2f s (cpu %6.2f s) %8.1f MB/s of %s (%d MB), peak %d MB\n",
                           m, t, u + y, b / t / 1e6, f, b / 1e6, r / 1024 }'
  total=$(awk -v t="$total" -v s="$start" -v e="$end" 'BEGIN { print t + e - s }')
done < "$TW_DEMO_DIR/road.txt"
awk -v t="$total" 'BEGIN { printf "%-12s %8.2f s\n", "road", t }'
rm -f step.txt step.err step.rss
((keep)) || rm -rf road
