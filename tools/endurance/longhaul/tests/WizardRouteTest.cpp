// The wizard's routes driven page by page: the TWL 66 from the model straight
// to its pages, the TWL 97 straight to its interval and Finish, the interface
// page of the others; every page's checks and messages on the way, and the
// Finish report against the library's for the same settings.
#include <memory>

#include "tools/endurance/longhaul/tests/LonghaulTestSupport.h"
#include "tools/endurance/qle/TWL83.h"

namespace longhaul_test {
namespace {

// The caller owns the instrument that the factory returns. The factory also needs an output
// argument, whose value these tests ignore.
std::unique_ptr<CMooredInstrument> Create(int model, int comm, int firmware) {
  int created = 0;
  return std::unique_ptr<CMooredInstrument>(CMooredInstrument::CreateMooredInstrument(model, comm, firmware, created));
}

// The text is read after UpdateResults has rebuilt it, so settings must be complete before this
// call.
std::string FullReport(CMooredInstrument& instrument) {
  instrument.UpdateResults(1);
  return instrument.GetResults();
}

// Follows one deployment through every page of this route, with wrong entries on the way. The
// settings accepted here are repeated on a separate instrument at the end, so a value changed in
// the middle must be changed there too.
TEST_F(LonghaulTest, TheTWL66GoesFromTheModelStraightToItsPagesWithTheirChecks) {
  const int code = Run({}, [&](HWND d) {
    // The TWL 66plus is offered first.
    EXPECT_EQ(Title(d), "Tarnwell Electronics Longhaul Estimator 1.5");
    EXPECT_EQ(TestDriver::CheckState(Page(d), IDC_MODEL_FIRST + 1), BST_CHECKED);
    EXPECT_FALSE(TestDriver::IsEnabled(d, ID_WIZBACK));
    EXPECT_EQ(Text(d, IDC_MODEL_FIRST), "TWL 66 ");
    ChooseModel(d, 0);

    ASSERT_EQ(Title(d), "Pressure Sensor");
    // This route has no interface page, so interface and firmware stay at -1. The comparison
    // instrument at the end is created with the same three numbers.
    EXPECT_EQ(Instrument().GetInstrumentNumber(), 0);
    EXPECT_EQ(Instrument().GetCommType(), -1);
    EXPECT_EQ(Instrument().GetFirmwareRev(), -1);
    EXPECT_EQ(TestDriver::Items(Page(d), IDC_PRESSURE_TYPE),
              (std::vector<std::string>{"none", "Strain gauge", "Digiquartz"}));
    EXPECT_FALSE(TestDriver::IsVisible(Page(d), IDC_PAROS_TIME)) << "the TWL 66 integrates no Digiquartz";
    // A search that may match only at position 0 checks how the report begins; the whole report is
    // printed if it fails.
    EXPECT_EQ(Text(d, IDC_RESULTS).rfind("Longhaul Estimator 1.5\r\n", 0), 0u) << Text(d, IDC_RESULTS);
    EXPECT_EQ(Text(d, IDC_RESULTS).find("Endurance"), std::string::npos) << "no endurance before Finish";
    EXPECT_TRUE(Choose(d, IDC_PRESSURE_TYPE, 1));
    EXPECT_TRUE(Next(d));

    ASSERT_EQ(Title(d), "Moored Pump");
    // The choice made on the page before has been stored by leaving it.
    EXPECT_EQ(Instrument().GetPressureSensorIndex(), 1);
    EXPECT_EQ(TestDriver::Items(Page(d), IDC_PUMP_TYPE),
              (std::vector<std::string>{"none", "8M", "8P Low Pwr 2000 RPM", "8T Low Pwr 2000 RPM"}));
    EXPECT_TRUE(Choose(d, IDC_PUMP_TYPE, 2));
    EXPECT_FALSE(TestDriver::IsVisible(Page(d), IDC_PUMP_MODE1)) << "the TWL 66 sets no pump time";
    EXPECT_TRUE(Next(d));

    // The interval reads 600 and is stored only on leaving; NCycles and the delays do not apply.
    ASSERT_EQ(Title(d), "Sampling Parameters");
    EXPECT_EQ(Text(d, IDC_INTERVAL), "600");
    EXPECT_EQ(Instrument().m_nSampleInterval, -1);
    EXPECT_FALSE(TestDriver::IsVisible(Page(d), IDC_NCYCLES));
    EXPECT_FALSE(TestDriver::IsVisible(Page(d), IDC_DELAY_BEFORE));
    EXPECT_FALSE(TestDriver::IsVisible(Page(d), IDC_QUERIED));
    EXPECT_TRUE(Type(d, IDC_INTERVAL, "5"));
    // The expected answer is registered before the click, since the message comes up while the
    // click is being handled. A box nobody expected fails the test through onUnexpected.
    ExpectMessage(Instrument().GetSampleIntervalWarn());
    EXPECT_TRUE(Next(d));
    EXPECT_EQ(Title(d), "Sampling Parameters") << "refused on Next";
    EXPECT_TRUE(Type(d, IDC_INTERVAL, "99999"));
    // No message is registered here, so a warning on Back would count as unexpected and fail the
    // test.
    EXPECT_TRUE(Back(d));
    EXPECT_EQ(Title(d), "Moored Pump") << "Back drops the value without a word";
    EXPECT_EQ(Instrument().m_nSampleInterval, -1);
    EXPECT_TRUE(Next(d));
    EXPECT_TRUE(Type(d, IDC_INTERVAL, "900"));
    EXPECT_TRUE(Next(d));

    ASSERT_EQ(Title(d), "Sensor List");
    EXPECT_EQ(Instrument().m_nSampleInterval, 900);
    // The entries run from 0 to the instrument's maximum, so five entries stand for at most four
    // sensors.
    EXPECT_EQ(TestDriver::Items(Page(d), IDC_AUX_COUNT), (std::vector<std::string>{"0", "1", "2", "3", "4"}));
    EXPECT_FALSE(TestDriver::IsVisible(Page(d), IDC_AUX_TYPE_FIRST));
    EXPECT_TRUE(Choose(d, IDC_AUX_COUNT, 2));
    EXPECT_TRUE(TestDriver::IsVisible(Page(d), IDC_AUX_TYPE_FIRST + 1));
    EXPECT_FALSE(TestDriver::IsVisible(Page(d), IDC_AUX_TYPE_FIRST + 2));
    EXPECT_FALSE(TestDriver::IsEnabled(Page(d), IDC_AUX_CURRENT_FIRST)) << "a new count disables the currents";
    EXPECT_TRUE(Choose(d, IDC_AUX_TYPE_FIRST, "TWL 85"));
    // Nothing was typed: the current came from the entry that belongs to the chosen type, and the
    // field stays locked.
    EXPECT_EQ(Text(d, IDC_AUX_CURRENT_FIRST), "0.006");
    EXPECT_FALSE(TestDriver::IsEnabled(Page(d), IDC_AUX_CURRENT_FIRST));
    EXPECT_TRUE(Choose(d, IDC_AUX_TYPE_FIRST + 1, "Other"));
    EXPECT_TRUE(TestDriver::IsEnabled(Page(d), IDC_AUX_CURRENT_FIRST + 1)) << "another maker's sensor";
    EXPECT_TRUE(Type(d, IDC_AUX_CURRENT_FIRST + 1, "0.02"));
    EXPECT_TRUE(Next(d));

    // The battery page names itself in the caption; the temperature must be a number, in range.
    EXPECT_EQ(Instrument().m_nAuxSensorCount, 2);
    // Row and choice are separate numbers: index 1 is the second sensor, and its choice 4 is the
    // position of "Other" in the list of types.
    EXPECT_EQ(Instrument().m_auxSensors[1].strName, "Other");
    EXPECT_EQ(Instrument().m_auxSensors[1].nChoice, 4);
    EXPECT_EQ(Instrument().m_auxSensors[1].dValue, 0.02);
    char caption[64] = {};
    ::GetWindowText(d, caption, sizeof caption);
    EXPECT_STREQ(caption, "Battery Type");
    EXPECT_TRUE(TestDriver::IsVisible(Page(d), IDC_TEMP));
    EXPECT_FALSE(TestDriver::IsVisible(Page(d), IDC_PRESS));
    EXPECT_EQ(Text(d, IDC_TEMP), "15.0");
    EXPECT_TRUE(Type(d, IDC_TEMP, "warm"));
    // Text that is not a number holds the page in both directions. A number out of range is
    // treated differently: the oxygen model's test shows Back leaving such an entry behind.
    ExpectMessage("Please enter a number for 'Approximate Deployment Temperature (deg C)'.");
    EXPECT_TRUE(Back(d));
    EXPECT_EQ(Page(d), Sheet().m_pageIntro.m_pageBattery.m_hWnd) << "even Back stays";
    EXPECT_TRUE(Type(d, IDC_TEMP, "41"));
    // 41 is a number, so it passes the first check and fails the range check, one above the upper
    // limit.
    ExpectMessage("Deployment temperature must be between -5 and 40 degrees C");
    EXPECT_TRUE(Next(d));
    EXPECT_TRUE(Type(d, IDC_TEMP, "4"));
    EXPECT_TRUE(Choose(d, IDC_BATTERY_TYPE, 1));
    // The pump chosen earlier, entry 2, is the 8P, and battery entry 1 is refused with it. The
    // check spans two pages, so the pump choice above matters here.
    ExpectMessage("TWL 8T or 8P pump not compatible with lithium battery packs.");
    EXPECT_TRUE(Next(d));
    EXPECT_EQ(Page(d), Sheet().m_pageIntro.m_pageBattery.m_hWnd);
    EXPECT_TRUE(Choose(d, IDC_BATTERY_TYPE, 0));
    EXPECT_TRUE(Next(d));

    // Finish: the library's report for the same settings, and the way out is "Exit".
    ASSERT_EQ(Title(d), "Finish");
    ::GetWindowText(d, caption, sizeof caption);
    EXPECT_STREQ(caption, "Power Calculator") << "the battery page's caption was its own";
    EXPECT_TRUE(Back(d));
    ::GetWindowText(d, caption, sizeof caption);
    EXPECT_STREQ(caption, "Battery Type") << "and it names itself again when shown again";
    EXPECT_TRUE(Next(d));
    ASSERT_EQ(Title(d), "Finish");
    EXPECT_EQ(TestDriver::Text(d, ID_WIZFINISH), "Exit");
    EXPECT_TRUE(TestDriver::IsVisible(d, ID_WIZFINISH));
    EXPECT_FALSE(TestDriver::IsVisible(Page(d), IDC_SAVE_SCRIPT)) << "only with the internal switch";
    // Built straight from the library without the wizard. Equal reports then show that each page
    // passed on its value, including the two sensors with their names, choices and currents.
    auto same = Create(0, -1, -1);
    same->SetPressureSensorIndex(1);
    same->SetDeployedPump(2);
    same->m_nSampleInterval = 900;
    same->m_nAuxSensorCount = 2;
    same->m_auxSensors[0] = {"TWL 85", 3, 0.006};
    same->m_auxSensors[1] = {"Other", 4, 0.02};
    same->SetDeployedBattery(0);
    same->SetDeploymentTemp(4.0);
    const std::string report = FullReport(*same);
    EXPECT_NE(report.find("Battery Endurance is:"), std::string::npos);
    EXPECT_EQ(Text(d, IDC_RESULTS), report);
    EXPECT_TRUE(driver.Click(d, ID_WIZFINISH));
  });
  EXPECT_EQ(code, 0);
  // One box each for the interval of 5, the temperature "warm", the temperature 41 and the lithium
  // battery.
  EXPECT_EQ(driver.Boxes().size(), 4u);
}

TEST_F(LonghaulTest, TheTWL97GoesStraightToItsIntervalAndFinish) {
  Run({}, [&](HWND d) {
    ChooseModel(d, 8);
    ASSERT_EQ(Page(d), Sheet().m_pageIntro.m_page97SampleRate.m_hWnd) << "no interface page";
    // The three pages are the model page, the interval page and Finish.
    EXPECT_EQ(Sheet().GetPageCount(), 3);
    EXPECT_EQ(Instrument().GetCommType(), 3);
    EXPECT_EQ(Text(d, IDC_INTERVAL), "30");
    // 0.2 lies below the lower limit of 0.5; the next entry is the limit itself and is accepted.
    EXPECT_TRUE(Type(d, IDC_INTERVAL, "0.2"));
    ExpectMessage("Sample interval must be between 0.5 and 32400 seconds.");
    EXPECT_TRUE(Next(d));
    EXPECT_TRUE(Type(d, IDC_INTERVAL, "0.5"));
    EXPECT_TRUE(Back(d));
    // Back stores a valid interval too. It is read through the derived type, because this logger
    // keeps a fractional interval of its own; a wrong instrument type would make the reference
    // cast throw.
    EXPECT_EQ(dynamic_cast<CTWL97&>(Instrument()).Get97SampleInterval(), 0.5);
    // The logger reports USB, which the sheet never holds: forward again it starts anew.
    EXPECT_TRUE(Next(d));
    EXPECT_EQ(Text(d, IDC_INTERVAL), "30");
    EXPECT_TRUE(Type(d, IDC_INTERVAL, "0.5"));
    EXPECT_TRUE(Next(d));
    ASSERT_EQ(Title(d), "Finish");
    CTWL97 same;
    same.Set97SampleInterval(0.5);
    EXPECT_EQ(Text(d, IDC_RESULTS), FullReport(same));
    EXPECT_TRUE(Back(d));
    // Returning from Finish passes no model page, so no new instrument is made and 0.5 survives,
    // unlike the way forward above.
    EXPECT_EQ(Text(d, IDC_INTERVAL), "0.5");
    EXPECT_TRUE(driver.Click(d, IDCANCEL));
  });
}

// Checks when the interface page keeps the current instrument and when it makes another. Model,
// interface and firmware range together decide that, so the test alters one of them at a time and
// looks at the settings afterwards.
TEST_F(LonghaulTest, TheInterfacePageOffersTheModelsInterfacesAndKeepsOrReplacesTheInstrument) {
  Run({}, [&](HWND d) {
    EXPECT_TRUE(Next(d));  // the TWL 66plus
    ASSERT_EQ(Title(d), "Communications and Firmware");
    HWND page = Page(d);
    for (int id : {IDC_RS232, IDC_RS485, IDC_IM}) EXPECT_TRUE(TestDriver::IsEnabled(page, id)) << id;
    EXPECT_EQ(TestDriver::CheckState(page, IDC_RS232), BST_CHECKED);
    // No instrument exists for this interface yet, so the list starts on the default range: 3 for
    // RS-232, and 2 once the inductive modem is clicked.
    EXPECT_EQ(TestDriver::Selection(page, IDC_FIRMWARE), 3);
    EXPECT_EQ(Text(d, IDC_FIRMWARE_LABEL), "Firmware Revision:");
    EXPECT_EQ(Text(d, IDC_MODEL_TEXT), "Longhaul Estimator 1.5\r\nTWL 66plus");
    EXPECT_TRUE(Click(d, IDC_IM));
    EXPECT_EQ(TestDriver::Selection(page, IDC_FIRMWARE), 2);
    EXPECT_EQ(Text(d, IDC_FIRMWARE_LABEL), "Digital Firmware Revision:");
    EXPECT_EQ(TestDriver::CheckState(page, IDC_RS232), BST_UNCHECKED);
    EXPECT_TRUE(Click(d, IDC_RS232));
    EXPECT_EQ(TestDriver::Selection(page, IDC_FIRMWARE), 3);
    EXPECT_TRUE(Next(d));
    ASSERT_EQ(Title(d), "Pressure Sensor");
    EXPECT_EQ(Instrument().GetFirmwareRev(), 3);
    // The Digiquartz shows its integration time.
    EXPECT_TRUE(Choose(d, IDC_PRESSURE_TYPE, 2));
    EXPECT_TRUE(TestDriver::IsVisible(Page(d), IDC_PAROS_TIME));
    EXPECT_EQ(Text(d, IDC_PAROS_TIME), "1");
    EXPECT_TRUE(Type(d, IDC_PAROS_TIME, "4"));
    EXPECT_TRUE(Next(d));
    // The first Back returns from the pump page to the pressure page, the second to the interface
    // page.
    EXPECT_TRUE(Back(d));
    EXPECT_TRUE(Back(d));

    // Back and forth without a change keeps the instrument and its settings.
    EXPECT_EQ(Sheet().GetPageCount(), 2) << "the interface page drops the route behind it";
    EXPECT_EQ(Text(d, IDC_RS232), "RS 232");
    // The pointer is kept for comparison alone. The same address together with the old sensor and
    // integration time shows that no new instrument took its place.
    const CMooredInstrument* kept = Sheet().m_pInstrument;
    EXPECT_TRUE(Next(d));
    EXPECT_EQ(Sheet().m_pInstrument, kept);
    EXPECT_EQ(TestDriver::Selection(Page(d), IDC_PRESSURE_TYPE), 2);
    EXPECT_EQ(Instrument().m_nParosIntegrationTime, 4);
    EXPECT_TRUE(Back(d));
    // Another firmware range is another instrument with the library's defaults.
    EXPECT_TRUE(Choose(d, IDC_FIRMWARE, 2));
    EXPECT_TRUE(Next(d));
    EXPECT_EQ(Instrument().GetFirmwareRev(), 2);
    // The new instrument has no sensor stored, so the index is -1 while the list displays entry 0.
    EXPECT_EQ(Instrument().GetPressureSensorIndex(), -1);
    EXPECT_EQ(TestDriver::Selection(Page(d), IDC_PRESSURE_TYPE), 0);
    EXPECT_TRUE(Back(d));
    // The interface of the instrument keeps its range.
    EXPECT_TRUE(Click(d, IDC_IM));
    EXPECT_TRUE(Click(d, IDC_RS232));
    // The range is 2, that of the existing RS-232 instrument, and not the default 3 seen at the
    // start.
    EXPECT_EQ(TestDriver::Selection(Page(d), IDC_FIRMWARE), 2);
    EXPECT_TRUE(Back(d));

    // The TWL 69plus has one interface; the TWL 81 models offer RS-485 only with the switch.
    ChooseModel(d, 2);
    // With a single interface there is nothing to choose: the buttons are disabled, yet RS-232 is
    // still checked.
    for (int id : {IDC_RS232, IDC_RS485, IDC_IM}) EXPECT_FALSE(TestDriver::IsEnabled(Page(d), id)) << id;
    EXPECT_EQ(TestDriver::CheckState(Page(d), IDC_RS232), BST_CHECKED);
    EXPECT_EQ(Text(d, IDC_MODEL_TEXT), "Longhaul Estimator 1.5\r\nTWL 69plus (moored mode)");
    EXPECT_TRUE(Back(d));
    ChooseModel(d, 3);
    EXPECT_FALSE(TestDriver::IsEnabled(Page(d), IDC_RS485));
    EXPECT_TRUE(TestDriver::IsEnabled(Page(d), IDC_IM));
    EXPECT_TRUE(driver.Click(d, IDCANCEL));
  });
  // The switch is accepted with a dash and in lower case, and the unknown switch and the stray
  // file name do not keep the wizard from opening.
  Run({"-485minnows", "/not-a-switch", "cast.xml"}, [&](HWND d) {
    ChooseModel(d, 4);
    EXPECT_TRUE(TestDriver::IsEnabled(Page(d), IDC_RS485));
    EXPECT_TRUE(Back(d));
    ChooseModel(d, 5);
    EXPECT_FALSE(TestDriver::IsEnabled(Page(d), IDC_RS485)) << "only the TWL 81 without and with pump";
    EXPECT_TRUE(driver.Click(d, IDCANCEL));
  });
}

// Visits three sampling pages in one run, going back to the model page between them. The number of
// Backs must match the length of each route, or the next ChooseModel would look for its button on
// the wrong page.
TEST_F(LonghaulTest, TheSamplingPagesOfTheOxbowTheTWL81AndTheTWL83) {
  Run({}, [&](HWND d) {
    // The TWL 69plus with a Digiquartz takes an even NCycles only; Back keeps an odd one.
    ChooseModel(d, 2);
    EXPECT_TRUE(Choose(d, IDC_FIRMWARE, 1));
    EXPECT_TRUE(Next(d));
    EXPECT_TRUE(Choose(d, IDC_PRESSURE_TYPE, "Digiquartz"));
    EXPECT_TRUE(Next(d));
    ASSERT_EQ(Title(d), "Moored Pump");
    EXPECT_TRUE(TestDriver::IsVisible(Page(d), IDC_PUMP_MODE1)) << "the TWL 69plus always has pump modes";
    EXPECT_EQ(TestDriver::CheckState(Page(d), IDC_PUMP_MODE1), BST_CHECKED);
    EXPECT_TRUE(Click(d, IDC_PUMP_MODE2));
    EXPECT_EQ(Instrument().m_nPumpMode, 2);
    EXPECT_TRUE(Next(d));
    ASSERT_EQ(Title(d), "Sampling Parameters");
    EXPECT_EQ(Text(d, IDC_NCYCLES), "2");
    EXPECT_EQ(Text(d, IDC_DELAY_BEFORE), " 0.0");
    EXPECT_TRUE(Type(d, IDC_NCYCLES, "101"));
    ExpectMessage("NCycles must be between 1 and 100 seconds");
    EXPECT_TRUE(Next(d));
    // 3 lies within 1 to 100, so it is stored, and only then refused for being odd.
    EXPECT_TRUE(Type(d, IDC_NCYCLES, "3"));
    EXPECT_TRUE(Type(d, IDC_DELAY_BEFORE, "2.5"));
    ExpectMessage("NCycles must be an even number");
    EXPECT_TRUE(Next(d));
    EXPECT_EQ(Title(d), "Sampling Parameters");
    EXPECT_EQ(Instrument().m_nNCycles, 3) << "stored before the page refused";
    EXPECT_EQ(Instrument().m_dDelayBeforeSampling, 0.0) << "nothing after the refusal";
    // Back repeats the store without the even check. It therefore gets past the point where Next
    // stopped and also stores the delay of 2.5.
    EXPECT_TRUE(Back(d));
    EXPECT_EQ(Instrument().m_nNCycles, 3);
    EXPECT_EQ(Instrument().m_dDelayBeforeSampling, 2.5);
    // These three lead from the pump page over the pressure and interface pages to the model page.
    EXPECT_TRUE(Back(d));
    EXPECT_TRUE(Back(d));
    EXPECT_TRUE(Back(d));

    // The TWL 81 with pump over the inductive modem: the query group, NAvg within its limits.
    ChooseModel(d, 4);
    EXPECT_TRUE(Click(d, IDC_IM));
    EXPECT_TRUE(Next(d));
    EXPECT_TRUE(Next(d));
    ASSERT_EQ(Page(d), Sheet().m_pageIntro.m_pageMoorModel.m_page81Sampling.m_hWnd);
    EXPECT_EQ(Text(d, IDC_INTERVAL), "600");
    EXPECT_TRUE(TestDriver::IsVisible(Page(d), IDC_QUERIED));
    // The query values are visible because the inductive modem was clicked on the interface page.
    EXPECT_EQ(Text(d, IDC_COMM_RATE), "0");
    EXPECT_FALSE(TestDriver::IsVisible(Page(d), IDC_TRANSMIT_RT));
    EXPECT_EQ(TestDriver::CheckState(Page(d), IDC_AUTONOMOUS), BST_CHECKED);
    if (TestDriver::IsVisible(Page(d), IDC_NCYCLES)) {
      // 0 falls outside the limits and is refused on Next; 8 is accepted.
      EXPECT_TRUE(Type(d, IDC_NCYCLES, "0"));
      ExpectMessage(Instrument().GetNAvgWarn());
      EXPECT_TRUE(Next(d));
      EXPECT_TRUE(Type(d, IDC_NCYCLES, "8"));
    }
    EXPECT_TRUE(Type(d, IDC_QUERIED, "3"));
    EXPECT_TRUE(Type(d, IDC_COMM_RATE, "4"));
    EXPECT_TRUE(Next(d));
    EXPECT_EQ(Instrument().m_nInstrumentsQueried, 3);
    EXPECT_EQ(Instrument().m_nCommunicationsPerHour, 4);
    EXPECT_EQ(Instrument().m_nSampleInterval, 600);
    EXPECT_TRUE(Back(d));
    // The page is shown anew and has to display the stored rate of 4, not the initial 0.
    EXPECT_EQ(Text(d, IDC_COMM_RATE), "4");
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(Back(d));

    // The TWL 83 starts at 300 seconds at once; continuous sampling has no interval, polled no rate.
    ChooseModel(d, 7);
    EXPECT_TRUE(Click(d, IDC_IM));
    EXPECT_TRUE(Next(d));
    EXPECT_TRUE(Next(d));
    ASSERT_EQ(Page(d), Sheet().m_pageIntro.m_pageMoorModel.m_page83Sampling.m_hWnd);
    EXPECT_EQ(Text(d, IDC_INTERVAL), "300");
    // Here the interval is in the instrument before the page is left, whereas the TWL 66 still
    // holds -1 while its page displays 600.
    EXPECT_EQ(Instrument().m_nSampleInterval, 300);
    EXPECT_TRUE(TestDriver::IsVisible(Page(d), IDC_COMM_RATE));
    EXPECT_FALSE(TestDriver::IsEnabled(Page(d), IDC_MODE_CONTINUOUS));
    EXPECT_TRUE(Click(d, IDC_MODE_POLLED_LOW));
    EXPECT_FALSE(TestDriver::IsVisible(Page(d), IDC_COMM_RATE));
    // Choosing a polled mode clears the rate in the instrument at once as well as hiding its
    // field.
    EXPECT_EQ(Instrument().m_nCommunicationsPerHour, 0);
    EXPECT_EQ(Instrument().m_nSampleMode, 2);
    EXPECT_TRUE(Back(d));
    EXPECT_TRUE(Back(d));
    // Continuous sampling was disabled over the inductive modem, so the test returns to the
    // interface page and takes RS-232, where the mode can be clicked.
    EXPECT_TRUE(Click(d, IDC_RS232));
    EXPECT_TRUE(Next(d));
    EXPECT_TRUE(Next(d));
    EXPECT_TRUE(TestDriver::IsEnabled(Page(d), IDC_MODE_CONTINUOUS));
    EXPECT_TRUE(Click(d, IDC_MODE_CONTINUOUS));
    EXPECT_EQ(Text(d, IDC_INTERVAL), "0");
    // Choosing continuous sampling writes the 0 at once, without leaving the page.
    EXPECT_EQ(Instrument().m_nSampleInterval, 0);
    EXPECT_TRUE(driver.Click(d, IDCANCEL));
  });
}

// Covers how the sampling type, real-time transmission and the receive line depend on each other,
// then the three pump time entries of the battery page. The second half goes back to the interface
// page to compare two firmware ranges.
TEST_F(LonghaulTest, ThePumpedOxygenModelsRealTimeChoicesAndPumpTimeParameters) {
  Run({}, [&](HWND d) {
    // Over RS-232 the membrane oxygen model transmits in real time, with the
    // receive line offered while it does; polled sampling always transmits.
    ChooseModel(d, 5);
    EXPECT_TRUE(Next(d));
    EXPECT_TRUE(Next(d));
    ASSERT_EQ(Page(d), Sheet().m_pageIntro.m_pageMoorModel.m_page81Sampling.m_hWnd);
    HWND page = Page(d);
    EXPECT_TRUE(TestDriver::IsVisible(page, IDC_TRANSMIT_RT));
    EXPECT_FALSE(TestDriver::IsVisible(page, IDC_RECEIVE_LINE));
    EXPECT_FALSE(TestDriver::IsVisible(page, IDC_QUERIED));
    EXPECT_TRUE(Click(d, IDC_TRANSMIT_RT));
    EXPECT_EQ(Instrument().m_bTransmitRealTime, 1);
    EXPECT_TRUE(driver.Check(page, IDC_RECEIVE_LINE));
    EXPECT_TRUE(Click(d, IDC_POLLED));
    // Polled sampling checks the box and locks it, so a person cannot turn transmission off in
    // this mode.
    EXPECT_EQ(TestDriver::CheckState(page, IDC_TRANSMIT_RT), BST_CHECKED);
    EXPECT_FALSE(TestDriver::IsEnabled(page, IDC_TRANSMIT_RT));
    EXPECT_EQ(Instrument().m_bTransmitRealTime, 1);
    EXPECT_TRUE(TestDriver::IsVisible(page, IDC_RECEIVE_LINE));
    // Serial sync undoes what polling forced: the box is free and unchecked, and the receive line
    // set before is cleared with it. Both are therefore set again below.
    EXPECT_TRUE(Click(d, IDC_SERIAL_SYNC));
    EXPECT_EQ(TestDriver::CheckState(page, IDC_TRANSMIT_RT), BST_UNCHECKED);
    EXPECT_TRUE(TestDriver::IsEnabled(page, IDC_TRANSMIT_RT));
    EXPECT_FALSE(TestDriver::IsVisible(page, IDC_RECEIVE_LINE));
    EXPECT_EQ(Instrument().m_bTransmitRealTime, 0);
    EXPECT_EQ(Instrument().m_bReceiveLineValid, 0);
    EXPECT_TRUE(Click(d, IDC_TRANSMIT_RT));
    EXPECT_TRUE(driver.Check(page, IDC_RECEIVE_LINE));
    EXPECT_TRUE(Next(d));
    // Sampling type and receive line are compared after Next, once the page has been left.
    EXPECT_EQ(Instrument().m_nSamplingType, 2);
    EXPECT_EQ(Instrument().m_bReceiveLineValid, 1);

    // Its battery page asks for the pump time's temperature, pressure and Tau20.
    char caption[64] = {};
    ::GetWindowText(d, caption, sizeof caption);
    EXPECT_STREQ(caption, "Battery Type and Pump Time Parameters");
    EXPECT_FALSE(TestDriver::IsEnabled(Page(d), IDC_BATTERY_TYPE)) << "one battery only";
    EXPECT_EQ(Text(d, IDC_TAU_LABEL), "Tau20 From Oxygen Calibration Sheet");
    EXPECT_EQ(Text(d, IDC_TAU_NOTE), "Note: Typical value for Tau20 = 5.5; range from 4 to 6.5.");
    // -6 is below -5 and 3 is below 4, while 1500 fits between 1 and 7000. Back thus stores the
    // pressure alone, and temperature and Tau20 keep 15.0 and 5.5.
    EXPECT_TRUE(Type(d, IDC_TEMP, "-6"));
    EXPECT_TRUE(Type(d, IDC_PRESS, "1500"));
    EXPECT_TRUE(Type(d, IDC_TAU, "3"));
    EXPECT_TRUE(Back(d)) << "Back skips what failed and keeps the rest";
    EXPECT_EQ(Instrument().m_dDeploymentTemp, 15.0);
    EXPECT_EQ(Instrument().m_dDeploymentPress, 1500.0);
    EXPECT_EQ(Instrument().GetDeploymentTau(), 5.5);
    EXPECT_TRUE(Next(d));
    EXPECT_EQ(Text(d, IDC_TEMP), "-6") << "the entries keep their texts within the route";
    // Tau20 is still 3 and wrong as well, yet one message is expected: Next stops at the first
    // failure, in the order temperature, pressure, Tau20.
    ExpectMessage("Deployment temperature must be between -5 and 40 degrees C");
    EXPECT_TRUE(Next(d));
    EXPECT_TRUE(Type(d, IDC_TEMP, "10"));
    EXPECT_TRUE(Type(d, IDC_PRESS, "0"));
    ExpectMessage("Deployment pressure must be between 1 and 7000 decibars");
    EXPECT_TRUE(Next(d));
    // 7000 is the upper limit itself and passes, as 6.5 does for Tau20 below.
    EXPECT_TRUE(Type(d, IDC_PRESS, "7000"));
    ExpectMessage("Tau20 must be between 4 and 6.5 seconds");
    EXPECT_TRUE(Next(d));
    EXPECT_TRUE(Type(d, IDC_TAU, "6.5"));
    EXPECT_TRUE(Next(d));
    ASSERT_EQ(Title(d), "Finish");
    EXPECT_EQ(Instrument().GetDeploymentTau(), 6.5);
    EXPECT_EQ(Instrument().m_dDeploymentPress, 7000.0);
    // Four steps lead from Finish over the battery, sampling and pressure pages to the interface
    // page.
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(Back(d));

    // Over the inductive modem: the query group, and polling from the 2010 firmware on.
    EXPECT_TRUE(Click(d, IDC_IM));
    // The first firmware range offers neither polling nor serial sync over the modem; the second
    // enables polling.
    EXPECT_TRUE(Choose(d, IDC_FIRMWARE, 0));
    EXPECT_TRUE(Next(d));
    EXPECT_TRUE(Next(d));
    EXPECT_TRUE(TestDriver::IsVisible(Page(d), IDC_QUERIED));
    EXPECT_FALSE(TestDriver::IsEnabled(Page(d), IDC_POLLED));
    EXPECT_FALSE(TestDriver::IsEnabled(Page(d), IDC_SERIAL_SYNC));
    EXPECT_TRUE(Back(d));
    EXPECT_TRUE(Back(d));
    EXPECT_TRUE(Choose(d, IDC_FIRMWARE, 1));
    EXPECT_TRUE(Next(d));
    EXPECT_TRUE(Next(d));
    EXPECT_TRUE(TestDriver::IsEnabled(Page(d), IDC_POLLED));
    EXPECT_TRUE(driver.Click(d, IDCANCEL));
  });
}

TEST_F(LonghaulTest, WithoutAScreenTheProgramSaysSoAndEnds) {
  CLonghaulWizardApp app;
  std::string name = "LonghaulEstimator";
  char* argv[] = {name.data()};
  // A null renderer stands for a machine without a screen, and it has to be in place before the
  // application runs.
  tw::mfc::RendererScope headless(nullptr);
  testing::internal::CaptureStderr();
  // The exit code is 1 and the reason goes to standard error, which is captured from before the
  // run.
  EXPECT_EQ(tw::mfc::RunApplication(app, 1, argv), 1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "LonghaulEstimator: there is no screen to show the wizard on.\n");
}

}  // namespace
}  // namespace longhaul_test
