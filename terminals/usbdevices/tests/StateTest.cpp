// The instrument state: the file the state worker writes from a simulated
// instrument, the record read back from it, and the hardware data.
#include <memory>

#include "platform/instruments/UsbInstrument.h"
#include "platform/os/Clock.h"
#include "platform/testing/GoldenFile.h"
#include "terminal/link/Application.h"
#include "terminals/usbdevices/GetInstrumentState.h"
#include "terminals/usbdevices/InstrumentState.h"
#include "terminals/usbdevices/TemporaryFiles.h"
#include "terminals/usbdevices/tests/UsbHarness.h"

namespace {

using namespace usbtest;
using namespace usbDevices;

// The window records the messages the workers post when they are done. One window serves a whole
// test, so its counts add up over the rounds of a loop.
class StateTest : public CUsbFixture {
 protected:
  void SetUp() override {
    CUsbFixture::SetUp();
    TWTerminal::SetApplication(9);
  }
  // Runs even when an ASSERT has ended the test early, so a reader that never reached its Cleanup
  // still has its temporary files deleted.
  void TearDown() override {
    DeleteTemporaryFiles();
    CUsbFixture::TearDown();
  }
  // The caller owns the instrument and has to hold the pointer for as long as an entry or a worker
  // uses its link.
  std::unique_ptr<tw::instruments::CUsbInstrument> Plug(const std::string& type, const std::string& serial) {
    return StartUsbInstrument(type, serial);
  }
  // Only the link tells one item from another. The instance ID is the same for all of them, so a
  // test that needs two distinct devices in one list cannot rely on it.
  static CListBoxItemData Item(const std::string& link) {
    CListBoxItemData item;
    item.m_strDeviceInstanceID = "USB\\VID_1209&PID_0001\\1-1";
    item.m_strSymbolicLink = link;
    item.bIsTWL = TRUE;
    return item;
  }
  // The record is handed back whether or not the parse succeeded, so a case that expects a refusal
  // can also check what the fields hold then. Each call writes the same state.xml in the sandbox.
  SInstrumentState ParseText(const std::string& text, BOOL* parsed) {
    const std::string path = tw::testing::WriteFile(tw::testing::SandboxDir() / "state.xml", text).string();
    CParseInstrumentState parser;
    *parsed = parser.Parse(path);
    // Moved out because a copied record loses its events, CalDate, ADCRatio and path, as the copy
    // test below shows. With a copy here the event summary checks would find no events.
    return std::move(parser.GetState());
  }

