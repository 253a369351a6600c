// The configuration grids: each type's rows as one table over real
// configurations, the shapes, the clicks that ask to modify, and the keys
// that let the focus leave the grid.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "castview/outputs/ConfigGrid.h"
#include "castview/outputs/ConfigurePropertySheet.h"
#include "platform/builddlg/DynDlg.h"
#include "platform/config/72PlusCTD.h"
#include "platform/config/ConfigCTD.h"
#include "platform/config/Sensor.h"
#include "platform/mfc/TestDriver.h"

namespace CV2004 {
namespace {

using tw::mfc::TestDriver;

constexpr UINT kPlaceholder = 10038;

// A window that hosts a grid and records the commands and messages it gets.
class CGridHost : public CModelessDynDlg {
 public:
  // Builds and creates the dialog at once, so a test has a real parent window as soon as the
  // object exists. The one control is a frame whose rectangle marks where the grid goes.
  CGridHost() {
    CBuildDlg builder;
    builder.SetDlg(WS_POPUP | WS_CAPTION | DS_SETFONT, "Grid");
    builder.SetControl(kPlaceholder, WC_STATIC, WS_CHILD | WS_VISIBLE | SS_BLACKFRAME, "", 327, 235);
    builder.SetX(8, kPlaceholder);
    builder.SetY(8, kPlaceholder);
    builder.SetMargins(8, 6);
    CreateModelessDynDlg(builder);
  }
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    // The low word of wParam is the command's id; the notification code in the high word is not
    // recorded.
    commands.push_back(LOWORD(wParam));
    return CModelessDynDlg::OnCommand(wParam, lParam);
  }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // The test for a range relies on the focus messages having consecutive numbers from BACKWARD
    // to INTO.
    if (message >= WM_GRID_FOCUS_BACKWARD && message <= WM_GRID_FOCUS_INTO) messages.push_back(message);
    return CModelessDynDlg::WindowProc(message, wParam, lParam);
  }
  std::vector<UINT> commands, messages;
};

// The host is declared before the grid, so the grid is destroyed first, while its parent still
// exists. Holding the host by pointer keeps its address the same when the struct is returned.
struct SShown {
  std::unique_ptr<CGridHost> host = std::make_unique<CGridHost>();
  std::unique_ptr<CConfigGrid> grid;
  int displayed = 0;
};

SShown Show(CConfigCTD& holder, int type) {
  SShown shown;
  shown.grid.reset(CreateConfigGrid(type, shown.host.get()));
  // A type without a grid gives a null grid and leaves displayed at 0, so callers check the grid
  // before they use it.
  if (!shown.grid) return shown;
  CRect place;
  shown.host->GetDlgItem(kPlaceholder)->GetWindowRect(&place);
  // GetWindowRect gives screen coordinates, while the grid is placed as a child in the host's
  // client area.
  shown.host->ScreenToClient(&place);
  EXPECT_EQ(shown.grid->InitializeGridLayout(place, kPlaceholder), 1);
  shown.displayed = shown.grid->DisplayCTD(&holder);
  return shown;
}

// The rows that hold text, as "label|value" (and "|third" for three columns).
std::vector<std::string> Rows(CConfigGrid& grid) {
  std::vector<std::string> rows;
  for (long r = 0; r < grid.GetNumberRows(); ++r) {
    std::string row = std::string(grid.QuickGetText(0, r)) + "|" + grid.QuickGetText(1, r);
    if (grid.GetNumberCols() > 2) row += std::string("|") + grid.QuickGetText(2, r);
    // A row without text reads "|" with two columns and "||" with three, and is dropped. An index
    // into the result is therefore not a row number of the grid.
    if (row != "|" && row != "||") rows.push_back(row);
  }
  return rows;
}

// Applies the settings before the configuration goes into the holder; a key or value that is
// refused fails the test under the key's name. Settings not listed keep their defaults.
CConfigCTD Holder(int type, const std::vector<std::pair<const char*, int>>& settings) {
  CConfigCTD holder;
  CCTD* configuration = CreateCTDObject(type);
  for (auto [key, value] : settings) EXPECT_EQ(configuration->SetSetting(key, value), 1) << key;
  holder.SetCTD(configuration);
  // The grids show only the last part of this path, deck.xmlcon.
  holder.SetConFilePath("/cruise/config/deck.xmlcon");
  return holder;
}

class ConfigGridTest : public ::testing::Test {
 protected:
  // Whatever the driver reports as unexpected fails the running test with the driver's text.
  void SetUp() override { driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << what; }; }
  TestDriver driver;
};

