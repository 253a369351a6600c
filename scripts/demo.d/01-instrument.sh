# Before the cruise: a moored TWL 81 back on deck, simulated on a
# pseudo-terminal, woken and uploaded whole by the terminal library's
# unattended upload (UploadFromSimulator: its hardware, status,
# configuration, calibration and event replies, then its memory block by
# block, each block's count and CRC checked), the upload then converted to
# .hex and .xmlcon by Hex81, as the terminals hand a TWL 81 upload on.
set -euo pipefail
source "$(cd "$(dirname "${BASH_SOURCE[0]}")/../demo.lib" && pwd)/environment.sh"
cd "$TW_DEMO_DIR"
mkdir -p instrument
cd instrument
status=0
"$TW_HELPERS/UploadFromSimulator" --type TWL81 --samples 2000 --out twl81.xml --log upload.log || status=$?
echo "-- the upload ended with $status"
[[ $status -eq 0 ]] || { cat upload.log >&2; exit 1; }
echo "-- the instrument's answers and memory: $TW_DEMO_DIR/instrument/twl81.xml ($(wc -c < twl81.xml) bytes), its status:"
sed -n '/<StatusData/,/<\/StatusData>/p' twl81.xml | head -12
"$TW_BIN/Hex81" twl81.xml
samples=$(sed -n '/^\*END\*/,$p' twl81.hex | tail -n +2 | wc -l)
echo "-- converted: $TW_DEMO_DIR/instrument/twl81.hex ($samples samples) and twl81.xmlcon; the first samples:"
sed -n '/^\*END\*/,$p' twl81.hex | sed -n '2,4p' | sed 's/\r$//'
