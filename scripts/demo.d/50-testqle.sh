# Battery endurance of two moored deployments, from a test script.
set -euo pipefail
cd "$TW_DEMO_DIR"
cat > endurance.xml <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<TestScript model="any" comm="any" firmware="9" >
  <Instrument model="TWL69plus" comm="RS-232" firmware="1" >
    <PressureSensorType>0</PressureSensorType>
    <PumpType>1</PumpType>
    <PumpMode>2</PumpMode>
    <SampleIntervalSeconds>300</SampleIntervalSeconds>
    <AuxiliarySensors count="0" />
    <BatteryType>2</BatteryType>
    <DeploymentTemperature>1.00000e+001</DeploymentTemperature>
  </Instrument>
  <Instrument model="TWL81" comm="RS-485" firmware="0" >
    <PressureSensorType>1</PressureSensorType>
    <SampleIntervalSeconds>600</SampleIntervalSeconds>
    <NCycles>2</NCycles>
    <TWL81SamplingType>1</TWL81SamplingType>
    <NumberOfInstrumentsQueried>3</NumberOfInstrumentsQueried>
    <CommunicationRatePerHour>2</CommunicationRatePerHour>
    <BatteryType>1</BatteryType>
  </Instrument>
</TestScript>
XML
"$TW_BIN/TestQLE" endurance.xml endurance.txt
echo "-- the reports are also in endurance.txt ($(wc -l < endurance.txt) lines)"