// Finds a channel's index by its key, since the index depends on the configuration. It gives -1 if
// no channel has the key.
int ChannelOfKey(const CCTD& configuration, const std::string& key) {
  const std::vector<SChannel> channels = configuration.GetChannels();
  for (std::size_t i = 0; i < channels.size(); ++i)
    if (channels[i].key == key) return static_cast<int>(i);
  return -1;
}

TEST_F(ConfigGridTest, EachGridShowsItsInstrumentsRows) {
  const std::vector<std::string> common69 = {"Configuration file opened|deck.xmlcon", "Instrument type|69plus Oxbow CTD",
                                             "Pressure sensor type|Strain Gauge", "External voltage channels|0"};
  const std::vector<std::string> channels69 = {"Channel|Sensor", "1. Frequency|Temperature",
                                               "2. Frequency|Conductivity", "3. Pressure|Pressure, Strain Gauge with TC"};
  // Takes the first list by value and appends to that copy, so the shared pieces stay unchanged
  // from case to case.
  auto join = [](std::vector<std::string> a, const std::vector<std::string>& b, const std::vector<std::string>& c) {
    a.insert(a.end(), b.begin(), b.end());
    a.insert(a.end(), c.begin(), c.end());
    return a;
  };
  const std::vector<std::string> flags69 = {"Surface par voltage added|No", "Scan time added|No"};
  const std::vector<std::string> noNmea = {"NMEA position data added|No", "NMEA depth data added|No",
                                           "NMEA time added|No"};
  const std::vector<std::string> common87 = {
      "Configuration file opened|deck.xmlcon", "Instrument type|87 Wakeline Thermosal", "Sample interval seconds|10",
      "Output conductivity|Yes", "Output salinity|No", "Output sound velocity|No"};
  struct Case {
    const char* name;
    int type;
    // Only what differs from the defaults. Mode 1 with an interval of 120 replaces the row for
    // scans to average with one for the sample interval, and the row for the NMEA device's
    // connection appears only once NMEA data is added.
    std::vector<std::pair<const char*, int>> settings;
    std::vector<std::string> rows;
  } cases[] = {
      {"69plus profile", CTD_69PLUS, {{"ScansToAvg", 4}},
       join(common69, {"Mode|Profile", "Scans to average|4"}, join(noNmea, flags69, channels69))},
      {"69plus moored", CTD_69PLUS, {{"Mode", 1}, {"SampleInterval", 120}},
       join(common69, {"Mode|Moored", "Sample interval seconds|120"}, join(noNmea, flags69, channels69))},
      {"69plus with its NMEA device on the PC", CTD_69PLUS, {{"NMEA_Added", 1}, {"NMEA_PC", 1}},
       join(common69, {"Mode|Profile", "Scans to average|1"},
            join({"NMEA position data added|Yes", "NMEA depth data added|No", "NMEA time added|No",
                  "NMEA device connected to|PC"},
                 flags69, channels69))},
      {"69plus with its NMEA device on the deck unit", CTD_69PLUS, {{"NMEA_Added", 1}},
       join(common69, {"Mode|Profile", "Scans to average|1"},
            join({"NMEA position data added|Yes", "NMEA depth data added|No", "NMEA time added|No",
                  "NMEA device connected to|deck unit"},
                 flags69, channels69))},
      {"87 without its junction box", CTD_87, {}, join(common87, {"Use junction box|No"}, {})},
      {"87 with its junction box", CTD_87, {{"UseJunctionBox", 1}, {"NMEA_Added", 1}},
       join(common87, {"Use junction box|Yes", "TWL 82 temperature added|No", "NMEA data added|Yes"}, {})},
  };
  for (const Case& c : cases) {
    CConfigCTD holder = Holder(c.type, c.settings);
    SShown shown = Show(holder, c.type);
    ASSERT_TRUE(shown.grid) << c.name;
    EXPECT_EQ(shown.displayed, 1) << c.name;
    // Whole lists are compared, so a row too many or in another place fails as well as a wrong
    // value.
    EXPECT_EQ(Rows(*shown.grid), c.rows) << c.name;
  }
}

