# NUL bytes left by a failed write, removed in place.
set -euo pipefail
cd "$TW_DEMO_DIR"
printf 'line one\n\0\0\0\0line two\n\0\0' > withnuls.txt
"$TW_BIN/ZeroPurge" withnuls.txt
echo "-- withnuls.txt:"
od -c withnuls.txt
