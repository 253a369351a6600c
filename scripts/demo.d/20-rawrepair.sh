# A ship CTD raw file with a damaged stretch in its data, repaired.
set -euo pipefail
cd "$TW_DEMO_DIR"
python3 - <<'PY'
import random
random.seed(7)
scan_len = 30
header = (b"* Tarnwell Ship CTD raw data\n* Number of Bytes Per Scan = 30\n"
          b"* Number of Scans Averaged by the Deck Unit = 1\n*END*\n")
scans = []
for i in range(600):
    s = bytearray(random.randrange(256) for _ in range(scan_len))
    s[-1] = i % 256
    scans.append(bytes(s))
damaged = b"".join(scans[:300]) + bytes(random.randrange(256) for _ in range(11)) + b"".join(scans[300:])
open("cast01.dat", "wb").write(header + damaged)
PY
printf 'cast01.dat\ncast01_repaired.dat\n' | "$TW_BIN/RawRepair"
echo
ls -l cast01.dat cast01_repaired.dat
