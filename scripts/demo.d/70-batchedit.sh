# The simulated cast converted again and edited by the five editing modules
# from one batch file, each step over the output of the one before, as a
# cruise's casts are processed overnight: window filter, alignment, cell
# thermal mass, loop edit, wild edit. Needs the conversion setup of the step before.
set -euo pipefail
source "$(cd "$(dirname "${BASH_SOURCE[0]}")/../demo.lib" && pwd)/environment.sh"
cd "$TW_DEMO_DIR"
mkdir -p edited
for module in Sensorlag Heatlag Kernelsmooth Heavecut Spikecut; do
  "$TW_BIN/twregsvr" "$TW_BIN/$module.so" > /dev/null
done

# The file setup every module's setup file begins with; the command line gives the files.
setup() {
  printf '<?xml version="1.0" encoding="UTF-8"?>\n<%s >\n' "$1"
  printf '  <Version value="7.23.1" />\n  <ServerName value="%s" />\n' "$2"
  printf '  <InputDir value="%s" />\n  <InputFileArray size="0" GrowBy="-1" />\n' "$TW_DEMO_DIR"
  printf '  <OutputDir value="%s" />\n  <NameAppend value="" />\n  <OutputFile value="" />\n' "$TW_DEMO_DIR"
  printf '  <LastProcessed value="0" />\n'
}
# The variables of a setup: identifier and unit pairs.
variables() {
  printf '  <CalcArray Size="%s" >\n' $(($# / 2))
  local index=0
  while (($#)); do
    printf '    <CalcArrayItem index="%s" >\n      <CalcID value="%s" />\n      <Calc >\n' "$index" "$1"
    printf '        <UnitID value="%s" />\n        <Ordinal value="0" />\n      </Calc>\n    </CalcArrayItem>\n' "$2"
    shift 2
    index=$((index + 1))
  done
  printf '  </CalcArray>\n'
}
# A boxcar of 5 scans on the pressure; no filter on temperature, conductivity, salinity and depth.
{
  setup Window_Filter "Window Filter"
  printf '  <ExcludeMarkedBad value="1" />\n'
  variables 65 3 81 6 12 58 70 49 17 31
  printf '  <FilterParamArray size="5" >\n'
  for index in 0 1 2 3 4; do
    type=$([[ $index -eq 0 ]] && echo 1 || echo 0)
    printf '    <ArrayItem index="%s" >\n      <FilterType value="%s" />\n      <WindowSize value="5" />\n' "$index" "$type"
    printf '      <HalfWidth value="1.000000" />\n      <Offset value="0.000000" />\n    </ArrayItem>\n'
  done
  printf '  </FilterParamArray>\n</Window_Filter>\n'
} > filter.psa
# Conductivity advanced by 0.073 s against temperature.
{
  setup Align_CTD "Align CTD"
  variables 81 6 12 58 70 49
  printf '  <ValArray size="3" >\n'
  for index in 0 1 2; do
    value=$([[ $index -eq 1 ]] && echo 0.073000 || echo 0.000000)
    printf '    <ValArrayItem index="%s" value="%s" />\n' "$index" "$value"
  done
  printf '  </ValArray>\n</Align_CTD>\n'
} > align.psa
{
  setup Cell_Thermal_Mass "Cell Thermal Mass"
  for sensor in Primary:0 Secondary:1; do
    printf '  <%s >\n    <Correct value="1" />\n    <TempSensor value="%s" />\n' "${sensor%:*}" "${sensor#*:}"
    printf '    <TA_Amplitude value="0.030000" />\n    <TA_TimeConstant value="7.000000" />\n  </%s>\n' "${sensor%:*}"
  done
  printf '</Cell_Thermal_Mass>\n'
} > mass.psa
{
  setup Loop_Edit "Loop Edit"
  printf '  <MinVelocityType value="0" high="1" low="0" initialValue="0" />\n'
  printf '  <MinCTD_Velocity value="0.250000" />\n  <TimeWindowSize value="300.000000" />\n'
  printf '  <PercentMeanSpeed value="20.000000" />\n  <ExcludeMarkedBad value="1" />\n'
  printf '  <RemoveSurfaceSoak value="1" />\n  <UseDeckPressure value="1" />\n'
  printf '  <SurfaceSoakDepth value="10.000000" />\n  <SurfaceSoakDepthMin value="5.000000" />\n'
  printf '  <SurfaceSoakDepthMax value="20.000000" />\n</Loop_Edit>\n'
} > loop.psa
# No variables: the input file's editable variables, every one selected.
{
  setup Wild_Edit "Wild Edit"
  printf '  <StdDevPassOne value="2.000000" />\n  <StdDevPassTwo value="20.000000" />\n'
  printf '  <ScansPerBlock value="100" />\n  <MinDelta value="0.000000" />\n  <ExcludeMarkedBad value="1" />\n'
  printf '  <CalcArray Size="0" >\n  </CalcArray>\n</Wild_Edit>\n'
} > wild.psa

cat > processing.txt <<BATCH
@ Convert the cast, then edit it in place: %1 is the folder of the edited files.
Unitize /Pconvert.psa /Ccast01.xmlcon /Icast01.hex /O%1
Kernelsmooth /Pfilter.psa /I%1/cast01.cnv /O%1
Sensorlag /Palign.psa /I%1/cast01.cnv /O%1
Heatlag /Pmass.psa /I%1/cast01.cnv /O%1
Heavecut /Ploop.psa /I%1/cast01.cnv /O%1
Spikecut /Pwild.psa /I%1/cast01.cnv /O%1
BATCH
status=0
"$TW_BIN/StepdeckBatch" processing.txt edited 2> edit.err || status=$?
cat edit.err >&2
echo "-- StepdeckBatch ended with $status"
[[ $status -eq 0 ]]
echo "-- edited/cast01.cnv, the lines of the editing steps:"
grep -aE '^# (kernelsmooth|sensorlag|heatlag|heavecut|spikecut)_' edited/cast01.cnv | grep -avE '_(date|in) = ' |
  sed 's/ *\r$//'
awk '/^# nquan = / { n = $4 + 0 } data { sub(/\r$/, ""); rows++; if ($n == "-9.990e-29") bad++ } /^\*END\*/ { data = 1 }
     END { printf "-- %d scans, %d of them flagged bad\n", rows, bad }' edited/cast01.cnv