TEST_F(ConfigGridTest, TheTWL72plusShowsItsUsageItsVoltagesAndItsSerialSensors) {
  // The loop value is the Mode setting itself: 1 for collecting in real time, 0 for a file
  // uploaded from memory.
  for (int realTime : {1, 0}) {
    CConfigCTD holder = Holder(CTD_72PLUS, {{"Mode", realTime}});
    auto* c = static_cast<C72PlusCTD*>(holder.GetCTD());
    // One voltage gets a sensor and another the export mark: the sensor's name appears in the row
    // of voltage 2, and the X in the third column of voltage 5. The other voltages stay free.
    ASSERT_TRUE(c->ReplaceSensor(ChannelOfKey(*c, "V2"), CreateSensorObject(SENSOR_PAR)));
    ASSERT_EQ(c->SetExternalVoltageExported(5, 1), 1);
    // Set for both usages, but the serial rows are expected only for the upload.
    ASSERT_EQ(c->SetSerialSensorSetting(1, 2), 1);
    SShown shown = Show(holder, CTD_72PLUS);
    ASSERT_EQ(shown.displayed, 1);
    EXPECT_EQ(shown.grid->GetNumberCols(), 3);
    std::vector<std::string> expected = {"Configuration file opened|deck.xmlcon|",
                                         "Instrument type|TWL 72plus Stowlog CTD|"};
    // The usage text takes two rows, the second with an empty label. The deck unit, baud rate,
    // NMEA, surface par and scan time rows belong to real-time use only.
    if (realTime) {
      expected.insert(expected.end(), {"Configuration file usage:|Collect real-time data and/or|",
                                       "|    process .HEX file|", "Using deck unit|No|", "BaudConsole=|9600|",
                                       "Historic rate|0|", "NMEA position data added|No|", "NMEA depth data added|No|",
                                       "NMEA time added|No|", "Surface par voltage added|No|", "Scan time added|No|"});
    } else {
      expected.insert(expected.end(),
                      {"Configuration file usage:|Process .XML file uploaded|", "|    from CTD memory|"});
    }
    expected.insert(expected.end(),
                    {"Temperature|Temperature|", "Conductivity|Conductivity|", "Pressure|Pressure, Strain Gauge with TC|",
                     "A/D voltage 0|Free|", "A/D voltage 1|Free|", "A/D voltage 2|" +
                         std::string(c->GetSensor(ChannelOfKey(*c, "V2"))->GetSensorName()) + "|",
                     "A/D voltage 3|Free|", "A/D voltage 4|Free|", "A/D voltage 5|Free|X", "A/D voltage 6|Free|",
                     "A/D voltage 7|Free|"});
    if (!realTime)
      for (const CSensor* sensor : c->GetSerialSensors(1)) expected.push_back("Serial RS-232|" + std::string(sensor->GetSensorName()) + "|");
    EXPECT_EQ(Rows(*shown.grid), expected) << "usage " << realTime;
    if (!realTime) {
      // If the list of serial sensors were empty, the expected rows would hold none either and the
      // comparison would prove nothing about them.
      EXPECT_FALSE(c->GetSerialSensors(1).empty());
    }
  }
}

TEST_F(ConfigGridTest, ChannelsAreNumberedWithTheirVoltagesAndLockedOnesAreGreen) {
  CConfigCTD holder = Holder(CTD_69PLUS, {{"NumVoltAdd", 3}});
  SShown shown = Show(holder, CTD_69PLUS);
  const CCTD& c = *holder.GetCTD();
  CConfigGrid& grid = *shown.grid;
  // The number of rows above the channels varies with the settings, so the header is looked up.
  // Channel i then stands in row header + 1 + i.
  long header = -1;
  for (long r = 0; r < grid.GetNumberRows(); ++r)
    if (std::string(grid.QuickGetText(0, r)) == "Channel") header = r;
  ASSERT_GE(header, 0);
  // Channels are numbered from 1 over the whole list and voltages from 0. If the first voltage had
  // index 3, its label would begin with "4. " and end with " 0".
  const int first = c.AddExtVoltFrom();
  for (int v = 0; v < 3; ++v) {
    const std::string label = grid.QuickGetText(0, header + 1 + first + v);
    EXPECT_EQ(label, std::to_string(first + v + 1) + ". " + c.GetChannelName(first + v) + " " + std::to_string(v));
  }
  // Runs past the channels in use up to the maximum. Unused rows have the button colour, and rows
  // whose sensor can be changed have the window colour. The rest, those below the locked count
  // included, have the locked colour.
  for (int i = 0; i < c.GetNumChannelMax(); ++i) {
    const COLORREF expected = i >= c.GetNumChannel()   ? GetSysColor(COLOR_BTNFACE)
                              : c.CanChangeSensor(i) && i >= c.GetNumChannelLock() ? GetSysColor(COLOR_WINDOW)
                                                                                   : kLockedChannelColor;
    EXPECT_EQ(grid.GetCellBackColor(1, header + 1 + i), expected) << "channel " << i;
  }
  EXPECT_EQ(grid.GetCellBackColor(0, 0), GetSysColor(COLOR_BTNFACE));
  EXPECT_EQ(grid.GetUserSizingMode(), 0);
}

