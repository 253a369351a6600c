# A data file whose line ends a transfer turned into CR LF, repaired.
set -euo pipefail
cd "$TW_DEMO_DIR"
printf '* Tarnwell data\r\n*END*\r\n' > mangled.asc
printf '12.3456 35.1234\r\n12.3401 35.1230\r\n' >> mangled.asc
printf 'mangled.asc fixed.asc\n' | "$TW_BIN/FixLineEnds"
echo "-- fixed.asc:"
od -c fixed.asc | sed -n 1,10p
