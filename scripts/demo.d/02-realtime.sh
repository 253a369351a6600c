# A real-time cast through Castview and CastviewAcq's simulated instrument:
# the example setup of docs/examples (a one-minute cast archived under the
# date and time of its start), with the converted-data stream on TCP that a
# client in the ship's lab reads, and a Carousel whose bottle 3 another
# client fires through the remote bottle-fire port. The ship CTD's
# configuration (cast.xmlcon, a TWL 264plus with typical calibrations) is
# SimulateCast's, whose instrument CastviewAcq simulates.
set -euo pipefail
source "$(cd "$(dirname "${BASH_SOURCE[0]}")/../demo.lib" && pwd)/environment.sh"
clients="$TW_DEMO_LIB/realtime-clients.py"
cd "$TW_DEMO_DIR"
mkdir -p realtime
cd realtime
cp "$TW_EXAMPLES/castview-cast.psa" .
"$TW_BIN/SimulateCast" --type 8 --out cast > /dev/null
rm cast.hex cast.hdr

read -r data_port command_port status_port < <(python3 "$clients" free-ports 3)
# The example with its TCP output on (pressure, temperature, conductivity, a
# line a scan) and remote firing, on ports nobody else has.
python3 - castview-cast.psa day-cast.psa "$data_port" "$command_port" "$status_port" <<'PY'
import sys
source, target, data_port, command_port, status_port = sys.argv[1:]
setup = open(source, encoding="latin-1").read()
variables = """<ArrayOfVariables Size="3" >
          <Variable index="0" >
            <CalcID value="65" />
            <Calc >
              <UnitID value="3" />
              <Ordinal value="0" />
            </Calc>
            <DecimalDigits value="3" />
          </Variable>
          <Variable index="1" >
            <CalcID value="81" />
            <Calc >
              <UnitID value="6" />
              <Ordinal value="0" />
            </Calc>
            <DecimalDigits value="4" />
          </Variable>
          <Variable index="2" >
            <CalcID value="12" />
            <Calc >
              <UnitID value="58" />
              <Ordinal value="0" />
            </Calc>
            <DecimalDigits value="5" />
          </Variable>
        </ArrayOfVariables>"""
socket_block = setup.index("<WindowsSocketOutputData >")
socket_end = setup.index("</WindowsSocketOutputData>", socket_block)
block = setup[socket_block:socket_end]
block = block.replace('<OutputConvertedDataToSocket value="0" />', '<OutputConvertedDataToSocket value="1" />')
block = block.replace('<ArrayOfVariables Size="0" />', variables)
changes = [
    ('<RemoteBottleFireCommandPort value="49167" />', f'<RemoteBottleFireCommandPort value="{command_port}" />'),
    ('<RemoteBottleFireStatusPort value="49168" />', f'<RemoteBottleFireStatusPort value="{status_port}" />'),
    ('<RemoteProcessedDataPort value="49161" />', f'<RemoteProcessedDataPort value="{data_port}" />'),
    ('<WaterSamplerConfiguration Type="0"', '<WaterSamplerConfiguration Type="5"'),
    ('EnableRemoteFiring="0"', 'EnableRemoteFiring="1"'),
]
setup = setup[:socket_block] + block + setup[socket_end:]
for old, new in changes:
    if old not in setup:
        sys.exit(f"the example setup has no {old}")
    setup = setup.replace(old, new, 1)
open(target, "w", encoding="latin-1", newline="").write(setup)
PY

# Castview ends the cast after a minute and then ends; the clients end with it.
status=0
python3 "$clients" read-scans "$data_port" tcp-scans.txt > tcp-client.out 2>&1 &
reader=$!
python3 "$clients" fire-bottle "$command_port" "$status_port" 3 > fire-client.out 2>&1 &
firer=$!
trap 'kill $reader $firer 2> /dev/null || true' EXIT
"$TW_BIN/Castview" /autostart=day-cast.psa /u /autostop=1 > castview.out 2>&1 || status=$?
echo "-- Castview ended with $status"
cat castview.out
[[ $status -eq 0 ]]
wait $firer || { cat fire-client.out >&2; exit 1; }
cat fire-client.out
wait $reader || { cat tcp-client.out >&2; exit 1; }
cat tcp-client.out
trap - EXIT

archive=$(ls casts/*.hex)
stem=${archive%.hex}
scans=$(sed -n '/^\*END\*/,$p' "$archive" | tail -n +2 | wc -l)
echo "-- the archived cast: $TW_DEMO_DIR/realtime/$archive ($scans scans), its header $stem.hdr, its bottle log $stem.bl:"
cat "$stem.bl"
echo "-- the TCP client's copy of the stream: $TW_DEMO_DIR/realtime/tcp-scans.txt ($(wc -l < tcp-scans.txt) lines), its first lines:"
head -3 tcp-scans.txt
