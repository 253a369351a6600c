// The rows of each instrument type's configuration grid.
#include <cstdio>

#include "castview/outputs/ConfigGrid.h"
#include "platform/config/264PlusCTD.h"
#include "platform/config/66OxbowCTD.h"
#include "platform/config/69OxbowCTD.h"
#include "platform/config/71ThermosalCTD.h"
#include "platform/config/72PlusCTD.h"
#include "platform/config/72StowlogCTD.h"
#include "platform/config/87ThermosalCTD.h"
#include "platform/config/89DarterCTD.h"
#include "platform/config/ConfigCTD.h"
#include "platform/config/Sensor.h"

namespace CV2004 {
namespace {

// Turns a loaded configuration into label and value rows, with one DisplayCTD per instrument type.
// Each takes the holder's configuration through ConfigurationOfType, casts it to the class that
// has the type's settings and returns 0 if that yields null. The row number then runs through the
// writers: each writes at the row it gets and hands back the next free one, so the order of the
// calls is the order on the screen. ShowChannels ends most reports and gives their result; the 87
// and 72Plus grids redraw and return 1 themselves.
constexpr int kRows = 30;
// Widths of the label and the value column in dialog units, 315 in total.
const std::vector<int> kTwoColumns = {150, 165};

// A name from a table; a value the table does not hold shows its number,
// so a grid never reads past its table.
template <std::size_t N>
std::string NameOf(const char* const (&table)[N], int value) {
  // N comes from the table's own length, so adding a name widens the range by itself. With the two
  // names of kPressure69, value 1 gives "Strain Gauge" while 2 gives "2" and -1 gives "-1".
  return value >= 0 && static_cast<std::size_t>(value) < N ? table[value] : std::to_string(value);
}

// The position of a name is the stored value, so a new name goes at the end and the order must not
// change. The 66 and 69 tables differ: value 1 is "Digiquartz with Temp Comp" here and "Strain
// Gauge" in kPressure69.
const char* const kPressure66[] = {"Digiquartz without Temp Comp", "Digiquartz with Temp Comp", "Strain Gauge",
                                   "No Pressure Sensor"};
const char* const kPressure69[] = {"Digiquartz with Temp Comp", "Strain Gauge"};
// Twelve names for the values 0 to 11. The order within a pair counts: 4 and 5 name the same two
// sensors the other way round.
const char* const kSerialSensors66[] = {"None",           "Temperature, TWL 82", "GTD-DO",           "GTD-N2",
                                        "GTD-DO, GTD-N2", "GTD-N2, GTD-DO",      "GTD-DO, GTD-DO",   "GTD-N2, GTD-N2",
                                        "Pressure, TWL 91", "Oxygen, Optode",    "WET Labs",         "Oxygen, TWL 98"};
// In the three firmware tables 0 stands for the newer versions and 1 for the older ones.
const char* const kFirmware66[] = {"Version >= 4.0", "Version < 4.0"};
const char* const kFirmware69[] = {"Version >= 3.0", "Version < 3.0"};
const char* const kFirmware72[] = {"Version >= 2.0", "Version < 2.0"};
const char* const kRemoteTemperature[] = {"None", "TWL 7", "TWL 82"};
// The stored value is a position, not a rate: 3 shows "8 scans/sec".
const char* const kOutputRate72[] = {"1 scan/sec", "2 scans/sec", "4 scans/sec", "8 scans/sec"};
const char* const kMode69[] = {"Profile", "Moored"};

std::string Double(double value) {
  char text[64];
  // %lf gives six decimals, so 0.5 shows as "0.500000". snprintf keeps to the buffer and ends the
  // text with a null, so a huge value is cut short rather than written past the end.
  std::snprintf(text, sizeof text, "%lf", value);
  return text;
}

// The TWL 66plus and 66plus V2.
int Show66plus(CConfigGrid& grid, CConfigCTD* holder, int type) {
  // Both types share one class, so the cast cannot tell them apart; `type` does that in
  // ConfigurationOfType. A dynamic_cast of null is null, so the one test below covers a wrong type
  // and a wrong class.
  auto* c = dynamic_cast<C66OxbowPlusCTD*>(CConfigGrid::ConfigurationOfType(holder, type));
  if (!c) return 0;
  int row = grid.CommonDisplay(holder, 0);
  row = grid.SetRow(row, "Pressure sensor type", NameOf(kPressure66, c->GetPressureSensorType()));
  row = grid.NumberRow(row, "External voltage channels", c->GetNumVoltAdd());
  row = grid.SetRow(row, "Serial RS-232 sensor", NameOf(kSerialSensors66, c->GetSerialSensor()));
  // This interval is a floating-point number, unlike the whole seconds of the plain 66.
  row = grid.SetRow(row, "Sample interval seconds", Double(c->GetScanInterval()));
  row = grid.YesNoRow(row, "NMEA position data added", c->GetbNMEA_Added());
  return grid.ShowChannels(*c, row);
}

// The TWL 69plus and 69plus V2.
int Show69plus(CConfigGrid& grid, CConfigCTD* holder, int type) {
  auto* c = dynamic_cast<C69OxbowPlusCTD*>(CConfigGrid::ConfigurationOfType(holder, type));
  if (!c) return 0;
  int row = grid.CommonDisplay(holder, 0);
  row = grid.SetRow(row, "Pressure sensor type", NameOf(kPressure69, c->GetPressureSensorType()));
  row = grid.NumberRow(row, "External voltage channels", c->GetNumVoltAdd());
  row = grid.SetRow(row, "Mode", NameOf(kMode69, c->GetMode()));
  // Mode 1, "Moored", shows the interval; any other value, even one without a name, takes the
  // averaging branch. Either way one row is used, so the rows below keep their places.
  row = c->GetMode() == 1 ? grid.NumberRow(row, "Sample interval seconds", c->GetnSampleInterval())
                          : grid.NumberRow(row, "Scans to average", c->GetnScansToAvg());
  row = grid.ShowNMEAOptions(*c, row);
  row = grid.YesNoRow(row, "Surface par voltage added", c->GetbSPAR_Added());
  row = grid.YesNoRow(row, "Scan time added", c->GetbScanTimeAdded());
  return grid.ShowChannels(*c, row);
}

// The TWL 71 and 71 V2 up to their NMEA rows.
int Show71(CConfigGrid& grid, CConfigCTD* holder, int type, C71ThermosalCTD*& c) {
  // `c` is set before anything can return, so the caller tests it and not the row. Null means that
  // nothing was written and that the -1 must not be used as a row.
  c = dynamic_cast<C71ThermosalCTD*>(CConfigGrid::ConfigurationOfType(holder, type));
  if (!c) return -1;
  int row = grid.CommonDisplay(holder, 0);
  row = grid.SetRow(row, "Remote temperature", NameOf(kRemoteTemperature, c->GetRemoteTempType()));
  row = grid.NumberRow(row, "External voltage channels", c->GetNumVoltAdd());
  // The callers go on from this row with their own NMEA rows: three or four for the 71, two for
  // the 71 V2.
  return grid.NumberRow(row, "Sample interval seconds", c->GetnSampleInterval());
}

}  // namespace

int CConfigGrid_66Oxbow::InitializeGridLayout(const RECT& r, UINT id) { return BuildLayout(r, id, kTwoColumns, kRows); }
int CConfigGrid_66Oxbow::DisplayCTD(CConfigCTD* holder) {
  auto* c = dynamic_cast<C66OxbowCTD*>(ConfigurationOfType(holder, CTD_66));
  if (!c) return 0;
  // Rows count from 0: two common rows and six settings put the channel header on row 8.
  int row = CommonDisplay(holder, 0);
  row = SetRow(row, "Pressure sensor type", NameOf(kPressure66, c->GetPressureSensorType()));
  row = NumberRow(row, "External voltage channels", c->GetNumVoltAdd());
  row = SetRow(row, "Firmware version", NameOf(kFirmware66, c->GetFirmwareVersion()));
  row = NumberRow(row, "Sample interval seconds", c->GetnSampleInterval());
  row = YesNoRow(row, "NMEA position data added", c->GetbNMEA_Added());
  row = YesNoRow(row, "Scan time added", c->GetbScanTimeAdded());
  return ShowChannels(*c, row);
}

int CConfigGrid_66plusOxbow::InitializeGridLayout(const RECT& r, UINT id) {
  return BuildLayout(r, id, kTwoColumns, kRows);
}
int CConfigGrid_66plusOxbow::DisplayCTD(CConfigCTD* holder) { return Show66plus(*this, holder, CTD_66PLUS); }

int CConfigGrid_66V2Oxbow::InitializeGridLayout(const RECT& r, UINT id) {
  return BuildLayout(r, id, kTwoColumns, kRows);
}
int CConfigGrid_66V2Oxbow::DisplayCTD(CConfigCTD* holder) { return Show66plus(*this, holder, CTD_66PLUS_V2); }

int CConfigGrid_69Oxbow::InitializeGridLayout(const RECT& r, UINT id) { return BuildLayout(r, id, kTwoColumns, kRows); }
int CConfigGrid_69Oxbow::DisplayCTD(CConfigCTD* holder) {
  auto* c = dynamic_cast<C69OxbowCTD*>(ConfigurationOfType(holder, CTD_69));
  if (!c) return 0;
  int row = CommonDisplay(holder, 0);
  row = SetRow(row, "Pressure sensor type", NameOf(kPressure69, c->GetPressureSensorType()));
  row = NumberRow(row, "External voltage channels", c->GetNumVoltAdd());
  row = SetRow(row, "Firmware version", NameOf(kFirmware69, c->GetFirmwareVersion()));
  // The bare count of half-second steps, not converted: a stored 4 shows as 4 and means two
  // seconds.
  row = NumberRow(row, "0.5 second intervals", c->Getn0P5_SecInterval());
  // Takes three rows, or four with position data, so whatever follows can sit one row lower from
  // one configuration to the next. Go on from the returned row, not from a fixed number.
  row = ShowNMEAOptions(*c, row);
  row = YesNoRow(row, "Surface par voltage added", c->GetbSPAR_Added());
  row = YesNoRow(row, "Scan time added", c->GetbScanTimeAdded());
  return ShowChannels(*c, row);
}

int CConfigGrid_69plus::InitializeGridLayout(const RECT& r, UINT id) { return BuildLayout(r, id, kTwoColumns, kRows); }
int CConfigGrid_69plus::DisplayCTD(CConfigCTD* holder) { return Show69plus(*this, holder, CTD_69PLUS); }

int CConfigGrid_69V2Oxbow::InitializeGridLayout(const RECT& r, UINT id) {
  return BuildLayout(r, id, kTwoColumns, kRows);
}
int CConfigGrid_69V2Oxbow::DisplayCTD(CConfigCTD* holder) { return Show69plus(*this, holder, CTD_69PLUS_V2); }

int CConfigGrid_71Thermosal::InitializeGridLayout(const RECT& r, UINT id) {
  return BuildLayout(r, id, kTwoColumns, kRows);
}
int CConfigGrid_71Thermosal::DisplayCTD(CConfigCTD* holder) {
  C71ThermosalCTD* c = nullptr;
  int row = Show71(*this, holder, CTD_71, c);
  if (!c) return 0;
  row = ShowNMEAOptions(*c, row);
  row = YesNoRow(row, "Scan time added", c->GetbScanTimeAdded());
  return ShowChannels(*c, row);
}

int CConfigGrid_71V2Thermosal::InitializeGridLayout(const RECT& r, UINT id) {
  return BuildLayout(r, id, kTwoColumns, kRows);
}
int CConfigGrid_71V2Thermosal::DisplayCTD(CConfigCTD* holder) {
  C71ThermosalCTD* c = nullptr;
  int row = Show71(*this, holder, CTD_71_V2, c);
  if (!c) return 0;
  // Written out here rather than through ShowNMEAOptions, so position and depth take two rows
  // whatever their flags are.
  row = YesNoRow(row, "NMEA position data added", c->GetbNMEA_Added());
  row = YesNoRow(row, "NMEA depth data added", c->GetbDepthAdded());
  row = YesNoRow(row, "Scan time added", c->GetbScanTimeAdded());
  return ShowChannels(*c, row);
}

int CConfigGrid_72Stowlog::InitializeGridLayout(const RECT& r, UINT id) {
  return BuildLayout(r, id, kTwoColumns, kRows);
}
int CConfigGrid_72Stowlog::DisplayCTD(CConfigCTD* holder) {
  auto* c = dynamic_cast<C72StowlogCTD*>(ConfigurationOfType(holder, CTD_72));
  if (!c) return 0;
  int row = CommonDisplay(holder, 0);
  row = NumberRow(row, "External voltage channels", c->GetNumVoltAdd());
  row = SetRow(row, "Firmware version", NameOf(kFirmware72, c->GetFirmwareVersion()));
  row = SetRow(row, "Real time data output rate", NameOf(kOutputRate72, c->GetDataOutputRate()));
  row = ShowNMEAOptions(*c, row);
  row = YesNoRow(row, "Surface par voltage added", c->GetbSPAR_Added());
  row = YesNoRow(row, "Scan time added", c->GetbScanTimeAdded());
  return ShowChannels(*c, row);
}

int CConfigGrid_87thermosalinograph::InitializeGridLayout(const RECT& r, UINT id) {
  return BuildLayout(r, id, kTwoColumns, kRows);
}
int CConfigGrid_87thermosalinograph::DisplayCTD(CConfigCTD* holder) {
  auto* c = dynamic_cast<C87ThermosalCTD*>(ConfigurationOfType(holder, CTD_87));
  if (!c) return 0;
  int row = CommonDisplay(holder, 0);
  row = NumberRow(row, "Sample interval seconds", c->GetnSampleInterval());
  row = YesNoRow(row, "Output conductivity", c->GetbOutputConductivity());
  row = YesNoRow(row, "Output salinity", c->GetbOutputSalinity());
  row = YesNoRow(row, "Output sound velocity", c->GetbOutputSoundVelocity());
  row = YesNoRow(row, "Use junction box", c->GetbUseJunctionBox());
  // Without the junction box the report ends at row 6, with it at row 8. No row follows the second
  // one, so its result is dropped.
  if (c->GetbUseJunctionBox()) {
    row = YesNoRow(row, "TWL 82 temperature added", c->GetbTWL82Added());
    YesNoRow(row, "NMEA data added", c->GetbNMEA_Added());
  }
  // There are no channel rows, so this grid redraws itself and returns 1, the value ShowChannels
  // gives the others.
  RedrawAll();
  return 1;
}

int CConfigGrid_89Darter::InitializeGridLayout(const RECT& r, UINT id) { return BuildLayout(r, id, kTwoColumns, kRows); }
int CConfigGrid_89Darter::DisplayCTD(CConfigCTD* holder) {
  auto* c = dynamic_cast<C89DarterCTD*>(ConfigurationOfType(holder, CTD_89));
  if (!c) return 0;
  int row = CommonDisplay(holder, 0);
  row = NumberRow(row, "Scans to average", c->GetnScansToAvg());
  row = ShowNMEAOptions(*c, row);
  row = YesNoRow(row, "Scan time added", c->GetbScanTimeAdded());
  return ShowChannels(*c, row);
}

int CConfigGrid_264plus267plus::InitializeGridLayout(const RECT& r, UINT id) {
  // One row more than the other grids. With position data the settings take 13 rows and the
  // channel header one, which leaves 17 of the 31 for channels; SetRow would drop a row past the
  // end.
  return BuildLayout(r, id, kTwoColumns, kRows + 1);
}
int CConfigGrid_264plus267plus::DisplayCTD(CConfigCTD* holder) {
  auto* c = dynamic_cast<C264PlusCTD*>(ConfigurationOfType(holder, CTD_264PLUS));
  if (!c) return 0;
  int row = CommonDisplay(holder, 0);
  row = NumberRow(row, "Frequency channels suppressed", c->GetNumFreqSuppress());
  row = NumberRow(row, "Voltage words suppressed", c->GetNumVoltWordSuppress());
  // A value without a name shows its number.
  const auto named = [](const char* name, int value) { return *name ? std::string(name) : std::to_string(value); };
  // `named` reads the first character at once, so the description functions have to return a
  // string, never null; an empty one makes the number show.
  row = SetRow(row, "Deck unit or Holdfast", named(C264PlusCTD::GetDeckUnitDescription(c->GetDeckUnit()), c->GetDeckUnit()));
  row = SetRow(row, "Computer interface",
               named(C264PlusCTD::GetComputerInterfaceDescription(c->GetComputerInterface()), c->GetComputerInterface()));
  row = NumberRow(row, "Scans to average", c->GetnScansToAvg());
  row = ShowNMEAOptions(*c, row);
  row = YesNoRow(row, "Surface par voltage added", c->GetbSPAR_Added());
  row = YesNoRow(row, "Scan time added", c->GetbScanTimeAdded());
  return ShowChannels(*c, row);
}

int CConfigGrid_72Plus::InitializeGridLayout(const RECT& r, UINT id) {
  // A narrow third column beside the value takes marks and colors. The widths add up to 315, the
  // same as kTwoColumns.
  return BuildLayout(r, id, {139, 165, 11}, kRows);
}
int CConfigGrid_72Plus::DisplayCTD(CConfigCTD* holder) {
  // SetRow fills the label and the value, so column 2 has to be cleared here or marks and colors
  // of the last report would stay. They move between reports: for an uploaded file the channels
  // start at row 4, in real time at row 12 or 13. The loop runs before the type test, so column 2
  // is blank after a 0 as well.
  for (long r = 0; r < GetNumberRows(); ++r) {
    QuickSetBackColor(2, r, WindowColor());
    QuickSetText(2, r, "");
  }
  auto* c = dynamic_cast<C72PlusCTD*>(ConfigurationOfType(holder, CTD_72PLUS));
  if (!c) return 0;
  int row = CommonDisplay(holder, 0);
  const bool realTime = c->GetMode() == 1;
  // One sentence spread over two rows, the second with an empty label. Any mode but 1 counts as an
  // uploaded file.
  row = SetRow(row, "Configuration file usage:", realTime ? "Collect real-time data and/or" : "Process .XML file uploaded");
  row = SetRow(row, "", realTime ? "    process .HEX file" : "    from CTD memory");
  if (realTime) {
    row = YesNoRow(row, "Using deck unit", c->GetbDeckUnit());
    const char* baud = c->GetInstrumentBaudDescription();
    // A std::string must not be built from null, so a missing description becomes empty text.
    row = SetRow(row, "BaudConsole=", baud ? baud : "");
    row = SetRow(row, "Historic rate", c->GetbHistoricRate() ? "1" : "0");
    row = ShowNMEAOptions(*c, row);
    row = YesNoRow(row, "Surface par voltage added", c->GetbSPAR_Added());
    row = YesNoRow(row, "Scan time added", c->GetbScanTimeAdded());
  }
  for (int i = 0; i < c->GetNumChannelLock(); ++i) {
    const CSensor* sensor = c->GetSensor(i);
    // SetRow skips rows outside the grid, but this cell is written without it, so the row is
    // tested here. The write comes first because SetRow moves `row` on.
    if (row < GetNumberRows()) QuickSetBackColor(2, row, kLockedChannelColor);
    row = SetRow(row, c->GetChannelName(i), sensor ? sensor->GetSensorName() : "", kLockedChannelColor);
  }
  for (int v = 0; v < 8; ++v) {
    const CSensor* sensor = c->GetExternalVoltageSensor(v);
    // The mark does not depend on a sensor being present, so a "Free" channel can carry an X. All
    // eight voltages, 0 to 7, get a row.
    if (row < GetNumberRows()) QuickSetText(2, row, c->GetExternalVoltageExported(v) ? "X" : "");
    row = SetRow(row, "A/D voltage " + std::to_string(v), sensor ? sensor->GetSensorName() : "Free");
  }
  // Serial sensors are listed for an uploaded file only. A null entry takes no row, so the number
  // of these rows varies.
  if (!realTime)
    for (int port = 0; port < 2; ++port)
      for (const CSensor* sensor : c->GetSerialSensors(port))
        if (sensor) row = SetRow(row, "Serial RS-232", sensor->GetSensorName());
  // Blanks the unused rows so that nothing of a longer report stays behind. An uploaded file with
  // three locked channels and no serial sensors uses 4 + 3 + 8 = 15 rows, so 15 to 29 are blanked;
  // a full grid skips the loop. It stops at kRows, the count given to BuildLayout, which is why
  // column 2 needs no test here: keep the two equal.
  for (; row < kRows; ++row) {
    SetRow(row, "", "", ButtonFace());
    QuickSetBackColor(2, row, ButtonFace());
  }
  RedrawAll();
  return 1;
}

}  // namespace CV2004
