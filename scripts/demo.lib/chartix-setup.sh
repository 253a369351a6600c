# Writes whole Chartix setup files (.psa) for the demonstration: every key the
# module reads, with the plot type, the axes and the output chosen by the caller.
# Sourced by scripts/demo.d/90-chartix.sh.
# An axis record: its variable (calculation identifier and unit) and whether it
# is included and reversed, given as "calc:unit:include:reverse".
chartix_axis() {
  local pad=$1 index=$2 calc unit include reverse
  IFS=: read -r calc unit include reverse <<< "$3"
  local colours=(32768 8388608 128 8388736 8388736) symbols=(3 9 5 11 11)
  printf '%s<Axis index="%s" >\n' "$pad" "$index"
  printf '%s  <IncludeAxis value="%s" />\n%s  <CalcID value="%s" />\n' "$pad" "$include" "$pad" "$calc"
  printf '%s  <Calc >\n%s    <UnitID value="%s" />\n%s    <Ordinal value="0" />\n%s  </Calc>\n' "$pad" "$pad" "$unit" "$pad" "$pad"
  printf '%s  <Derived value="0" />\n%s  <ShowDateTime value="0" />\n' "$pad" "$pad"
  printf '%s  <ConvertSystemTimeToLocalTime value="0" />\n%s  <AutoLabel value="1" />\n' "$pad" "$pad"
  printf '%s  <CustomLabel value="" />\n%s  <LineType value="0" high="11" low="0" initialValue="0" />\n' "$pad" "$pad"
  printf '%s  <LineColor value="%s" />\n' "$pad" "${colours[$index]}"
  printf '%s  <LineSymbol value="%s" high="13" low="0" initialValue="3" />\n' "$pad" "${symbols[$index]}"
  printf '%s  <LinearScale value="1" />\n%s  <AutoRange value="1" />\n' "$pad" "$pad"
  printf '%s  <FixedMinimum value="0.000000" />\n%s  <FixedMaximum value="10.000000" />\n' "$pad" "$pad"
  printf '%s  <AutoDivisions value="1" />\n%s  <MajorDivisions value="4" />\n' "$pad" "$pad"
  printf '%s  <MinorDivisions value="1" />\n%s  <ReverseScale value="%s" />\n' "$pad" "$pad" "$reverse"
  printf '%s  <DupCnt value="0" />\n%s</Axis>\n' "$pad" "$pad"
}
chartix_ranged() { printf '%s<%s value="%s" high="%s" low="0" initialValue="%s" />\n' "$1" "$2" "$3" "$4" "$5"; }
chartix_sizes() { # element units-or-empty width height
  printf '    <%s >\n' "$1"
  [[ -n $2 ]] && chartix_ranged '      ' OutputUnits 0 2 0
  printf '      <OutputWidth value="%s" />\n      <OutputHeight value="%s" />\n    </%s>\n' "$3" "$4" "$1"
}
chartix_view() {
  printf '  <%s >\n' "$1"
  for key in DataFormat MetafileSizeFrom JpegSizeFrom bitmapSizeFrom; do chartix_ranged '    ' $key 0 2 0; done
  chartix_sizes MetafileView units 169.500000 135.500000
  chartix_sizes JpegView "" 800 600
  chartix_sizes BitmapView "" 800 600
  printf '  </%s>\n' "$1"
}
chartix_table() { # element item values-per-column...
  local element=$1 item=$2; shift 2
  local values=("$@") row col
  printf '    <%s >\n' "$element"
  for row in 0 1 2 3 4 5 6 7 8 9; do
    for col in 0 1 2 3 4; do
      printf '      <%s index="%s" Row="%s" Col="%s" Value="%s" />\n' "$item" $((row * 5 + col)) $row $col "${values[$col]}"
    done
  done
  printf '    </%s>\n' "$element"
}
chartix_wheels() {
  printf '    <%s >\n' "$1"
  for ((i = 0; i < $2; i++)); do
    printf '      <ColorWheelSetup index="%s" StartRadian="0.000000" EndRadian="1.570796" Brightness="11" Clockwise="0" />\n' $i
  done
  printf '    </%s>\n' "$1"
}
# chartix_setup <plot type> <name append> <input folder> <output folder> <title> [axis ...]
# writes the setup on standard output: axes 0 to 4 as given (the others left out
# of the plot), the TS plot's temperature and salinity axes from TS_TEMPERATURE and
# TS_SALINITY (ITS-90 and PSU by default), the automatic output as a bitmap
# (CHARTIX_OUTPUT_TYPE: 1 metafile, 2 JPEG, 3 bitmap) of 800 by 600 pixels.
chartix_setup() {
  local type=$1 append=$2 input_dir=$3 output_dir=$4 title=$5; shift 5
  printf '<?xml version="1.0" encoding="UTF-8"?>\n<Chartix >\n  <Version value="7.23.1" />\n'
  printf '  <ServerName value="Chartix" />\n  <InputDir value="%s" />\n' "$input_dir"
  printf '  <InputFileArray size="0" GrowBy="-1" />\n'
  chartix_ranged "  " OutputType "${CHARTIX_OUTPUT_TYPE:-3}" 3 0
  printf '  <OutputDir value="%s" />\n  <NameAppend value="%s" />\n' "$output_dir" "$append"
  printf '  <OutputFile value="" />\n  <LastProcessed value="0" />\n'
  printf '  <PrintSetup >\n'
  chartix_ranged '    ' Orientation 1 2 1
  printf '    <PrintFullPage value="1" />\n'
  chartix_ranged '    ' OutputUnits 0 2 0
  printf '    <OutputWidth value="169.500000" />\n    <OutputHeight value="135.500000" />\n  </PrintSetup>\n'
  chartix_sizes MetafileSetup units 169.500000 135.500000 | sed 's/^  //'
  chartix_sizes JpegSetup "" 800 600 | sed 's/^  //'
  chartix_sizes BitmapSetup "" 800 600 | sed 's/^  //'
  chartix_ranged '  ' PlotType "$type" 5 2
  printf '  <Title value="%s" />\n  <AddFileName value="0" />\n  <TitleColor value="0" />\n' "$title"
  printf '  <FontType value="Arial" />\n'
  chartix_ranged '  ' FontSize 1 2 2
  chartix_ranged '  ' GridLine 0 3 3
  chartix_ranged '  ' GridStyle 2 3 0
  printf '  <GridInFront value="0" />\n  <InsideBackColor value="16777215" />\n  <OutsideBackColor value="16777215" />\n'
  chartix_ranged '  ' SymbolSize 0 2 0
  printf '  <SymbolFrequency value="6" />\n  <MonchromePlot value="0" />\n  <PlotSymbolsOnly value="0" />\n'
  printf '  <ShowLineLegends value="1" />\n  <MarkDataPoints value="0" />\n  <ShowPlotShadow value="0" />\n'
  printf '  <BlackTextAxes value="0" />\n  <AutoRangePadding value="5" />\n  <ProcessScansToEnd value="1" />\n'
  printf '  <ScansToProcess value="1" />\n  <SkipAtStart value="0" />\n  <SkipBetweenPoints value="0" />\n'
  printf '  <PlotBadScans value="0" />\n  <LiftPenOverBadData value="0" />\n'
  chartix_ranged '  ' PrintSizeFrom 0 2 0
  local index=0 axes=("$@")
  for index in 0 1 2 3 4; do chartix_axis '  ' $index "${axes[$index]:-99:-1:0:0}"; done
  printf '  <PrintOptionsView >\n'
  chartix_ranged '    ' Orientation 1 2 1
  printf '    <PrintFullPage value="1" />\n'
  chartix_ranged '    ' OutputUnits 0 2 0
  printf '    <OutputWidth value="169.500000" />\n    <OutputHeight value="135.500000" />\n  </PrintOptionsView>\n'
  chartix_view FileOptionsView
  chartix_view ClipOptionsView
  printf '  <OverlaySetup >\n'
  for col in 0 1 2 3; do printf '    <Offset ColumnIndex="%s" Offset="0.000000" />\n' $col; done
  chartix_table ColorArray Color 32768 8388608 128 8388736 32768
  chartix_table SymbolArray Symbol 3 9 5 11 3
  chartix_table LineArray Line 0 0 0 0 0
  chartix_wheels ColorWheelSetupColumnArray 5
  chartix_wheels ColorWheelSetupRowArray 10
  printf '    <HighlightColor value="65535" />\n    <HighlightSymbol value="0" />\n  </OverlaySetup>\n'
  printf '  <TS_PlotSetup >\n'
  chartix_ranged '    ' Variable 0 1 0
  printf '    <Start value="20.000000" />\n    <Interval value="0.500000" />\n    <SigDigits value="2" />\n'
  printf '    <PointsPerLine value="40" />\n    <LabelPositionPct value="5.000000" />\n    <LabelSize value="8" />\n'
  chartix_ranged '    ' LineType 0 2 0
  printf '    <Color value="8421504" />\n'  # contours in grey, apart from the curve
  chartix_axis '    ' 0 "${TS_TEMPERATURE:-81:6:1:0}"
  chartix_axis '    ' 1 "${TS_SALINITY:-70:49:1:0}"
  printf '  </TS_PlotSetup>\n</Chartix>\n'
}
