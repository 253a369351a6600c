# The whole processing road of a cast from one batch file, the way a
# technician processes a cruise: conversion, loop edit, window filter,
# alignment, cell thermal mass, derive, derive TEOS-10, bin average into
# 1 dbar bins, then the bottle summary of the bottle scans. Runs on the
# simulated cast of the first step (cast01.hex, .xmlcon) in $TW_DEMO_DIR;
# the outputs go to road/, the binned cast to road/binned/.
set -euo pipefail
source "$(cd "$(dirname "${BASH_SOURCE[0]}")/../demo.lib" && pwd)/environment.sh"
cd "$TW_DEMO_DIR"
mkdir -p road road/binned
for module in Unitize Heavecut Kernelsmooth Sensorlag Heatlag Derive Saltprops Slabmean Bottletab; do
  "$TW_BIN/twregsvr" "$TW_BIN/$module.so" > /dev/null
done

# The file setup every module's setup file begins with (with the
# configuration for the modules that take one); the command line gives the files.
setup() {
  printf '<?xml version="1.0" encoding="UTF-8"?>\n<%s >\n' "$1"
  printf '  <Version value="7.23.1" />\n  <ServerName value="%s" />\n' "$2"
  if [[ ${3:-} == configured ]]; then
    printf '  <InstrumentPath value="%s" />\n  <InstrumentMatch value="0" />\n' "$TW_DEMO_DIR/cast01.xmlcon"
  fi
  printf '  <InputDir value="%s" />\n  <InputFileArray size="0" GrowBy="-1" />\n' "$TW_DEMO_DIR"
  printf '  <OutputDir value="%s" />\n  <NameAppend value="" />\n  <OutputFile value="" />\n' "$TW_DEMO_DIR"
  printf '  <LastProcessed value="0" />\n'
}
# A variable list `name` of identifier, unit and ordinal triples.
variables() {
  local name=$1
  shift
  printf '  <%s Size="%s" >\n' "$name" $(($# / 3))
  local index=0
  while (($#)); do
    printf '    <CalcArrayItem index="%s" >\n      <CalcID value="%s" />\n      <Calc >\n' "$index" "$1"
    printf '        <UnitID value="%s" />\n        <Ordinal value="%s" />\n      </Calc>\n    </CalcArrayItem>\n' "$2" "$3"
    shift 3
    index=$((index + 1))
  done
  printf '  </%s>\n' "$name"
}
# The conversion: pressure, temperature, conductivity and depth, the bottle scans beside them.
{
  setup Data_Conversion "Data Conversion" configured
  printf '  <ProcessScansToEnd value="1" />\n  <ScansToSkip value="0" />\n'
  printf '  <ScansToProcess value="1" />\n  <MergeHeaderFile value="0" />\n'
  printf '  <OutputFormat value="0" high="1" low="0" initialValue="0" />\n'
  printf '  <FromCast value="0" high="1" low="0" initialValue="0" />\n'
  printf '  <CreateFile value="2" high="2" low="0" initialValue="0" />\n'
  printf '  <ScanRangeSource value="1" high="3" low="0" initialValue="3" />\n'
  printf '  <ScanRangeOffset value="0.000000" />\n  <ScanRangeDuration value="2.000000" />\n'
  printf '  <StartTimeOption value="0" />\n  <PromptForNoteAndOrStartTime value="0" />\n'
  variables CalcArray 65 3 0 81 6 0 12 58 0 17 31 0
  printf '</Data_Conversion>\n'
} > road-convert.psa
{
  setup Loop_Edit "Loop Edit"
  printf '  <MinVelocityType value="0" high="1" low="0" initialValue="0" />\n'
  printf '  <MinCTD_Velocity value="0.250000" />\n  <TimeWindowSize value="300.000000" />\n'
  printf '  <PercentMeanSpeed value="20.000000" />\n  <ExcludeMarkedBad value="1" />\n'
  printf '  <RemoveSurfaceSoak value="1" />\n  <UseDeckPressure value="1" />\n'
  printf '  <SurfaceSoakDepth value="5.000000" />\n  <SurfaceSoakDepthMin value="1.000000" />\n'
  printf '  <SurfaceSoakDepthMax value="20.000000" />\n</Loop_Edit>\n'
} > road-loop.psa
# A boxcar of 5 scans on the pressure only.
{
  setup Window_Filter "Window Filter"
  printf '  <ExcludeMarkedBad value="1" />\n'
  variables CalcArray 65 3 0 81 6 0 12 58 0 17 31 0
  printf '  <FilterParamArray size="4" >\n'
  for index in 0 1 2 3; do
    type=$([[ $index -eq 0 ]] && echo 1 || echo 0)
    printf '    <ArrayItem index="%s" >\n      <FilterType value="%s" />\n      <WindowSize value="5" />\n' "$index" "$type"
    printf '      <HalfWidth value="1.000000" />\n      <Offset value="0.000000" />\n    </ArrayItem>\n'
  done
  printf '  </FilterParamArray>\n</Window_Filter>\n'
} > road-filter.psa
# Conductivity advanced by 0.073 s against temperature.
{
  setup Align_CTD "Align CTD"
  variables CalcArray 81 6 0 12 58 0
  printf '  <ValArray size="2" >\n'
  printf '    <ValArrayItem index="0" value="0.000000" />\n    <ValArrayItem index="1" value="0.073000" />\n'
  printf '  </ValArray>\n</Align_CTD>\n'
} > road-align.psa
{
  setup Cell_Thermal_Mass "Cell Thermal Mass"
  printf '  <Primary >\n    <Correct value="1" />\n    <TempSensor value="0" />\n'
  printf '    <TA_Amplitude value="0.030000" />\n    <TA_TimeConstant value="7.000000" />\n  </Primary>\n'
  printf '  <Secondary >\n    <Correct value="0" />\n    <TempSensor value="1" />\n'
  printf '    <TA_Amplitude value="0.030000" />\n    <TA_TimeConstant value="7.000000" />\n  </Secondary>\n'
  printf '</Cell_Thermal_Mass>\n'
} > road-mass.psa
# Salinity, density (sigma-theta) and potential temperature.
{
  setup Derive Derive configured
  variables CalcArray 70 49 0 15 53 0 62 6 0
  printf '</Derive>\n'
} > road-derive.psa
# Absolute salinity and conservative temperature at the cast's position, entered.
{
  setup Derive_TEOS_10 "Derive TEOS-10"
  variables CalcArray 8000 89 0 8001 65 0
  printf '  <!-- -1 = Other -->\n  <InstrumentType>-1</InstrumentType>\n'
  printf '  <SourceForLatitudeLongitude>0</SourceForLatitudeLongitude>\n'
  printf '  <Latitude>4.76060e+001</Latitude>\n  <Longitude>-1.22330e+002</Longitude>\n'
  printf '  <SourceForMooredPressure>0</SourceForMooredPressure>\n  <MooredPressure>0.00000e+000</MooredPressure>\n'
  printf '</Derive_TEOS_10>\n'
} > road-teos.psa
# The downcast in bins of 1 dbar, leaving out the scans the loop edit marked bad.
{
  setup Bin_Average "Bin Average"
  printf '  <BinType value="0" />\n  <BinSize value="1.000000" />\n'
  printf '  <IncludeNumberScans value="0" />\n  <ExcludeMarkedBad value="1" />\n'
  printf '  <ScansToSkip value="0" />\n  <CastToProcess value="1" high="2" low="0" initialValue="0" />\n'
  printf '  <IncludeSurfaceBin value="0" />\n  <SurfaceBinMinVal value="0.000000" />\n'
  printf '  <SurfaceBinMaxVal value="0.000000" />\n  <SurfaceBinVal value="0.000000" />\n'
  printf '</Bin_Average>\n'
} > road-bins.psa
# Per bottle the means of pressure, temperature, conductivity and depth, and the salinity of those means.
{
  setup Bottle_Summary "Bottle Summary" configured
  printf '  <OutputMinMaxValues value="0" />\n'
  variables AverageCalcArray 65 3 0 81 6 0 12 58 0 17 31 0
  printf '  <SelectArray size="4" >\n'
  for index in 0 1 2 3; do printf '    <SelectArrayItem index="%s" value="1" />\n' "$index"; done
  printf '  </SelectArray>\n'
  variables DeriveCalcArray 70 49 0
  printf '  <ApplyTauCorrection value="1" />\n</Bottle_Summary>\n'
} > road-bottles.psa

cat > road.txt <<BATCH
@ One cast down the whole road: %1 is the folder of its files.
Unitize /Proad-convert.psa /Ccast01.xmlcon /Icast01.hex /O%1
Heavecut /Proad-loop.psa /I%1/cast01.cnv /O%1
Kernelsmooth /Proad-filter.psa /I%1/cast01.cnv /O%1
Sensorlag /Proad-align.psa /I%1/cast01.cnv /O%1
Heatlag /Proad-mass.psa /I%1/cast01.cnv /O%1
Derive /Proad-derive.psa /Ccast01.xmlcon /I%1/cast01.cnv /O%1
Saltprops /Proad-teos.psa /I%1/cast01.cnv /O%1
Slabmean /Proad-bins.psa /I%1/cast01.cnv /O%1/binned
Bottletab /Proad-bottles.psa /Ccast01.xmlcon /I%1/cast01.ros /O%1
BATCH
status=0
"$TW_BIN/StepdeckBatch" road.txt road 2> road.err || status=$?
cat road.err >&2
echo "-- StepdeckBatch ended with $status"
[[ $status -eq 0 ]]
echo "-- the processed cast: $TW_DEMO_DIR/road/cast01.cnv; binned: $TW_DEMO_DIR/road/binned/cast01.cnv; its bottles: $TW_DEMO_DIR/road/cast01.btl"
echo "-- road/cast01.cnv, its columns and first rows:"
grep -a '^# name ' road/cast01.cnv | sed 's/ *\r$//'
sed -n '/^\*END\*/,$p' road/cast01.cnv | sed -n '2,6p' | sed 's/\r$//'
echo "-- road/binned/cast01.cnv, the first bins:"
sed -n '/^\*END\*/,$p' road/binned/cast01.cnv | sed -n '2,6p' | sed 's/\r$//'
echo "-- road/cast01.btl (first lines of the table):"
sed -n '/Bottle/,$p' road/cast01.btl | sed -n 1,8p | sed 's/\r$//'
