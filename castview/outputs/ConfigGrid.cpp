/*
 * Fills a two-column grid, label and value, with an instrument's configuration. CreateConfigGrid
 * picks the grid class for an instrument type, BuildLayout creates the window, and the display
 * methods then write rows from the top down. Most row helpers return the next free row, so calls
 * can be chained and optional rows close up. Clicks on values are passed to the owner as a command
 * to modify the configuration file.
 */
#include "castview/outputs/ConfigGrid.h"

#include <cstdio>

#include "platform/builddlg/DynDlg.h"
#include "platform/config/ConfigCTD.h"
#include "platform/config/Sensor.h"
#include "platform/os/Files.h"

namespace CV2004 {
namespace {

// Indexed by the instrument type, so the order must follow the type numbers. An entry left out at
// the end would be a null pointer, not a compile error.
const char* const kTypeNames[kInstrumentTypeCount] = {
    "66 Oxbow CTD",           "66plus Oxbow CTD",        "69 Oxbow CTD",
    "69plus Oxbow CTD",       "71 Oxbow Thermosal",      "72 Stowlog CTD",
    "87 Wakeline Thermosal",  "89 Darter CTD",           "264plus/267plus CTD",
    "TWL 48271S UCTD",        "TWL 66plus V2 Oxbow CTD", "TWL 69plus V2 Oxbow CTD",
    "TWL 71 V2 Oxbow Thermosal", "Payload CTD",          "Minnow",
    "TWL 72plus Stowlog CTD"};

// The format must take an int and then a string; text beyond 255 characters is cut off.
std::string Format(const char* format, int number, const char* text) {
  char buffer[256];
  std::snprintf(buffer, sizeof buffer, format, number, text);
  return buffer;
}

}  // namespace

// Read once: the grids keep the colours the program started with.
COLORREF CConfigGrid::ButtonFace() {
  static const COLORREF color = GetSysColor(COLOR_BTNFACE);
  return color;
}

COLORREF CConfigGrid::WindowColor() {
  static const COLORREF color = GetSysColor(COLOR_WINDOW);
  return color;
}

// An unknown type gives an empty string, not null, so the result can be shown as it is.
const char* GetConfigGridTypeName(int type) {
  return type >= 0 && type < kInstrumentTypeCount ? kTypeNames[type] : "";
}

// The grid is made with new. A type without a case here gives null, even if kTypeNames has a name
// for it, so the caller must test the result.
CConfigGrid* CreateConfigGrid(int type, CWnd* owner) {
  switch (type) {
    case CTD_66: return new CConfigGrid_66Oxbow(owner);
    case CTD_66PLUS: return new CConfigGrid_66plusOxbow(owner);
    case CTD_69: return new CConfigGrid_69Oxbow(owner);
    case CTD_69PLUS: return new CConfigGrid_69plus(owner);
    case CTD_71: return new CConfigGrid_71Thermosal(owner);
    case CTD_72: return new CConfigGrid_72Stowlog(owner);
    case CTD_87: return new CConfigGrid_87thermosalinograph(owner);
    case CTD_89: return new CConfigGrid_89Darter(owner);
    case CTD_264PLUS: return new CConfigGrid_264plus267plus(owner);
    case CTD_66PLUS_V2: return new CConfigGrid_66V2Oxbow(owner);
    case CTD_69PLUS_V2: return new CConfigGrid_69V2Oxbow(owner);
    case CTD_71_V2: return new CConfigGrid_71V2Thermosal(owner);
    case CTD_72PLUS: return new CConfigGrid_72Plus(owner);
    default: return nullptr;
  }
}

// The owner becomes the parent window, so it must be set before this is called.
int CConfigGrid::BuildLayout(const RECT& rect, UINT id, const std::vector<int>& widths, int rows) {
  CGridAssist assist(0, 11, widths.data(), 11, static_cast<int>(widths.size()), rows, 11, 0);
  assist.SetParent(m_pOwner);
  assist.BuildGridEx(*this, id);
  SetNumberRows(rows, FALSE);
  // MoveWindow takes a width and height, not a right and bottom edge: left 10 and right 210 make a
  // width of 200.
  MoveWindow(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, FALSE);
  return 1;
}

void CConfigGrid::OnSetup() { SetUserSizingMode(0); }

void CConfigGrid::OnRClicked(int col, long, int updn, RECT*, POINT*, BOOL processed) {
  // The grid reports the press and the release; one click asks once.
  if (!processed && !updn && col > 0 && m_pOwner) m_pOwner->PostMessage(WM_COMMAND, MAKEWPARAM(IDC_MODIFY_CON_FILE, 0), 0);
}

// Column 0 holds the labels and is ignored. The command is posted, not sent, so this handler
// returns before the owner acts on it.
void CConfigGrid::OnDClicked(int col, long, RECT*, POINT*, BOOL processed) {
  if (!processed && col > 0 && m_pOwner) m_pOwner->PostMessage(WM_COMMAND, MAKEWPARAM(IDC_MODIFY_CON_FILE, 0), 0);
}

int CConfigGrid::SetRow(int row, const std::string& label, const std::string& value, COLORREF valueColor) {
  // A row outside the grid draws nothing but still moves the count on: in a grid of 10 rows, row
  // 10 returns 11. Chained calls therefore need no check of their own at the bottom.
  if (row < 0 || row >= GetNumberRows()) return row + 1;
  QuickSetText(0, row, label.c_str());
  QuickSetAlignment(0, row, UG_ALIGNLEFT);
  QuickSetBackColor(0, row, ButtonFace());
  QuickSetText(1, row, value.c_str());
  QuickSetBackColor(1, row, valueColor);
  return row + 1;
}

int CConfigGrid::SetRow(int row, const std::string& label, const std::string& value) {
  return SetRow(row, label, value, WindowColor());
}

int CConfigGrid::YesNoRow(int row, const std::string& label, int flag) {
  return SetRow(row, label, flag ? "Yes" : "No");
}

int CConfigGrid::NumberRow(int row, const std::string& label, int value) {
  return SetRow(row, label, std::to_string(value));
}

// Null for a missing holder, a missing configuration or another type, so one test by the caller
// covers all three.
CCTD* CConfigGrid::ConfigurationOfType(CConfigCTD* holder, int type) {
  CCTD* configuration = holder ? holder->GetCTD() : nullptr;
  return configuration && configuration->GetCTD_ID() == type ? configuration : nullptr;
}

// Returns the next free row, or -1 when there is no configuration or its type has no name. Test
// for -1 before chaining: SetRow would turn it into 0 and the following row would land at the top.
int CConfigGrid::CommonDisplay(CConfigCTD* holder, int row) {
  // Done before the checks, so the label column is coloured even when there is nothing to show.
  for (long r = 0; r < GetNumberRows(); ++r) QuickSetBackColor(0, r, ButtonFace());
  CCTD* configuration = holder ? holder->GetCTD() : nullptr;
  if (!configuration) return -1;
  const int type = configuration->GetCTD_ID();
  if (type < 0 || type >= kInstrumentTypeCount) return -1;
  const std::string path = holder->GetConFilePath();
  row = SetRow(row, "Configuration file opened", path.empty() ? std::string() : tw::os::FileNameOfPath(path));
  return SetRow(row, "Instrument type", kTypeNames[type]);
}

// Takes three rows, or four when position data is added: starting at row 5 it returns 8 or 9.
int CConfigGrid::ShowNMEAOptions(const CCTD& configuration, int row) {
  row = YesNoRow(row, "NMEA position data added", configuration.GetbNMEA_Added());
  row = YesNoRow(row, "NMEA depth data added", configuration.GetbDepthAdded());
  row = YesNoRow(row, "NMEA time added", configuration.GetbNMEA_TimeAdded());
  if (configuration.GetbNMEA_Added())
    row = SetRow(row, "NMEA device connected to", configuration.GetbNMEA_PC() ? "PC" : "deck unit");
  return row;
}

int CConfigGrid::SetupChannels(int row) {
  if (row < 0 || row >= GetNumberRows()) return 1;
  SetRow(row, "Channel", "Sensor", ButtonFace());
  return 1;
}

int CConfigGrid::ShowChannels(const CCTD& configuration, int row) {
  SetupChannels(row);
  // Steps past the heading, so channel i stands at row + i in both loops below.
  ++row;
  const int locked = configuration.GetNumChannelLock();
  auto sensorName = [&](int channel) {
    const CSensor* sensor = configuration.GetSensor(channel);
    return std::string(sensor ? sensor->GetSensorName() : "");
  };
  for (int i = 0; i < locked; ++i)
    SetRow(row + i, Format("%d. %s", i + 1, configuration.GetChannelName(i)), sensorName(i), kLockedChannelColor);
  const int voltages = configuration.GetNumVoltAdd();
  const int firstVoltage = voltages > 0 ? configuration.AddExtVoltFrom() : -1;
  // Without voltage channels the range runs from -1 to -2, which no channel index can satisfy.
  const int lastVoltage = voltages > 0 ? firstVoltage + voltages - 1 : -2;
  int voltage = 0;
  for (int i = locked; i < configuration.GetNumChannelMax(); ++i) {
    if (i < configuration.GetNumChannel()) {
      std::string label = Format("%d. %s", i + 1, configuration.GetChannelName(i));
      // Voltages are numbered from 0 apart from the channel number: if five channels are locked
      // and eight voltages start at index 5, channels 6 to 13 end in 0 to 7.
      if (i >= firstVoltage && i <= lastVoltage) label += " " + std::to_string(voltage++);
      SetRow(row + i, label, configuration.SensorNameOrdinal(i),
             configuration.CanChangeSensor(i) ? WindowColor() : kLockedChannelColor);
    } else {
      // Blanks the slots up to the instrument's maximum, so that channels of a configuration shown
      // earlier do not remain.
      SetRow(row + i, "", "", ButtonFace());
    }
  }
  RedrawAll();
  return 1;
}

}  // namespace CV2004
