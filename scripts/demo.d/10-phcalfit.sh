# pH sensor calibration from three buffer readings at 25 degrees.
set -euo pipefail
cd "$TW_DEMO_DIR"
printf 'PH0427\n25\n4.00\n0.1030\n7.00\n0.2790\n10.00\n0.4550\n\n' | "$TW_BIN/PhCalFit"
echo "-- PhCalFit_out.txt:"
cat PhCalFit_out.txt
