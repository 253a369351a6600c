#!/usr/bin/env bash
# What the machine's cores give when all are busy, beside the cruise's
# figures: each probe alone, then one on every core at once.
#   latency loop     dependent multiplies, seconds (a busy neighbour costs it nothing)
#   throughput loop  independent integer chains, seconds (slower where cores share a physical core)
#   memory copy      64 MB memcpy, GB/s (the memory's bandwidth, shared by all cores)
#
#   bench/road/cores.sh [<processes>]     default: the number of cores
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
processes=${1:-$(nproc)}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for probe in latency_loop throughput_loop memory_copy; do
  cc -O2 -o "$work/$probe" "$here/probes/$probe.c"
done
echo "load: $(uptime | sed 's/.*load average: //')"
for probe in latency_loop throughput_loop memory_copy; do
  alone=$("$work/$probe")
  together=$(for _ in $(seq 1 "$processes"); do "$work/$probe" & done; wait)
  echo "$probe: alone $alone; $processes at once $(echo "$together" | sort -n | tr '\n' ' ')" \
    "(sum $(echo "$together" | awk '{ s += $1 } END { printf "%.2f", s }'))"
done