  CRecordingWindow window;
};

// The state file as the program writes it, from each simulated logger; read back,
// its record holds what the panels show.
TEST_F(StateTest, TheStateFileOfASimulatedLoggerIsAsKeptAndReadsBack) {
  // It stands outside the loop, so both loggers are read at the same standing time and the kept
  // files can hold fixed dates.
  tw::os::ManualClock clock;  // the instruments' clocks read 2000-01-01T00:00:00
  const struct {
    const char* type;
    const char* serial;
    const char* golden;
  } loggers[] = {{"TWL83plus", "0831234", "twl83plus_state.xml"}, {"TWL97", "0970000042", "twl97_state.xml"}};
  for (const auto& logger : loggers) {
    SCOPED_TRACE(logger.type);
    auto instrument = Plug(logger.type, logger.serial);
    CGetInstrumentState reader(&window);
    ASSERT_TRUE(reader.CreateParserWindow());
    CDeviceListEntry entry(Item(instrument->SymbolicLink()));
    // Taken before Start, since the window is shared by both rounds: the message left by the first
    // logger must not pass for the second one's. If the count stands at 1 here, the wait below
    // ends only at 2.
    const int before = window.Count(WM_INSTRUMENT_STATE_DONE);
    ASSERT_TRUE(reader.Start(&entry));
    ASSERT_TRUE(window.PumpUntil([&] { return window.Count(WM_INSTRUMENT_STATE_DONE) > before; }));
    // A copy of the path, still good for the SourcePath check after the reader's Cleanup.
    const std::string path = reader.GetWorkingPath();
    EXPECT_NE(path.find("/IST"), std::string::npos) << path;
    // Any change to what the worker writes shows up here first, before the file is loaded into a
    // record, so a failure tells a changed file from a changed parser.
    tw::testing::ExpectSameAsGoldenFile(tw::testing::ReadFile(path),
                                        std::filesystem::path(TW_TEST_SOURCE_DIR) / "golden" / logger.golden);
    ASSERT_TRUE(entry.LoadInstrumentState(path));
    reader.Cleanup();
    ASSERT_TRUE(entry.m_pRecord);
    const SInstrumentState& state = *entry.m_pRecord;
    EXPECT_EQ(state.SourcePath, path);
    EXPECT_EQ(state.DeviceType, logger.type);
    EXPECT_EQ(state.SerialNumber, logger.serial);
    EXPECT_EQ(state.DateTime, "2000-01-01T00:00:00");
    EXPECT_EQ(state.Samples, 1000);
    EXPECT_EQ(state.BatterySamples, 1000);
    EXPECT_EQ(state.BatteryInstalled, "2023-12-31T00:00:00");
    EXPECT_GT(state.BytesFree, 0);
    // The display string is the type and the last five digits of the serial number: 0831234 gives
    // "TWL83plus - 31234" and 0970000042 gives "TWL97 - 00042". A logger added to the table needs
    // a serial number of at least five characters, or substr throws here.
    EXPECT_EQ(entry.m_strDisplayString, std::string(logger.type) + " - " +
                                            std::string(logger.serial).substr(std::string(logger.serial).size() - 5));
    // These fields are checked for the TWL97 alone; what the TWL83plus writes in their place is
    // covered by its golden file.
    if (std::string(logger.type) == "TWL97") {
      EXPECT_EQ(state.SamplePeriod, 60);
      EXPECT_EQ(state.NumEvents, 3);
      EXPECT_EQ(state.DelayedStart, "2000-01-01T00:00:00");
      EXPECT_EQ(state.CalDate, "12-Mar-2013");
      EXPECT_DOUBLE_EQ(state.A3, 8.76741e-08);
      EXPECT_DOUBLE_EQ(state.ADCRatio, 10000.0);
      EXPECT_EQ(GetEventSummaryText(state),
                "Total events found: 3\n\nEvent summary:\n(Information) Power On Reset = 2\nLow Battery = 1\n");
    }
    instrument->Stop();
  }
}

TEST_F(StateTest, TheRecordReadsEachElementWhereItBelongs) {
  // The root and InstrumentState elements are opened here and closed by none of the bodies, so
  // every case is a file that breaks off. A parser that insisted on the closing tags would fail
  // them all.
  const char* const head =
      "<?xml version=\"1.0\"?>\r\n<TWLDataUploadFile>\r\n<InstrumentState>\r\n";
  const struct {
    const char* name;
    const char* body;
    BOOL parsed;
    std::function<void(const SInstrumentState&)> check;
  } cases[] = {
      {"a sample period of 0 is half a second",
       "<HardwareData DeviceType='TWL97' SerialNumber='1'/><ConfigurationData><Settings samplePeriod='0'/>"
       "</ConfigurationData>",
       TRUE, [](const SInstrumentState& s) { EXPECT_EQ(s.SamplePeriod, 0.5); }},
      {"and so is one of 0.5, read as a whole number",
       "<HardwareData DeviceType='TWL97' SerialNumber='1'/><Settings syncMode='0' samplePeriod='0.5'/>", TRUE,
       [](const SInstrumentState& s) { EXPECT_EQ(s.SamplePeriod, 0.5); }},
      {"samples of the battery and of a summary outside the status are not the memory's",
       "<StatusData><Battery><Samples>77</Samples></Battery><MemorySummary><Samples>12.9</Samples>"
       "<Bytes>4096</Bytes></MemorySummary></StatusData><MemorySummary><Samples>99</Samples></MemorySummary>"
       "<HardwareData DeviceType='TWL83plus' SerialNumber='12345'/>",
       TRUE,
       [](const SInstrumentState& s) {
         EXPECT_EQ(s.BatterySamples, 77);
         // 12.9 is cut to 12, not rounded. The 99 comes later in the file but stands outside
         // StatusData, so it does not replace the 12.
         EXPECT_EQ(s.Samples, 12);
         EXPECT_EQ(s.Bytes, 4096);
       }},
      {"the serial number before the device type leaves both empty",
       "<HardwareData SerialNumber='12345' DeviceType='TWL83plus'/>", FALSE,
       [](const SInstrumentState& s) {
         // The order of the attributes matters to this parser: DeviceType has to come before
         // SerialNumber. The hardware-data worker, tested further down, takes them in either
         // order.
         EXPECT_EQ(s.DeviceType, "");
         EXPECT_EQ(s.SerialNumber, "");
       }},
      {"a file cut short after its hardware data loads",
       "<StatusData><DateTime>2024-03-05T12:00:00</DateTime></StatusData>\r\n"
       "<HardwareData DeviceType='TWL83plus' SerialNumber='12345'><FirmwareVersion>1.1</FirmwareVersion>"
       "</HardwareData>\r\n",
       TRUE,
       [](const SInstrumentState& s) {
         EXPECT_EQ(s.FirmwareVersion, "1.1");
         EXPECT_EQ(s.DateTime, "2024-03-05T12:00:00");
       }},
      {"T0 to T3 and a0 to a3 are A0 to A3, the last one read winning",
       "<HardwareData DeviceType='TWL97' SerialNumber='1'/><CalibrationCoefficients><Calibration>"
       "<A0>1</A0><T0>2</T0><a1>3</a1><T2>4</T2><a3>5e-8</a3><T3>6e-8</T3></Calibration></CalibrationCoefficients>",
       TRUE,
       [](const SInstrumentState& s) {
         // A0 is given as 1 and then T0 as 2, so 2 stays; in the same way a3 yields to the T3
         // after it. A1 and A2 are given once each, under one name of the pair.
         EXPECT_EQ(s.A0, 2);
         EXPECT_EQ(s.A1, 3);
         EXPECT_EQ(s.A2, 4);
         EXPECT_EQ(s.A3, 6e-8);
       }},
      {"events by their type and count; the summary's count only inside the status",
       "<EventSummary numEvents='9'/><StatusData><EventSummary numEvents='2'/></StatusData>"
       "<HardwareData DeviceType='TWL97' SerialNumber='1'/><EventCounters><EventList>"
       "<Event type='WatchDogReset' count='2'/><Event count='5' type='LowBattery'/><Event type='Mystery' count='1'/>"
       "</EventList></EventCounters>",
       TRUE,
       [](const SInstrumentState& s) {
         EXPECT_EQ(s.NumEvents, 2);
         // The total is the status's numEvents, not a sum of the list. LowBattery is missing
         // because its count stands before its type, and the unknown Mystery keeps its count but
         // has an empty description, hence the bare " = 1".
         EXPECT_EQ(GetEventSummaryText(s),
                   "Total events found: 2\n\nEvent summary:\n(Severe) Watch Dog Reset = 2\n = 1\n");
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    BOOL parsed = FALSE;
    const SInstrumentState state = ParseText(std::string(head) + c.body, &parsed);
    EXPECT_EQ(parsed, c.parsed);
    c.check(state);
  }
  // A tag added to or taken from the parser's table has to be matched by this number.
  EXPECT_EQ(CDataFileEventHandler::GetNumberOfKnownTags(), 54);
  // The form of the name does not settle the text: Error44 has none, Error59 gets a plain one, and
  // Error22 is described as an information event.
  EXPECT_EQ(GetEventDescription("Error44"), "");
  EXPECT_EQ(GetEventDescription("Error59"), "Error 59");
  EXPECT_EQ(GetEventDescription("Error22"), "(Information) Event 22");
}

TEST_F(StateTest, ACopyOfARecordLeavesOutThePathDateRatioAndEvents) {
  BOOL parsed = FALSE;
  // Here there is neither an XML declaration nor a root element, only elements side by side, and
  // the parser still accepts them.
  SInstrumentState state = ParseText(
      "<HardwareData DeviceType='TWL97' SerialNumber='0970000042'/><StatusData><ADCRatio><Ratio>3.5</Ratio>"
      "</ADCRatio></StatusData><Calibration><CalDate>1-Jan-2020</CalDate><A0>7</A0></Calibration>"
      "<EventList><Event type='LowBattery' count='1'/></EventList>",
      &parsed);
  ASSERT_TRUE(parsed);
  // Code that needs the events or the calibration date must move the record or share it by
  // pointer, since a copy drops them without any sign.
  const SInstrumentState copy(state);
  EXPECT_EQ(copy.DeviceType, "TWL97");
  EXPECT_EQ(copy.A0, 7);
  EXPECT_EQ(copy.SourcePath, "");
  EXPECT_EQ(copy.CalDate, "");
  EXPECT_EQ(copy.ADCRatio, 0);
  EXPECT_TRUE(copy.Events.empty());
}

// The hardware-data worker takes the identity by name, in any order, and
// keeps no more of it than the program's fields hold.
TEST_F(StateTest, TheHardwareDataWorkerTakesTheIdentityByNameAndBounded) {
  // Long enough to be cut only while kMaxIdentityText stays below 80.
  const std::string longType(80, 'T');
  const struct {
    const char* name;
    std::string reply;
    const char* type;
    const char* serial;
    const char* display;
  } cases[] = {
      {"serial number first", "<HardwareData SerialNumber='0831234' DeviceType='TWL83plus'><x/></HardwareData>",
       "TWL83plus", "0831234", "TWL83plus - 31234"},
      {"a device type too long", "<HardwareData DeviceType='" + longType + "' SerialNumber='0831234'><x/></HardwareData>",
       "", "0831234", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A scripted device stands in for the simulated logger, so that the reply can have its
    // attributes in any order and of any length.
    CScriptedDevice device(root, "HD");
    CDeviceListEntry entry(Item(device.Link()));
    CGetHardwareData hardwareData(window.GetSafeHwnd());
    const int before = window.Count(WM_HARDWARE_DATA_DONE);
    ASSERT_TRUE(hardwareData.Start(&entry));
    // The reply is sent only once the whole command has arrived, so it cannot come ahead of the
    // request.
    EXPECT_EQ(device.ReceiveUntil("GetHD\r\n"), "GetHD\r\n");
    device.Send(c.reply + "<Executed/>");
    ASSERT_TRUE(window.PumpUntil([&] { return window.Count(WM_HARDWARE_DATA_DONE) > before; }));
    hardwareData.Cleanup();
    // An empty type in the table stands for the long one cut to the limit. The empty display
    // string below works alike and is built from the type the entry kept.
    EXPECT_EQ(entry.m_strDeviceType, *c.type ? std::string(c.type) : longType.substr(0, kMaxIdentityText));
    EXPECT_EQ(entry.m_strSerialNumber, c.serial);
    EXPECT_EQ(entry.m_strDisplayString, *c.display ? std::string(c.display) : entry.m_strDeviceType + " - 31234");
  }
}

}  // namespace