TEST_F(ConfigGridTest, TypesWithoutAGridAndAHolderOfAnotherTypeShowNothing) {
  CGridHost host;
  // For these types the function returns null and builds no grid.
  for (int type : {-1, 9, 13, 14, 16}) EXPECT_EQ(CreateConfigGrid(type, &host), nullptr) << type;
  // The grid is made for a 69plus but the holder has a 66, so the display is refused and no row
  // gets any text.
  CConfigCTD holder = Holder(CTD_66, {});
  SShown shown = Show(holder, CTD_69PLUS);
  EXPECT_EQ(shown.displayed, 0);
  EXPECT_TRUE(Rows(*shown.grid).empty());
  // A holder with no configuration at all is refused as well: DisplayCTD() gives 0 and
  // CommonDisplay() gives -1.
  CConfigCTD empty;
  EXPECT_EQ(shown.grid->DisplayCTD(&empty), 0);
  EXPECT_EQ(shown.grid->CommonDisplay(&empty, 0), -1);
}

TEST_F(ConfigGridTest, ClicksOnAValueAskToModifyAndKeysLeaveTheGrid) {
  CConfigCTD holder = Holder(CTD_69PLUS, {});
  SShown shown = Show(holder, CTD_69PLUS);
  CConfigGrid& grid = *shown.grid;
  grid.DoubleClickCell(0, 3);
  grid.ClickCell(0, 3, true);
  // Without pumping, a posted command would still be in the queue and the check for no commands
  // would pass in any case.
  TestDriver::PumpPending();
  EXPECT_TRUE(shown.host->commands.empty()) << "the label column does nothing";
  grid.DoubleClickCell(1, 3);
  grid.ClickCell(1, 4, true);
  TestDriver::PumpPending();
  // One command from the double click and one from the single click, though they were on different
  // rows.
  EXPECT_EQ(shown.host->commands, (std::vector<UINT>{IDC_MODIFY_CON_FILE, IDC_MODIFY_CON_FILE}));

  // Tab and Shift+Tab leave the grid; Return ends the cell and reaches the sheet.
  CGridHost sheet;
  // The sheet is a second host, so the recording shows which window each key reaches: the Tab
  // messages go to the grid's parent, the Return command to the notify window.
  grid.SetNotifyWindow(&sheet);
  grid.SetFocus();
  shown.host->commands.clear();
  // Kept so that the keys can be shown to leave the current cell where it was.
  const long row = grid.GetCurrentRow();
  EXPECT_TRUE(driver.PressKey(VK_TAB));
  EXPECT_TRUE(driver.PressKey(VK_TAB, true));
  EXPECT_TRUE(driver.PressKey(VK_RETURN));
  TestDriver::PumpPending();
  EXPECT_EQ(grid.GetCurrentRow(), row) << "Tab does not move between cells";
  EXPECT_EQ(shown.host->messages, (std::vector<UINT>{WM_GRID_FOCUS_FORWARD, WM_GRID_FOCUS_BACKWARD}));
  EXPECT_EQ(sheet.commands, std::vector<UINT>{ID_USER_HIT_ENTER});
}

TEST_F(ConfigGridTest, AFocusButtonTellsWhereTheFocusCameFrom) {
  CGridHost host;
  CConfigGrid_66Oxbow grid(&host);
  CRect place(0, 0, 100, 100);
  grid.InitializeGridLayout(place, kPlaceholder);
  // The second argument tells the button's place: 1 for the one before the grid, 0 for the one
  // after it. Both get the id the grid was laid out with.
  CGridFocusButton before(kPlaceholder, 1), after(kPlaceholder, 0);
  CButton other;
  before.Create("", WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(0, 0, 0, 0), &host, 10041);
  after.Create("", WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(0, 0, 0, 0), &host, 10042);
  other.Create("x", WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(0, 0, 10, 10), &host, 1);
  // Grid to the button before it gives BACKWARD, grid to the button after it gives FORWARD, and
  // coming from another control gives INTO. Moving from a button to the grid, or from the second
  // button to the other control, sends nothing.
  grid.SetFocus();
  before.SetFocus();
  grid.SetFocus();
  after.SetFocus();
  other.SetFocus();
  before.SetFocus();
  TestDriver::PumpPending();
  EXPECT_EQ(host.messages, (std::vector<UINT>{WM_GRID_FOCUS_BACKWARD, WM_GRID_FOCUS_FORWARD, WM_GRID_FOCUS_INTO}));
}

}  // namespace
}  // namespace CV2004
