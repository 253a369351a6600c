# The simulated ship CTD cast of the first step converted by a batch file
# through the data conversion module, as a cruise's casts are processed
# overnight. The module library is registered first, as an installation
# does; the per-user registry and settings live in the demonstration folder.
set -euo pipefail
source "$(cd "$(dirname "${BASH_SOURCE[0]}")/../demo.lib" && pwd)/environment.sh"
cd "$TW_DEMO_DIR"
mkdir -p converted
"$TW_BIN/twregsvr" "$TW_BIN/Unitize.so"

# The module's setup: the cast's configuration and five output variables
# (Digiquartz pressure, temperature, conductivity, salinity, depth).
variable() {
  printf '    <CalcArrayItem index="%s" >\n      <CalcID value="%s" />\n      <Calc >\n' "$1" "$2"
  printf '        <UnitID value="%s" />\n        <Ordinal value="0" />\n      </Calc>\n    </CalcArrayItem>\n' "$3"
}
{
  printf '<?xml version="1.0" encoding="UTF-8"?>\n<Data_Conversion >\n'
  printf '  <Version value="7.23.1" />\n  <ServerName value="Data Conversion" />\n'
  printf '  <InstrumentPath value="%s" />\n  <InstrumentMatch value="0" />\n' "$TW_DEMO_DIR/cast01.xmlcon"
  printf '  <InputDir value="%s" />\n  <InputFileArray size="0" GrowBy="-1" />\n' "$TW_DEMO_DIR"
  printf '  <OutputDir value="%s" />\n  <NameAppend value="" />\n  <OutputFile value="" />\n' "$TW_DEMO_DIR"
  printf '  <LastProcessed value="0" />\n  <ProcessScansToEnd value="1" />\n  <ScansToSkip value="0" />\n'
  printf '  <ScansToProcess value="1" />\n  <MergeHeaderFile value="0" />\n'
  printf '  <OutputFormat value="0" high="1" low="0" initialValue="0" />\n'
  printf '  <FromCast value="0" high="1" low="0" initialValue="0" />\n'
  printf '  <CreateFile value="2" high="2" low="0" initialValue="0" />\n'
  printf '  <ScanRangeSource value="1" high="3" low="0" initialValue="3" />\n'
  printf '  <ScanRangeOffset value="0.000000" />\n  <ScanRangeDuration value="2.000000" />\n'
  printf '  <StartTimeOption value="0" />\n  <PromptForNoteAndOrStartTime value="0" />\n'
  printf '  <CalcArray Size="5" >\n'
  variable 0 65 3
  variable 1 81 6
  variable 2 12 58
  variable 3 70 49
  variable 4 17 31
  printf '  </CalcArray>\n</Data_Conversion>\n'
} > convert.psa

cat > cruise.txt <<BATCH
@ Convert the day's casts: %1 is the folder of the converted files.
Unitize /Pconvert.psa /Ccast01.xmlcon /Icast01.hex /O%1
BATCH
status=0
"$TW_BIN/StepdeckBatch" cruise.txt converted 2> batch.err || status=$?
cat batch.err >&2
echo "-- StepdeckBatch ended with $status"
[[ $status -eq 0 ]]
echo "-- converted/cast01.cnv (first lines of the header, then the first rows):"
sed -n '/^# nquan/,/^# file_type/p' converted/cast01.cnv | sed -n 1,14p  # reads on to the end: a reader that stops early would end sed by SIGPIPE
sed -n '/^\*END\*/,$p' converted/cast01.cnv | sed -n '2,6p'
echo "-- converted/cast01.ros: $(grep -vc '^[*#]' converted/cast01.ros) rows of bottle scans"
# Every row splits on blanks into its nquan values, as any reader of .cnv files splits it.
awk '/^# nquan = / { n = $4 + 0 } data { sub(/\r$/, ""); if (NF != n) { bad++ } ; rows++ } /^\*END\*/ { data = 1 }
     END { printf "-- %d rows of cast01.cnv split into their %d values, %d do not\n", rows, n, bad; exit (bad > 0) }' \
  converted/cast01.cnv
