// Every page and dialog of the suite rendered offscreen as the screen shows
// it, checked for what a person would see wrong: a control whose text does
// not fit it, a control outside its window, controls that cover each other
// or a group box's caption (tests/LayoutFixture.h). Chartix, whose classes
// share names with the conversion module's, has its own program in
// tests/chartix.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <atomic>
#include <filesystem>
#include <thread>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <tuple>

#include "platform/builddlg/StandardDialogs.h"
#include "platform/calc/CalcDlg.h"
#include "platform/calc/ParameterDlgs.h"
#include "platform/config/ConfigDlg.h"
#include "platform/config/PickInstrumentDlg.h"
#include "platform/config/SensorKinds.h"
#include "platform/config/tests/TestConfigs.h"
#include "platform/gdi/ImageFile.h"
#include "platform/gdi/QtBridge.h"
#include "platform/mfc/MessageBoxes.h"
#include "platform/mfc/TestDriver.h"
#include "tests/LayoutFixture.h"
#include "platform/screen/ScreenRenderer.h"
#include "platform/testing/Sandbox.h"
#include "castview/displays/DisplaySetupDialogs.h"
#include "castview/displays/FixedView.h"
#include "castview/displays/ScrolledView.h"
#include "castview/displays/SelCalcDialogs.h"
#include "castview/displays/TSPlotSetupDialog.h"
#include "castview/displays/XYPlot.h"
#include "castview/displays/XYPlotFontDlg.h"
#include "castview/displays/XYPlotOutputWindow.h"
#include "castview/displays/XYPlotSetupSheet.h"
#include "castview/hub/CastviewCalculator.h"
#include "castview/hub/SelectDisplayToPrintDlg.h"
#include "castview/hub/ProgramSetupManager.h"
#include "platform/config/TW_ConfigCTD.h"
#include "platform/instruments/Calibration.h"
#include "castview/hub/ClientManager.h"
#include "castview/hub/ShellControls.h"
#include "castview/hub/dialogs/StartDataAcquisitionDialog.h"
#include "castview/hub/playback/PlaybackArchivedData.h"
#include "castview/hub/dialogs/TimeoutMessageDialog.h"
#include "castview/hub/marks/FlagpointDlg.h"
#include "castview/hub/marks/NmeaDataDialog.h"
#include "castview/hub/marks/NmeaDataManager.h"
#include "castview/hub/program/CastviewApp.h"
#include "castview/outputs/AlarmDisplay.h"
#include "castview/outputs/ConfigureInputs.h"
#include "castview/outputs/FiringTableDialogs.h"
#include "castview/outputs/FireBottleControl.h"
#include "castview/outputs/configureoutputs/AlarmTabs.h"
#include "castview/outputs/configureoutputs/DiagnosticsTab.h"
#include "castview/outputs/configureoutputs/ConfigureOutputs.h"
#include "castview/outputs/headerform/HeaderForm.h"
#include "castview/outputs/headerform/HeaderPropertyPage.h"
#include "castview/outputs/spreadsheet/ConvertSfo2SpreadsheetDialog.h"
#include "castview/hub/program/MainFrame.h"
#include "castview/hub/program/StatusWindow.h"
#include "castview/rem/ConfigureServerAddress.h"
#include "castview/rem/BottleFireDialog.h"
#include "castview/rem/ConfigureBottleFire.h"
#include "castview/rem/RemoteBottleFire.h"
#include "castview/rem/RemoteProgramSetupData.h"
#include "castview/rem/RemoteStatusWindow.h"
#include "castview/rem/SelectDataSourceDlg.h"
#include "terminals/portalkv2/portalk232/CommandView.h"
#include "terminals/portalkv2/portalk232/Portalk95App.h"
#include "terminals/portalkv2/portalk232/Upload72plusSheet.h"
#include "terminals/portalkv2/portalk232/UploadOptions.h"
#include "terminals/portalkv2/portalk485/CommandView.h"
#include "terminals/portalkv2/portalk485/ConfigureSerialPort.h"
#include "terminals/portalkv2/portalk485/Portalk485App.h"
#include "terminals/portalkv2/portalkim/CommandView.h"
#include "terminals/portalkv2/portalkim/ConfigureSerialPort.h"
#include "terminals/portalkv2/portalkim/PortalkIMApp.h"
#include "terminals/portalkv2/shell/Portalk95MainFrm.h"
#include "terminals/portalkv2/shell/ShellIds.h"
#include "terminals/portalkv2/portalklaunch/MainFrame.h"
#include "terminals/portalkv2/portalklaunch/PortalkLaunchApp.h"
#include "terminals/portalkv2/portalkusb_terminal/CommandView.h"
#include "terminals/portalkv2/portalkusb_terminal/PortalkUSB_App.h"
#include "platform/usb/UsbDevices.h"
#include "terminals/usbdevices/CommandLineInfoUSB.h"
#include "terminals/usbdevices/DeviceList.h"
#include "terminals/usbdevices/SmallControls.h"
#include "terminals/usbdevices/TimeDialogs.h"
#include "terminals/usbdevices/UploadDialogs.h"
#include "terminals/usbdevices/UploadSettings.h"
#include "terminals/usbdevices/UsbDevicesDlg.h"
#include "castview/hub/program/DataProvider.h"
#include "castview/hub/realtime/MonitorDialog.h"
#include "processing/framework/CalcListSelectDlg.h"
#include "processing/framework/FilePropPage.h"
#include "processing/framework/StepdeckPropSheet.h"
#include "processing/framework/tests/PageStepdeck.h"
#include "processing/algorithms/frame/CnvPass.h"
#include "processing/framework/InputFileChecks.h"
#include "processing/launchers/stepdecklaunch/LaunchDlg.h"
#include "processing/modules/derive/Derive.h"
#include "processing/modules/derive/DerivePages.h"
#include "processing/modules/kernelsmooth/FilterDialogs.h"
#include "processing/modules/kernelsmooth/Kernelsmooth.h"
#include "processing/modules/kernelsmooth/KernelsmoothPages.h"
#include "processing/modules/slabmean/Slabmean.h"
#include "processing/modules/testsupport/ModuleTests.h"
#include "processing/modules/unitize/DataPropPage.h"
#include "processing/modules/unitize/PromptForStartTimeDlg.h"
#include "processing/modules/unitize/tests/UnitizeFixture.h"
#include "terminal/conversion/Convert81Dlg.h"
#include "terminal/conversion/Convert83Dlg.h"
#include "terminal/conversion/ConvertPayloadDlg.h"
#include "terminal/link/CommandView.h"
#include "terminal/link/LoadCommandFileDialog.h"
#include "terminal/link/OptionUnitizeDialog.h"
#include "terminal/link/QueryOverwriteMultipleFilesDialog.h"
#include "terminal/link/Application.h"
#include "terminal/link/Settings.h"
#include "terminals/autofire/ConfigurationDialog.h"
#include "terminals/autofire/ConfirmSetInstrumentBaudRate.h"
#include "terminals/autofire/ConfirmSetInstrumentTime.h"
#include "terminals/autofire/HeaderForm.h"
#include "platform/mfc/WindowModel.h"
#include "platform/os/Clock.h"
#include "terminals/autofire/MainFrame.h"
#include "terminals/autofire/MyTabCtrl.h"
#include "terminals/autofire/PortalkAFApp.h"
#include "terminals/autofire/ProgramSetupManager.h"
#include "terminals/autofire/RecentFiles.h"
#include "terminals/autofire/UploadGUI.h"
#include "terminals/autofire/UploadParametersDialog.h"
#include "terminals/autofire/WorkerThreadGUI.h"
#include "platform/os/Profile.h"
#include "tools/converters/cnv81imhex/Cnv81IMHexDlg.h"
#include "tools/converters/convert95/Convert95Dlg.h"
#include "tools/endurance/longhaul/LonghaulResource.h"
#include "tools/endurance/longhaul/LonghaulWizardApp.h"
#include "tools/plotter/MainFrm.h"
#include "tools/plotter/Plot83Dev.h"
#include "tools/plotter/Plot83DevView.h"
#include "tools/seawater/reckonaii/ReckonaIII_App.h"
#include "tools/seawater/reckonaii/ReckonaResource.h"

namespace {

namespace fs = std::filesystem;
using P = CFilePropPage;
using suitetest::Layout;
using tw::mfc::TestDriver;
using tw::testing::SandboxDir;


// Handlers are registered before the call that opens their window, since a modal window returns
// only after it has been closed. The outer handler therefore does all its work while Run is still
// waiting, and each dialog opened from the sheet needs its own handler set just before the click
// or menu choice that opens it.
TEST_F(Layout, TheDataConversionWindowItsPagesAndDialogs) {
  fs::create_directories("in");
  fs::create_directories("out");
  auto cast = unitizetest::WriteCast("in/cast", "in/deck.xmlcon");
  // The setup names the same in/deck.xmlcon that was handed to WriteCast, with its full sandbox
  // path, so the cast is written first and the window finds its configuration when it reads the
  // setup.
  unitizetest::WriteSetup("convert.psa", (SandboxDir() / "in" / "deck.xmlcon").string(), {});
  CUnitize module(nullptr, nullptr);
  driver.OnDialog("Data Conversion", [&](HWND sheet) {
    // CheckPages goes through the tabs and ends on the first one again. The lookups that follow
    // rely on that, as they read the File Setup page.
    CheckPages(sheet, "Data Conversion");
    // The File Setup page's groups and labels, as a person reads them.
    HWND page = GetParent(TestDriver::Control(sheet, P::IDC_STATUS));
    const std::pair<int, const char*> texts[] = {
        {P::IDC_SETUP_GROUP, "Program setup file"}, {P::IDC_CONFIG_GROUP, "Instrument configuration file"},
        {P::IDC_INPUT_GROUP, "Input directory"},     {P::IDC_OUTPUT_GROUP, "Output directory"},
        {P::IDC_NAME_APPEND_LABEL, "Name append"},  {P::IDC_OUTPUT_FILE_LABEL, "Output file"}};
    // The control's number is added to the message, as a failed comparison of two texts would not
    // tell which label was read.
    for (auto [id, text] : texts) EXPECT_EQ(TestDriver::Text(page, id), text) << id;
    // The dialogs the window opens.
    CheckNext("Error log for *", "Diagnostics");
    EXPECT_TRUE(driver.ChooseMenu(sheet, "Options|Diagnostics..."));
    driver.OnDialog("About Data Conversion", [&](HWND d) {
      Check(d, "About Data Conversion");
      EXPECT_TRUE(driver.Click(d, IDOK));
    });
    EXPECT_TRUE(driver.ChooseMenu(sheet, "Help|About Data Conversion..."));
    driver.OnDialog("Output File Already Exists", [&](HWND d) {
      Check(d, "Output File Already Exists");
      EXPECT_TRUE(driver.Click(d, IDCANCEL));
    });
    std::string output = (SandboxDir() / "out" / "cast.cnv").string();
    // The page is asked directly, without a run that would have to meet an existing file.
    // SendMessage returns only after the handler has closed the question, so the address of the
    // local string stays valid for as long as the page can need it.
    SendMessage(page, WM_STEPDECK_QUERY_OVERWRITE, 3, reinterpret_cast<LPARAM>(&output));
    // CheckPages left the sheet on its first page, so the data page has to be brought forward
    // before its button can be clicked.
    ASSERT_TRUE(driver.SelectTab(sheet, 1));
    CheckNext("Select Output Variables");
    EXPECT_TRUE(driver.Click(sheet, CDataPropPage::IDC_SELECT_VARIABLES));
    TestDriver::PumpPending();
    EXPECT_TRUE(driver.Click(sheet, IDCANCEL));
  });
  // The setup and the input are given before Run, because Run opens the window at once and comes
  // back only when the handler has cancelled it.
  ASSERT_EQ(module.GetInterface()->SetProgramSetupFile("convert.psa", 1), 1);
  ASSERT_EQ(module.GetInterface()->SetInputFiles("in/cast.hex"), 1);
  module.GetInterface()->Run(0, 0, 0);
  // Four of the eight names are the dialogs: diagnostics, About, the overwrite question and the
  // variable selection. The other four are the pages of the sheet. Since checked is a set, a name
  // used twice would count once and make this fail.
  EXPECT_EQ(checked.size(), 8u);

  // The start-time prompt of a run.
  std::unique_ptr<CCTD> configuration(CreateCTDObject(CTD_69PLUS_V2));
  UN2009::SRawHeaderInfo header;
  UN2009::SFirstScanInfo firstScan;
  TWUtility::dateTime start = {15, 4, 2024, 10, 20, 30};
  // The prompt holds only pointers to the configuration, header, first scan and start time, so
  // these locals have to live until PromptForStartTime returns.
  UN2009::SStartTimePrompt prompt;
  prompt.m_pConfiguration = configuration.get();
  prompt.m_pHeader = &header;
  prompt.m_pFirstScan = &firstScan;
  prompt.m_pStartTime = &start;
  std::snprintf(prompt.m_szInputPath, sizeof prompt.m_szInputPath, "%s", "/cruise/raw/cast07.hex");
  CheckNext("Modify Start Time and/or Enter a Note");
  PromptForStartTime(prompt, nullptr);
  EXPECT_EQ(checked.size(), 9u);
}

// A module's window over a cast, every page of it, and `more` of its dialogs.
template <class Module>
void CheckModuleWindow(Layout& test, TestDriver& driver, const std::string& caption,
                       const std::function<void(Module&)>& setup, const std::function<void(HWND)>& more,
                       const std::string& configuration = {}) {
  // This is a free function, so it reaches the fixture's protected helpers through CheckPagesOf
  // and CheckNextOf. An ASSERT that fails in here leaves this function only; the test that called
  // it goes on and then usually fails on its own count.
  fs::create_directories("in");
  fs::create_directories("out");
  moduletest::WriteCast("in/cast.cnv");
  Module module(nullptr, nullptr);
  // The caller's changes are made before the setup is written, so they are part of module.psa when
  // SetProgramSetupFile reads it back. An empty function means that the module's defaults are
  // written.
  if (setup) setup(module);
  ASSERT_EQ(module.WritePsaFileXML("module.psa"), 1);
  ASSERT_EQ(module.GetInterface()->SetProgramSetupFile("module.psa", 1), 1);
  // The configuration is passed on only when the caller names one. It comes after the setup file
  // and before the input files, so the module has it when the cast is given to it.
  if (!configuration.empty()) {
    ASSERT_EQ(module.GetInterface()->SetConfigurationFile(configuration.c_str()), 1);
  }
  ASSERT_EQ(module.GetInterface()->SetInputFiles("in/cast.cnv"), 1);
  ASSERT_EQ(module.GetInterface()->SetOutputDirectory("out"), 1);
  driver.OnDialog(caption, [&](HWND sheet) {
    // The sheet is back on its first page after this, so a caller's function that needs another
    // page selects that page itself.
    test.CheckPagesOf(sheet, caption);
    // The dialogs of its menu bar.
    test.CheckNextOf("Error log for *", caption + " diagnostics");
    EXPECT_TRUE(driver.ChooseMenu(sheet, "Options|Diagnostics..."));
    // With no name given, the About box is recorded under the caption read from its window. It is
    // closed with IDOK in place of the helper's usual IDCANCEL.
    test.CheckNextOf("About " + caption, {}, IDOK);
    EXPECT_TRUE(driver.ChooseMenu(sheet, "Help|About " + caption + "..."));
    // The caller's extra dialogs are opened last, while the sheet is still up. The Cancel after
    // them is what lets Run return.
    if (more) more(sheet);
    EXPECT_TRUE(driver.Click(sheet, IDCANCEL));
  });
  module.GetInterface()->Run(0, 0, 0);
}

TEST_F(Layout, TheWindowFilterItsGridAndItsFilterDialogs) {
  auto test_golden = [this](HWND sheet) { Golden(sheet, "window-filter-data-setup"); };
  CheckModuleWindow<CKernelsmooth>(*this, driver, "Window Filter", [](CKernelsmooth& m) {
    // The variables are read from the cast that CheckModuleWindow has just written, which is why
    // this is done in the setup function and not before the call. The macro prints the reader's
    // error text if the cast cannot be read.
    std::string error;
    ASSERT_EQ(ReadCnvVariables("in/cast.cnv", m.Setup().m_CalcArray, kUnfilterableVariables, error), 1) << error;
    // The filter list gets exactly one default entry for each variable read, so that both arrays
    // have the same length and an index into one fits the other.
    m.Setup().m_FilterParamArray.assign(static_cast<std::size_t>(m.Setup().m_CalcArray.GetSize()), CKernelsmoothParam());
  }, [&](HWND sheet) {
    ASSERT_TRUE(driver.SelectTab(sheet, 1));
    // The picture is taken before the button is clicked, while the data page is in front and no
    // dialog has had a chance to change the grid.
    test_golden(sheet);
    CheckNext("Specify Window Filters");
    EXPECT_TRUE(driver.Click(sheet, CKernelsmoothDataPage::IDC_SPECIFY_FILTERS));
    TestDriver::PumpPending();
  });
  // One parameter object serves both filter dialogs. Each dialog is cancelled, so the second one
  // is not meant to start from entries made in the first.
  CKernelsmoothParam param;
  for (auto [type, caption] : {std::pair{CKernelsmoothParam::kBoxcar, "Boxcar Filter Parameter"},
                                std::pair{CKernelsmoothParam::kGaussian, "Gaussian Filter Parameters"}}) {
    CheckNext(caption);
    EditFilterParameters(type, param, nullptr);
  }
  // Five of the eight names are dialogs: diagnostics, About, Specify Window Filters and the two
  // parameter dialogs. That leaves three pages of the sheet.
  EXPECT_EQ(checked.size(), 8u);
}

TEST_F(Layout, TheBinAverageAndDeriveWindows) {
  // The empty setup and extra functions are skipped by the helper's tests. Both modules use the
  // same in/cast.cnv and module.psa, which the second call writes anew for itself.
  CheckModuleWindow<CSlabmean>(*this, driver, "Bin Average", {}, {});
  CheckModuleWindow<CDerive>(*this, driver, "Derive", {}, [&](HWND sheet) {
    // The button that opens the selection is on the second page, and CheckPagesOf has gone back to
    // the first.
    ASSERT_TRUE(driver.SelectTab(sheet, 1));
    CheckNext("Select Derived Variables");
    // Nothing is selected in it: the window says so as it closes.
    driver.AnswerBox("Nothing To Do", "", IDOK);
    EXPECT_TRUE(driver.Click(sheet, CDerive_DataPage::IDC_SELECT_DERIVED));
    TestDriver::PumpPending();
  },
                             (fs::path(TW_TEST_SOURCE_DIR) / ".." / "platform/config/tests/golden/sample.xmlcon").string());
  // Two diagnostics logs, two About boxes and the derived variables make five names, so the bound
  // of nine asks for at least four pages from the two sheets together.
  EXPECT_GE(checked.size(), 9u);
}

TEST_F(Layout, TheSeawaterCalculator) {
  driver.OnDialog("Reckona III", [&](HWND sheet) {
    TestDriver::PumpPending();  // the sheet's font message
    CheckPages(sheet, "Reckona III");
    Golden(sheet, "seawater-calculator");
    // Its About box, from the system menu.
    CheckNext("About Reckona III", {}, IDOK);
    ::SendMessage(sheet, WM_SYSCOMMAND, Reckona::IDM_ABOUTBOX, 0);
    // The sheet is the application's main dialog. Cancelling it lets RunApplication below return,
    // so this has to come after the pictures and the About box.
    EXPECT_TRUE(driver.Click(sheet, IDCANCEL));
  });
  CReckonaIII_App app;
  // The splash time is set to zero before the application runs, so that start-up goes on to the
  // sheet without waiting on a splash.
  app.m_nSplashMilliseconds = 0;
  app.m_strProgramFolder = (SandboxDir() / "bin").string();
  // The arguments are writable arrays because argv takes char pointers that are not const. The
  // list ends with a null pointer, which the count of 1 does not include.
  char name[] = "ReckonaII";
  char* argv[] = {name, nullptr};
  tw::mfc::RunApplication(app, 1, argv);
  // One name is the About box, which leaves two pages of the calculator's sheet.
  EXPECT_EQ(checked.size(), 3u);
}

TEST_F(Layout, TheFileSetupPageOfAModuleWithoutConfiguration) {
  fwtest::CPageStepdeck module(fwtest::kTextOut);
  // The defaults are set before the setup is written and read back, so the page opens with folders
  // inside the sandbox.
  module.m_pPsu->SetDefaultFileSetup(SandboxDir().string());
  ASSERT_TRUE(module.WritePsaFileXML((SandboxDir() / "s.psa").string()));
  ASSERT_EQ(module.SetProgramSetupFile((SandboxDir() / "s.psa").string().c_str(), 1), 1);
  driver.OnDialog(Stepdeck::GetModuleDisplayName(fwtest::kTextOut), [&](HWND sheet) {
    Check(sheet, "ASCII Out File Setup");
    HWND page = GetParent(TestDriver::Control(sheet, P::IDC_STATUS));
    // The configuration group must be absent from the page and not just hidden, as a hidden
    // control would still be found by its number. The input group is read as well, to show that
    // the lookup is made on the right page.
    EXPECT_EQ(TestDriver::Control(page, P::IDC_CONFIG_GROUP), nullptr);
    EXPECT_EQ(TestDriver::Text(page, P::IDC_INPUT_GROUP), "Input directory");
    EXPECT_TRUE(driver.Click(sheet, IDCANCEL));
  });
  module.GetInterface()->Run(0, 0, 0);
  EXPECT_EQ(checked.size(), 1u);
}

TEST_F(Layout, TheLauncherAndItsDialogs) {
  // The answer for a popup menu is prepared first, since a popup runs its own loop and would
  // otherwise have no one to answer it while the launcher is up.
  driver.AnswerPopupMenu(0);
  CStepdeckLaunchDlg launcher;
  driver.OnDialog("TWL Data Processing", [&](HWND d) {
    Check(d, "Launcher");
    Golden(d, "launcher");
    // Its menu bar above the client area, which its picture fills.
    const std::string png = (SandboxDir() / "launcher.png").string();
    // The window is rendered a second time into a file of its own, because Check and Golden report
    // only faults and differences, while the tests below need the pixels.
    ASSERT_TRUE(tw::screen::RenderWindowToPng(d, png));
    const auto shown = tw::gdi::LoadImageFile(png);
    ASSERT_TRUE(shown);
    RECT client{};
    ::GetClientRect(d, &client);
    const QImage& image = shown->image;
    // The client rectangle starts at 0, so its bottom is the client area's height, and the rows
    // left over in the picture are taken as the menu bar. A picture 320 high over a client area of
    // 300 gives 20 rows, which passes the bound of 15.
    const int menuHeight = image.height() - client.bottom;
    EXPECT_GE(menuHeight, 15) << "the menu bar is drawn";
    // Counts the pixels darker than 100 on the grey scale of 0 to 255 in the rows from top up to,
    // but not including, bottom. The two calls below split the picture at menuHeight, so no row is
    // counted twice.
    auto darkIn = [&](int top, int bottom) {
      int dark = 0;
      for (int y = top; y < bottom; ++y)
        for (int x = 0; x < image.width(); ++x) dark += qGray(image.pixel(x, y)) < 100 ? 1 : 0;
      return dark;
    };
    // More than 20 dark pixels are asked for in each part. An area drawn in plain background
    // colour would pass the height test but fail here.
    EXPECT_GT(darkIn(0, menuHeight), 20) << "the menu's titles";
    EXPECT_GT(darkIn(menuHeight, image.height()), 20) << "the picture";
    CheckNext("Command Line Options");
    EXPECT_TRUE(driver.ChooseMenu(d, "Run|Command Line Options..."));
    driver.OnDialog("About TWL Data Processing", [&](HWND a) {
      Check(a, "About TWL Data Processing");
      EXPECT_TRUE(driver.Click(a, IDOK));
    });
    EXPECT_TRUE(driver.ChooseMenu(d, "Help|About TWL Data Processing..."));
    // The launcher is closed through its own Exit command, which also shows that the command ends
    // DoModal. Without it the call below would not return.
    EXPECT_TRUE(driver.ChooseMenu(d, "Run|Exit"));
  });
  launcher.DoModal();
  EXPECT_EQ(checked.size(), 3u);
}

TEST_F(Layout, TheConfigurationDialogsOfEveryInstrumentAndSensor) {
  // The set is kept across all instrument types, so a sensor that several instruments can carry
  // has its dialog opened once and not again for each of them.
  std::set<int> sensorsSeen;
  for (int type = 0; type < kInstrumentTypeCount; ++type) {
    CConfigCTD holder;
    // release gives up the unique_ptr's hold on the configuration, and the holder works on that
    // same object from here on.
    holder.SetCTD(configtest::FullConfiguration(type).release());
    CheckNext(GetInstrumentName(type), std::string("Configuration ") + GetInstrumentName(type));
    holder.DispSelectedConFile(nullptr, 0);
    // Each kind of sensor once, in the first channel that takes it.
    CCTD& ctd = *holder.GetCTD();
    // The list of channels is a copy, so replacing sensors in the CTD below does not disturb the
    // list this loop is walking through.
    const std::vector<SChannel> channels = ctd.GetChannels();
    for (int channel = 0; channel < ctd.GetSensorCount(); ++channel) {
      for (int sensor : channels[static_cast<std::size_t>(channel)].allowed) {
        // insert reports false for a number that is already in the set, so one call both tests for
        // the sensor and marks it.
        if (!sensorsSeen.insert(sensor).second) continue;
        if (ctd.CanChangeSensor(channel)) ctd.ReplaceSensor(channel, CreateSensorObject(sensor));
        // Goes on only if the channel now really holds the sensor that was asked for. Otherwise a
        // dialog of another sensor would be recorded under this one's number.
        if (ctd.GetSensor(channel) == nullptr || ctd.GetSensor(channel)->GetSensorID() != sensor) continue;
        // Each sensor's dialog has its own caption, so the handler takes any caption with "*" and
        // the sensor's number supplies the name.
        CheckNext("*", "Sensor " + std::to_string(sensor));
        Config2004::DisplaySensorDialog(ctd, channel, nullptr);
      }
    }
  }
  CheckNext("Select Instrument Type");
  Config2004::CPickInstrumentDlg::DisplayPickInstrumentDialog(nullptr);
  // One name for each instrument and one for the type list leave at least nine of the added ten to
  // the sensor dialogs. A lower bound allows new kinds of sensor without a change here.
  EXPECT_GE(checked.size(), static_cast<std::size_t>(kInstrumentTypeCount) + 10);
}

TEST_F(Layout, TheCalculationDialogs) {
  using namespace CalcCTD;
  CCalcArray list;
  list.Add(CreateCalcObject(72));
  int position = 0;
  CCalcDlg variables(&list, nullptr, "Select Variables", &position);
  // The dialog's template is built before DoModal and the result is asserted, as there would be
  // nothing to show without it.
  ASSERT_TRUE(variables.BuildCalcDlg(30));
  CheckNext("Select Variables");
  variables.DoModal();
  SCalcStaticData data;
  double window = 2;
  int tau = 1, hysteresis = 1;
  CString name;
  // Each entry pairs the expected caption with a call that opens the dialog. The calls capture the
  // locals above by reference, so those must stay in scope until the loop has run them.
  const std::pair<const char*, std::function<void()>> dialogs[] = {
      {"Window Size", [&] { CWindowSizeDlg::DisplayWindowSizeDlg("Descent Rate [m/s]", window); }},
      {"Window Size", [&] { CWindowSizeTauDlg::DisplayWindowSizeTauDlg("Oxygen", window, tau, &hysteresis); }},
      {"Oxygen Hysteresis", [&] { CHysteresisDlg::DisplayHysteresisDlg(hysteresis); }},
      {"Average Sound Velocity", [&] { CAvgSoundVelocityDlg::DisplayAverageSoundVelocityDlg(0, data); }},
      {"Depth", [&] { CDepthDlg::DisplayDepthDlg(data); }},
      {"Plume Anomaly", [&] { CPlumeAnomalyDlg::DisplayPlumeAnomalyDlg(data); }},
      {"Potential Temperature Anomaly", [&] { CPotentialTempAnomalyDlg::DisplayPotentialTempAnomalyDlg(data); }},
      {"User Defined Variable", [&] { DispUserDefinedDlg(name); }},
  };
  int n = 0;
  for (const auto& [caption, show] : dialogs) {
    // Two of the dialogs share the caption "Window Size". The running number turns them into
    // "Window Size 1" and "Window Size 2", so neither hides the other in checked.
    CheckNext(caption, std::string(caption) + " " + std::to_string(++n));
    show();
  }
  // One element with the value 1, to go with the one variable that was added to the list above.
  // The ticks run in parallel with the list, so the lengths have to agree.
  std::vector<int> ticks(1, 1);
  CheckNext("Select Output Variables", "Variable List");
  CCalcListSelectDlg::SelectVariables(list, ticks, "Select Output Variables", "Output");
  // Ten names: the variable list, the eight entries of the table and the output selection.
  EXPECT_EQ(checked.size(), 10u);
}

TEST_F(Layout, TheMessageListAndTheButtonBox) {
  CStringArray files;
  files.Add("/data/cast1.hex");
  // The box is asked for with yes and no buttons, so it is closed with IDNO and not with the
  // helper's default IDCANCEL.
  CheckNext("Upload Data", {}, IDNO);
  TWBuildDlg::CMultipleMessagesDlg::DisplayDialog(files, "Overwrite the following files?", "Upload Data",
                                                  TWBuildDlg::CMultipleMessagesDlg::kYesNo);
  // The buttons keep the numbers IDYES and IDNO under their own texts, so closing with IDNO
  // presses the one labelled "Rename".
  CheckNext("Error reading program setup file", {}, IDNO);
  tw::mfc::ShowButtonBox(nullptr, "Unable to read program setup file\n/data/setup.psa.\nOverwrite it or rename it?",
                         "Error reading program setup file", MB_ICONERROR, {{IDYES, "Overwrite"}, {IDNO, "Rename"}},
                         IDYES, IDNO);
  EXPECT_EQ(checked.size(), 2u);
}

TEST_F(Layout, TheTerminalsOverwriteDialog) {
  CStringArray files;
  // Twelve long names give the list more and wider lines than a short upload would. The call after
  // it passes an empty list, the other end of what the dialog has to lay out.
  for (int i = 1; i <= 12; ++i) files.Add(("/data/upload/cast" + std::to_string(i) + "_hex_and_xmlcon.xml").c_str());
  CheckNext("Upload Data", "Terminal overwrite files", IDNO);
  TWTerminal::CQueryOverwriteMultipleFilesDialog::DisplayDialog(files, nullptr);
  // Both forms of the dialog carry the caption "Upload Data", so each gets a name of its own; by
  // caption alone they would count as one window.
  CheckNext("Upload Data", "Terminal overwrite no files", IDNO);
  TWTerminal::CQueryOverwriteMultipleFilesDialog::DisplayDialog(CStringArray(), nullptr);
  for (const char* deviceType : {"TWL81SM-RS232", "TWL81SMP-ODO-RS232"}) {
    // The device type is kept by the class and not by the dialog object, so it is set before the
    // temporary dialog below is made.
    TWTerminal::COptionUnitizeDialog::SetDeviceType(deviceType);
    CheckNext("Convert raw data to engineering units", std::string("Terminal data conversion ") + deviceType, IDNO);
    TWTerminal::COptionUnitizeDialog().DisplayDialog();
  }
  // The type is held statically and would outlast this test, so it is emptied again for whatever
  // uses the dialog next in this process.
  TWTerminal::COptionUnitizeDialog::SetDeviceType("");
  EXPECT_EQ(checked.size(), 4u);
}

TEST_F(Layout, TheTwl81ConversionDialogWithEveryControlShown) {
  TWTerminal::CConvert81DlgParams params;
  // The input is a real file because the reference pressure and latitude stand in its XML. The
  // output path is only a text for the edit control, as the dialog is cancelled before any
  // conversion.
  params.InputPath = tw::testing::WriteFile(SandboxDir() / "TWL81SM_0001.xml",
                                            "<TWLDataUploadFile><InstrumentState><ConfigurationData>"
                                            "<ReferencePressure>10</ReferencePressure><Latitude>30</Latitude>"
                                            "</ConfigurationData></InstrumentState></TWLDataUploadFile>")
                         .string();
  params.OutputPath = "/data/moorings/TWL81SM_0001.cnv";
  driver.OnDialog("Convert Data for TWL81", [this](HWND d) {
    // All three choices are clicked before Check, since the controls that belong to them have to
    // be on the screen together to show whether any of them overlap.
    for (int id : {TWTerminal::CConvert81dlg::IDC_INSERT_PRESSURE, TWTerminal::CConvert81dlg::IDC_DEPTH,
                   TWTerminal::CConvert81dlg::IDC_DATE_TIME})
      EXPECT_TRUE(driver.Click(d, id));
    Check(d, "Terminal TWL 81 conversion");
    EXPECT_TRUE(driver.Click(d, IDCANCEL));
  });
  TWTerminal::CConvert81dlg::DisplayDialog(params);
  EXPECT_EQ(checked.size(), 1u);
}

TEST_F(Layout, TheTwl83ConversionDialogWithItsDepthControls) {
  TWTerminal::CConvert83DlgParams params;
  // The file states that a pressure sensor is installed, the case in which an output of depth
  // makes sense for this instrument.
  params.XMLpath = tw::testing::WriteFile(SandboxDir() / "TWL83plus_0001.xml",
                                          "<TWLDataUploadFile><InstrumentState><ConfigurationData><PressureInstalled>"
                                          "yes</PressureInstalled></ConfigurationData></InstrumentState>"
                                          "</TWLDataUploadFile>")
                       .string();
  params.CNVpath = "/data/moorings/TWL83plus_0001.cnv";
  params.ASCpath = "/data/moorings/TWL83plus_0001.asc";
  driver.OnDialog("Convert Data for TWL 83plus", [this](HWND d) {
    // Check comes after the click, so the rendering includes whatever the depth choice brings up.
    EXPECT_TRUE(driver.Click(d, TWTerminal::CConvert83Dlg::IDC_OUTPUT_DEPTH));
    Check(d, "Terminal TWL 83plus conversion");
    EXPECT_TRUE(driver.Click(d, IDCANCEL));
  });
  TWTerminal::CConvert83Dlg::DisplayDialog(params);
  EXPECT_EQ(checked.size(), 1u);
}

TEST_F(Layout, TheTerminalsPayloadConversionAndOxygenCalibrationDialogs) {
  // The flag is part of the name, so the dialog with an oxygen sensor ends in 1 and the one
  // without it in 0. The same three paths are used both times, which leaves the sensor as the only
  // difference.
  for (int oxygen : {1, 0}) {
    TWTerminal::CConvertPayloadDlgParams params;
    params.SetInputPath("/data/upload/glider_payload_0100_2026_03_07.xml");
    params.SetOutputPath("/data/upload/glider_payload_0100_2026_03_07.cnv");
    params.SetConfigurationPath("/data/upload/glider_payload_0100_2026_03_07.xmlcon");
    params.m_bOxygenSensorPresent = oxygen;
    CheckNext("Convert Data for TWL Glider Payload CTD", "Terminal payload conversion " + std::to_string(oxygen));
    TWTerminal::CConvertPayloadDlg::DisplayDialog(params);
  }
  // The sensor is a local that the dialog edits through its address. It outlives the call, and
  // cancelling ends the dialog without a calibration having been typed in.
  COxTWL_F_Sensor sensor;
  CheckNext("Oxygen, TWL 85F Coefficients", "Oxygen calibration");
  COxTWL_CalDlg::DisplayDialog(&sensor);
  EXPECT_EQ(checked.size(), 3u);
}

TEST_F(Layout, TheConvert95Window) {
  TWBuildDlg::SDiagnosticsDlgParamaters diagnostics;
  CConvert95Dlg dialog(diagnostics);
  dialog.SetInputPath("/data/upload/TWL95_0042_2026_03_07.xml");
  // This window is closed with IDOK, not with the helper's default.
  CheckNext("Convert95", "Convert95 window", IDOK);
  dialog.DoModal();
  EXPECT_EQ(checked.size(), 1u);
}

TEST_F(Layout, TheCnv81IMHexWindow) {
  CCnv81IMHexDlg dialog;
  // The blank at the start belongs to the window's caption. Without it the handler would not
  // match, and the window would be reported as unexpected.
  CheckNext(" TWL 81-SM format 0 to ascii converter V 1.0", "Cnv81IMHex window");
  dialog.DoModal();
  EXPECT_EQ(checked.size(), 1u);
}

TEST_F(Layout, TheTerminalsCommandFileDialogWithAndWithoutThePrefixChoice) {
  const fs::path file = tw::testing::WriteFile(
      SandboxDir() / "TWL_66plus_CommandSet.xml",
      "<TWLInstrumentCommandFile><TWLInstrumentCommandSet><InstrumentIdentifier><FirmwareVersion>10.0</FirmwareVersion>"
      "<FirmwareVersion>9.0</FirmwareVersion></InstrumentIdentifier><CommandGroup name=\"G\"><InstrumentCommand>"
      "<CommandString>DS</CommandString></InstrumentCommand></CommandGroup></TWLInstrumentCommandSet>"
      "</TWLInstrumentCommandFile>");
  // The rows are application numbers as SetApplication takes them in the tests below: 3 is used
  // for PortalkIM and 1 for Portalk232.
  for (int row : {3, 1}) {
    TWTerminal::SCommandFileParams params;
    params.m_nApplication = row;
    // The answer to the file dialog is prepared again in each pass, before the call that may ask
    // for a file, because that call does not return until the window has closed.
    driver.AnswerFileDialog(file.string());
    CheckNext("Load XML Command File", "Terminal command file row " + std::to_string(row));
    TWTerminal::CLoadCommandFileDialog::DisplayLoadCommandFileDialog(params, nullptr);
  }
  EXPECT_EQ(checked.size(), 2u);
}

namespace {
// A command view that can stand alone in a plain window. Its two overrides do nothing, as this
// test has no terminal to send a command to or to give the focus to.
class LayoutCommandView : public TWTerminal::CCommandView {
 public:
  void OnCommandSent(CString) override {}
  void SetFocusToTerminal() override {}
};
}  // namespace

TEST_F(Layout, TheTerminalsCommandViewWithOneArgumentOfEachKind) {
  const fs::path file = tw::testing::WriteFile(
      SandboxDir() / "view.xml",
      "<TWLInstrumentCommandFile><TWLInstrumentCommandSet Title=\"TWL 69plus\"><InstrumentIdentifier>"
      "<FirmwareVersion>2.0</FirmwareVersion></InstrumentIdentifier><CommandGroup name=\"Setup\"><InstrumentCommand>"
      "<CommandString>SetMode=</CommandString><CommandDescription>Set the sampling mode</CommandDescription>"
      "<HelpText>Chooses how the instrument samples.</HelpText><Argument1 type=\"INT\"><HelpText>interval, s</HelpText>"
      "</Argument1><Argument2 type=\"DROPDOWN\"><Option><Value>1</Value><Alias>Autonomous</Alias></Option></Argument2>"
      "</InstrumentCommand></CommandGroup></TWLInstrumentCommandSet></TWLInstrumentCommandFile>");
  CWnd frame;
  // The parent is a bare window of 460 by 820, and the view is made to fill its client area.
  // Rendering the parent shows the view in its frame.
  ASSERT_TRUE(frame.CreateEx(0, nullptr, "Send Commands", WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, 0, 0, 460, 820, nullptr,
                             nullptr));
  CRect client;
  frame.GetClientRect(&client);
  LayoutCommandView view;
  ASSERT_TRUE(view.CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE, client, &frame, 100));
  // The view finishes its own construction in this message. It is sent, not posted, so that the
  // controls exist before the command file is loaded into them.
  view.SendMessage(TWTerminal::WM_COMMAND_VIEW_FINAL_CONSTRUCT, 0, 0);
  TWTerminal::SCommandFileParams params;
  // The path goes into a fixed-size field of the parameters, so it is copied in and not assigned.
  TWTerminal::CopyToFixed(params.m_szFullPath, file.string().c_str());
  ASSERT_EQ(view.LoadCommandFile(params), 1);
  CTreeCtrl& tree = view.Tree();
  // From the root the first child is the group "Setup", and that group's first child is the
  // command SetMode=. Selecting it brings up one INT and one DROPDOWN argument.
  tree.SelectItem(tree.GetChildItem(tree.GetChildItem(tree.GetRootItem())));
  // The error text is shown before the check, so that its line is part of the layout and must fit
  // with the arguments above it.
  view.DisplayErrorMessage("Error: value out of range");
  Check(frame.m_hWnd, "Terminal command view");
  EXPECT_EQ(checked.size(), 1u);
}

// Portalk232 as start-up builds it, without a stored port: its Configure
// dialog opens at once; then the main window with a command set loaded.
TEST_F(Layout, Portalk232sMainWindowItsCommandViewAndPortDialog) {
  PT95::CPortalk95App app;
  // Resources, application number and settings file are all in place before CreateMainFrame,
  // because the frame draws on them while it is being created.
  PT95::RegisterPortalk232Resources();
  TWTerminal::SetApplication(1);
  TWTerminal::SetIniFileName("PortalkV2.ini");
  ASSERT_TRUE(app.CreateMainFrame());
  PT95::CPortalk95MainFrm* frame = app.GetMainFrame();
  frame->MoveWindow(0, 0, 1100, 760);
  CheckNext("Serial Port Configuration", "Portalk232 serial port dialog");
  // The message is posted so that the frame handles it inside the pumping loop, as at start-up.
  // The handler for the port dialog is registered beforehand, since the dialog opens during that
  // handling.
  frame->PostMessage(PT95::WM_MAIN_FRAME_FINAL_CONSTRUCT, 0, 0);
  // Pumps until the port dialog has been checked. The limit of 1000 rounds turns a dialog that
  // does not open into a failed count at the end instead of a test that hangs.
  for (int i = 0; i < 1000 && checked.empty(); ++i) TestDriver::PumpPending();
  // The frame returns its view as a base type. The cast gives null for a view of another program,
  // and the assertion stops the test before it is used.
  auto* view = dynamic_cast<PT95::CCommandView*>(frame->GetCommandView());
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(view->LoadCommandFile_OnConnect((fs::path(TW_BIN_DIR) / "TWL69plus_CommandSet.XML").string().c_str(), "2.3.1", 0), 1);
  // The panes are given long texts, with a two-digit port, the rate 115200 and a file name, before
  // the window is rendered, so that a pane that is too narrow shows up.
  frame->SetStatusPaneText(0, "Connecting COM12, baud rate 115200");
  frame->SetStatusPaneText(3, "Capturing to cast_2024_03_05.cap.");
  TestDriver::PumpPending();
  Check(frame->GetSafeHwnd(), "Portalk232 main window");
  frame->SendMessage(WM_CLOSE);
  // One name for the port dialog and one for the main window.
  EXPECT_EQ(checked.size(), 2u);
}

// Portalk485 as start-up builds it, without a stored port: its Configure
// Communications dialog (the fixed ID chosen), then the main window.
TEST_F(Layout, Portalk485sMainWindowAndPortDialog) {
  PT485::CPortalk485App app;
  PT485::RegisterPortalk485Resources();
  TWTerminal::SetApplication(PT485::kApplicationRow);
  TWTerminal::SetIniFileName("PortalkV2.ini");
  ASSERT_TRUE(app.CreateMainFrame());
  PT95::CPortalk95MainFrm* frame = app.GetMainFrame();
  frame->MoveWindow(0, 0, 1100, 760);
  driver.OnDialog("Configure Communications", [&](HWND dialog) {
    // The fixed ID is chosen before the check, so the dialog is judged in that state. It is then
    // cancelled, which leaves no port to open.
    EXPECT_TRUE(driver.Click(dialog, PT485::CConfigureSerialPort::IDC_FIXED_ID));
    Check(dialog, "Portalk485 port dialog");
    EXPECT_TRUE(driver.Click(dialog, IDCANCEL));
  });
  frame->PostMessage(PT95::WM_MAIN_FRAME_FINAL_CONSTRUCT, 0, 0);
  // checked is empty at the start of each test, as the fixture is built anew, so its first entry
  // shows that the port dialog has come and gone.
  for (int i = 0; i < 1000 && checked.empty(); ++i) TestDriver::PumpPending();
  auto* view = dynamic_cast<PT485::CCommandView*>(frame->GetCommandView());
  ASSERT_NE(view, nullptr);
  // The last argument is the prefix character of the commands. It is '#' here, while Portalk232
  // passes 0 for its command set.
  ASSERT_EQ(view->LoadCommandFile_OnConnect(
                (fs::path(TW_BIN_DIR) / "TWL66plus-RS485_CommandSet.XML").string().c_str(), "2.3.1", '#'),
            1);
  frame->SetStatusPaneText(0, "Connecting COM12, baud rate 115200");
  TestDriver::PumpPending();
  Check(frame->GetSafeHwnd(), "Portalk485 main window");
  frame->SendMessage(WM_CLOSE);
  EXPECT_EQ(checked.size(), 2u);
}

// Portalk485's upload options: all data or a scan range, in binary, or in
// text without the choice for an instrument of the Oxbow Plus family.
TEST_F(Layout, Portalk485sUploadOptionsSheet) {
  // The application and its settings file are set even though no frame is created, as the upload
  // sheet reads this shared state too.
  TWTerminal::SetApplication(PT485::kApplicationRow);
  TWTerminal::SetIniFileName("PortalkV2.ini");
  for (const char* type : {"TWL81SM-RS485", "TWL66plus-RS485"}) {
    TWTerminal::CUploadParameters parameters;
    parameters.Initialize(nullptr);
    parameters.SetDeviceType(type);
    parameters.SetSerialNumber("01694707");
    // The sizes agree with each other: 100 samples of 25 bytes make the 2500 bytes. A changed
    // sample count or length needs a new total as well.
    parameters.m_nBytes = 2500;
    parameters.m_nSamples = 100;
    parameters.m_nSampleLength = 25;
    parameters.m_nProfiles = 1;
    CV2004::SHeaderForm form;
    // The file dialog's answer has to be ready before ShowUploadOptions, which does not return
    // until the sheet has been closed.
    driver.AnswerFileDialog((SandboxDir() / "cast.xml").string());
    driver.OnDialog("Upload Data", [&](HWND sheet) {
      // The choices have consecutive numbers, so + 3 is the fourth of them. It is clicked before
      // CheckPages, so that the edits it brings up are in the rendering.
      EXPECT_TRUE(driver.Click(sheet, PT95::CUploadPropertyPage::IDC_SELECTION_FIRST + 3));
      CheckPages(sheet, std::string("Portalk485 upload options, ") + type);
      EXPECT_TRUE(driver.Click(sheet, PT95::IDC_SHEET_CANCEL));
    });
    // The sheet has its own cancel number, and the function must hand it back unchanged. That is
    // how the caller knows that nothing is to be uploaded.
    EXPECT_EQ(PT95::ShowUploadOptions(parameters, form, nullptr, true), static_cast<int>(PT95::IDC_SHEET_CANCEL));
  }
  // Two instruments with two pages each.
  EXPECT_EQ(checked.size(), 4u);
}

// PortalkIM's upload options: all data or a scan range, always in text, in blocks of 800.
TEST_F(Layout, PortalkIMsUploadOptionsSheet) {
  TWTerminal::SetApplication(3);
  TWTerminal::SetIniFileName("PortalkV2.ini");
  TWTerminal::CUploadParameters parameters;
  parameters.Initialize(nullptr);
  parameters.SetDeviceType("TWL66plus-IM");
  parameters.SetSerialNumber("01694707");
  parameters.m_nBytes = 2500;
  parameters.m_nSamples = 100;
  parameters.m_nSampleLength = 25;
  parameters.m_nProfiles = 1;
  CV2004::SHeaderForm form;
  driver.AnswerFileDialog((SandboxDir() / "cast.xml").string());
  driver.OnDialog("Upload Data", [&](HWND sheet) {
    // The block size is read before CheckPages moves through the tabs, while the options page is
    // still the one in front.
    EXPECT_EQ(TestDriver::Text(sheet, PT95::CUploadPropertyPage::IDC_BLOCK_SIZE), "800");
    CheckPages(sheet, "PortalkIM upload options");
    EXPECT_TRUE(driver.Click(sheet, PT95::IDC_SHEET_CANCEL));
  });
  // The fifth argument is what sets this call apart from the one for Portalk485, which passes only
  // the first of the two flags.
  EXPECT_EQ(PT95::ShowUploadOptions(parameters, form, nullptr, true, true), static_cast<int>(PT95::IDC_SHEET_CANCEL));
  EXPECT_EQ(checked.size(), 2u);
}

// PortalkIM as start-up builds it, without a stored port: its Configure
// dialog (the modem rates and the ID) opens at once; then the main window
// with the three command sets of a connect loaded.
TEST_F(Layout, PortalkIMsMainWindowItsCommandViewAndPortDialog) {
  pt66im::COBPlusV2_IM_App app;
  pt66im::RegisterPortalkIMResources();
  TWTerminal::SetApplication(3);
  TWTerminal::SetIniFileName("PortalkV2.ini");
  ASSERT_TRUE(app.CreateMainFrame());
  PT95::CPortalk95MainFrm* frame = app.GetMainFrame();
  frame->MoveWindow(0, 0, 1100, 760);
  CheckNext("Serial Port Configuration", "PortalkIM serial port dialog");
  frame->PostMessage(PT95::WM_MAIN_FRAME_FINAL_CONSTRUCT, 0, 0);
  // The same bounded wait as for Portalk232: it ends with the port dialog's entry in checked, or
  // after 1000 rounds.
  for (int i = 0; i < 1000 && checked.empty(); ++i) TestDriver::PumpPending();
  auto* view = dynamic_cast<pt66im::CCommandView*>(frame->GetCommandView());
  ASSERT_NE(view, nullptr);
  // Each command set comes with the firmware version to pick and its own prefix. The three
  // prefixes differ (0, '!' and '#'), so commands of the three sets can be told apart once they
  // are in one view.
  const struct {
    const char* file;
    const char* firmware;
    char prefix;
  } sets[] = {{"SIM_CommandSet.xml", "3.0", 0}, {"IMM_CommandSet.XML", "1.1", '!'},
              {"TWL66plus_CommandSet.XML", "2.3.1", '#'}};
  // The sets are loaded one after the other into the same view, and each must report 1 before the
  // next is tried.
  for (const auto& set : sets)
    ASSERT_EQ(view->LoadCommandFile_OnConnect((fs::path(TW_BIN_DIR) / set.file).string().c_str(), set.firmware,
                                              set.prefix),
              1);
  // This message is longer than a usual connection text, so it puts the first pane's width to the
  // test.
  frame->SetStatusPaneText(0, "IMM settings do not support Upload - see log.");
  TestDriver::PumpPending();
  Check(frame->GetSafeHwnd(), "PortalkIM main window");
  frame->SendMessage(WM_CLOSE);
  EXPECT_EQ(checked.size(), 2u);
}

// Portalk232's upload options: the options page and the header form page of
// the sheet, for an instrument of each kind the page shows differently.
TEST_F(Layout, Portalk232sUploadOptionsSheet) {
  TWTerminal::SetApplication(1);
  TWTerminal::SetIniFileName("PortalkV2.ini");
  COxTWL_F_Sensor oxygen;
  // profiles decides whether a range of casts can be chosen, and oxygen whether a sensor is passed
  // to Initialize. The name keeps the three sheets apart, as all of them open as "Upload Data".
  struct SCase {
    const char* deviceType;
    int profiles;
    bool oxygen;
    const char* name;
  } cases[] = {{"TWL69plus", 3, false, "Portalk232 upload options"},
               {"TWL Glider Payload CTD", 3, true, "Portalk232 upload options, payload CTD with oxygen"},
               {"TWL95", 0, false, "Portalk232 upload options, TWL 95"}};
  for (const SCase& c : cases) {
    TWTerminal::CUploadParameters parameters;
    // The sensor is declared outside the loop, so the pointer passed for the payload CTD stays
    // valid for the whole time the parameters are in use.
    parameters.Initialize(c.oxygen ? &oxygen : nullptr);
    parameters.SetDeviceType(c.deviceType);
    parameters.SetSerialNumber("01694711");
    parameters.m_nBytes = 2200;
    parameters.m_nSamples = 200;
    parameters.m_nProfiles = c.profiles;
    CV2004::SHeaderForm form;
    driver.AnswerFileDialog((SandboxDir() / "cast.xml").string());
    driver.OnDialog("Upload Data", [&](HWND sheet) {
      CheckPages(sheet, c.name);
      // The range edits of a choice by cast range.
      if (c.profiles > 0) {
        // CheckPages has gone back to the first page, where the choices are. + 2 is the third
        // choice, the one by cast range; an instrument without profiles has no casts to choose
        // from and skips this step.
        EXPECT_TRUE(driver.Click(sheet, PT95::CUploadPropertyPage::IDC_SELECTION_FIRST + 2));
        Check(sheet, std::string(c.name) + " by cast range");
      }
      EXPECT_TRUE(driver.Click(sheet, PT95::IDC_SHEET_CANCEL));
    });
    EXPECT_EQ(PT95::ShowUploadOptions(parameters, form, nullptr), static_cast<int>(PT95::IDC_SHEET_CANCEL));
  }
  // The two cases with 3 profiles give two pages and the cast-range view each, and the TWL 95
  // gives its two pages alone: 3 + 3 + 2 = 8.
  EXPECT_EQ(checked.size(), 8u);
}

// Portalk232's TWL 72plus sheet: the file tree's page (files of two dates,
// by date and cast time) and the header form page.
TEST_F(Layout, Portalk232sTwl72plusUploadSheet) {
  TWTerminal::SetApplication(1);
  TWTerminal::SetIniFileName("PortalkV2.ini");
  // The file list is shared by the whole process, so entries left by another use are removed
  // before the three files are added.
  PT95::ClearFileList();
  for (auto [index, name, size] : {std::tuple{0, "2024-03-05T140000_1.xml", 250000},
                                   std::tuple{1, "2024-03-05T140000_log.txt", 120},
                                   std::tuple{2, "2024-03-06T093000_2.xml", 3000}})
    PT95::FileList().push_back(std::make_unique<PT95::SFileData>(name, size, index));
  // The options are filled directly, as there is no instrument that could report its rate. The
  // folder lies in the sandbox.
  PT95::S72plusUploadOptions options;
  options.baudRate = 9600;
  options.folder = SandboxDir().string();
  CV2004::SHeaderForm form;
  driver.OnDialog("Upload Data", [&](HWND sheet) {
    CheckPages(sheet, "Portalk232 TWL 72plus upload");
    // "Files" is the node above the dated entries. Ticking it has to tick everything below it, so
    // the sheet is checked a second time in that state.
    EXPECT_TRUE(driver.CheckTreeItem(sheet, PT95::CUpload72plusDialog::IDC_TREE, "Files"));
    Check(sheet, "Portalk232 TWL 72plus upload, every file checked");
    EXPECT_TRUE(driver.Click(sheet, PT95::IDC_SHEET_CANCEL));
  });
  EXPECT_EQ(PT95::ShowUpload72plusSheet(options, form, nullptr), static_cast<int>(PT95::IDC_SHEET_CANCEL));
  // Two pages, and the tree once more with every file checked.
  EXPECT_EQ(checked.size(), 3u);
}

// PortalkUSB_Terminal as start-up builds it, without a device to open.
TEST_F(Layout, PortalkUSBTerminalsMainWindow) {
  portalkUSB::CPortalkUSB_App app;
  portalkUSB::RegisterPortalkUSBTerminalResources();
  TWTerminal::SetApplication(8);
  TWTerminal::SetIniFileName("PortalkV2.ini");
  ASSERT_TRUE(app.CreateMainFrame());
  PT95::CPortalk95MainFrm* frame = app.GetMainFrame();
  frame->MoveWindow(0, 0, 1100, 760);
  frame->PostMessage(PT95::WM_MAIN_FRAME_FINAL_CONSTRUCT, 0, 0);
  // No dialog opens at this start-up, so the wait cannot watch checked as the other programs'
  // tests do. It looks for the controller and a visible frame instead, again for at most 1000
  // rounds.
  for (int i = 0; i < 1000 && !(frame->GetController() && frame->IsWindowVisible()); ++i) TestDriver::PumpPending();
  ASSERT_NE(frame->GetController(), nullptr);
  // The pane with the TWL 97's command set and a command with two arguments chosen.
  app.SetProgramFolder(TW_BIN_DIR);
  auto* pane = dynamic_cast<portalkUSB::CCommandView*>(frame->GetCommandView());
  ASSERT_NE(pane, nullptr);
  // This view takes the instrument's type and not a path. It finds the command set by itself in
  // the program folder, which is why that folder is set first.
  ASSERT_EQ(pane->LoadCommandFile_OnConnect("TWL97", "2.3.1"), 1);
  // The outer loop walks the groups below the root and the inner one the commands of each group.
  // The command is found by its text, so its place in the command file may change without a change
  // here.
  for (HTREEITEM group = pane->Tree().GetChildItem(pane->Tree().GetRootItem()); group;
       group = pane->Tree().GetNextSiblingItem(group))
    for (HTREEITEM item = pane->Tree().GetChildItem(group); item; item = pane->Tree().GetNextSiblingItem(item))
      if (pane->Tree().GetItemText(item) == "Upload pages of the log") pane->Tree().SelectItem(item);
  frame->SetStatusPaneText(3, "Capturing to twl97_2024_03_05.cap.");
  TestDriver::PumpPending();
  Check(frame->GetSafeHwnd(), "PortalkUSB Terminal main window");
  frame->SendMessage(WM_CLOSE);
  EXPECT_EQ(checked.size(), 1u);
}

// PortalkLaunch's window as start-up builds it, and while a terminal runs.
TEST_F(Layout, PortalkLaunchsWindow) {
  // The resources are registered before LoadFrame, which looks up the frame's own by number.
  portalkLaunch::RegisterPortalkLaunchResources();
  TWTerminal::SetApplication(0);
  TWTerminal::SetIniFileName("PortalkV2.ini");
  auto* frame = new portalkLaunch::CMainFrame;
  ASSERT_TRUE(frame->LoadFrame(128, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE));
  // The menu is installed in a step of its own after the frame has been loaded, and before the
  // window is sized and shown, so that the first rendering includes it.
  ASSERT_TRUE(frame->InstallMenu());
  frame->MoveWindow(0, 0, 520, 400);
  frame->ShowWindow(SW_SHOW);
  TestDriver::PumpPending();
  Check(frame->GetSafeHwnd(), "PortalkLaunch window");
  // 1 is the number that Portalk232 passes to SetApplication. The window is pumped afterwards, so
  // that the second check sees the changed view and not the earlier one.
  frame->GetView().SetRunningApplication(1);
  TestDriver::PumpPending();
  Check(frame->GetSafeHwnd(), "PortalkLaunch window while Portalk232 runs");
  // The frame was made with new and is ended through WM_CLOSE, so the pointer is not used again
  // below.
  frame->SendMessage(WM_CLOSE);
  EXPECT_EQ(checked.size(), 2u);
}

// Every page of PortalkAF2's configuration dialog for the Holdfast, the AFM
// with a TWL 69 and with a TWL 69plus V2, and the Sipper with a TWL 69 and
// with a TWL 72plus (the AFM's pressures page with its 24 rows).
TEST_F(Layout, PortalkAF2sConfigurationDialogPages) {
  for (int type : {ptaf::kHoldfast2plus, ptaf::kAFM69, ptaf::kSipper69, ptaf::kAFM69plusV2, ptaf::kAFM72plus}) {
    std::unique_ptr<ptaf::CSettings> settings(ptaf::CSettings::Create(type));
    // The plain pointer is taken before the settings are moved into the dialog, as the unique_ptr
    // is null after that. Pages and dialog thus work on the same object, which the dialog owns.
    ptaf::CSettings* edited = settings.get();
    ptaf::CConfigurationDialog dialog(nullptr, std::move(settings), type);
    CBuildDlg builder(1024, 512);
    const auto pages = ptaf::MakeConfigurationPages(type, edited, builder);
    // The dialog is given plain pointers to the pages. The vector keeps owning them and has to
    // stay alive until DoModal has returned.
    for (const auto& page : pages) dialog.AddPage(page.get());
    driver.OnDialog(std::string(ptaf::ConfigurationTypeOf(type).name) + ptaf::CConfigurationDialog::kTitleSuffix,
                    [&](HWND d) {
                      // The number of tabs is read from the dialog and not written down here. The
                      // sum at the end is what notices a page too many or too few.
                      for (int i = 0; i < dialog.Tabs().PageCount(); ++i) {
                        ASSERT_TRUE(driver.SelectTab(dialog.Tabs().GetSafeHwnd(), i));
                        std::string tab = dialog.Tabs().TabTitle(i).str();
                        // Tab titles are broken into lines with "\r\n", and each break becomes a
                        // blank: "Setup\r\nFile" is recorded as "Setup File". The replacement
                        // holds no line break, so the loop comes to an end.
                        for (std::size_t at; (at = tab.find("\r\n")) != std::string::npos;) tab.replace(at, 2, " ");
                        Check(d, "PortalkAF2 " + std::string(ptaf::ConfigurationTypeOf(type).name) + " " + tab);
                      }
                      EXPECT_TRUE(driver.Click(d, IDCANCEL));
                    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  }
  // The terms follow the order of the types in the loop, so the 5 belongs to kSipper69 and each of
  // the others has six pages, 29 in all. A new type or page needs its term changed here.
  EXPECT_EQ(checked.size(), 6u + 6u + 5u + 6u + 6u);
}

TEST_F(Layout, PortalkAF2sHeaderFormAndHeaderInformationDialogs) {
  ptaf::SHeaderForm form;
  form.SetPrompt(0, "Ship:");
  form.SetPrompt(2, "Operator on watch at the winch:");
  // Long prompts are placed at 2 and 11, with unset ones between them, so that the dialogs must
  // lay out wide and empty lines side by side.
  form.SetPrompt(11, "Now is the time for all good persons to come to the party!");
  CheckNext("Header Form", "PortalkAF2 header form");
  // The dialog returns the button that closed it, here the helper's default. The same form can
  // therefore be given to the second dialog with its prompts as set above.
  EXPECT_EQ(ptaf::CHeaderFormConfigurationDialog::Run(form, nullptr), IDCANCEL);
  CheckNext("Header Information", "PortalkAF2 header information");
  std::string text;
  EXPECT_EQ(ptaf::CHeaderInformationDialog::Run(form, nullptr, text), IDCANCEL);
  EXPECT_EQ(checked.size(), 2u);
}

TEST_F(Layout, PortalkAF2sSetBaudRateAndSetTimeDialogs) {
  ptaf::CConfirmSetInstrumentBaudRate baud(ptaf::kAFM69plusV2);
  // The rate is set after construction and before DoModal, which is when the dialog turns it into
  // text.
  baud.m_nBaudRate = 9600;
  CheckNext("Set Instrument Baud Rate", "PortalkAF2 set-baud dialog");
  EXPECT_EQ(baud.DoModal(), IDCANCEL);
  ptaf::CConfirmSetInstrumentTime time;
  // The second handler is registered only after the first dialog has returned, so at any time just
  // one is waiting.
  CheckNext("Set Instrument Time", "PortalkAF2 set-time dialog");
  EXPECT_EQ(time.DoModal(), IDCANCEL);
  EXPECT_EQ(checked.size(), 2u);
}

// PortalkAF2's upload dialogs: the parameters (a scan range and a single
// cast), the moored-mode choice with its range shown, the recently uploaded
// files and the progress window.
TEST_F(Layout, PortalkAF2sUploadDialogs) {
  // The seven-digit number gives the range texts a width that a small cast would not. The single
  // cast further down uses 12, which is all that its dialog has to hold.
  ptaf::SUploadSelection range{ptaf::UPLOAD_SCAN_RANGE, 1, 1234567, 2};
  CheckNext("Select Scan Number Range to Upload", "PortalkAF2 upload parameters, scan range");
  ptaf::RunUploadParametersDialog(range, nullptr);
  ptaf::SUploadSelection single{ptaf::UPLOAD_SINGLE_CAST, 1, 12, 2};
  CheckNext("Select Single Cast to Upload", "PortalkAF2 upload parameters, single cast");
  ptaf::RunUploadParametersDialog(single, nullptr);
  ptaf::SUploadSelection moored{ptaf::UPLOAD_ALL_DATA_SINGLE_FILE, 1, 1234567, 2};
  driver.OnDialog(ptaf::CMooredModeWarningsDlg::kCaption, [&](HWND d) {
    // The scan range is chosen first, since the range's controls are what this check is for. The
    // dialog is then cancelled, so the choice leads to no upload.
    EXPECT_TRUE(driver.Click(d, ptaf::CMooredModeWarningsDlg::IDC_SCAN_RANGE));
    Check(d, "PortalkAF2 moored-mode choice");
    EXPECT_TRUE(driver.Click(d, IDCANCEL));
  });
  ptaf::AskMooredModeUploadOption(nullptr, moored);
  // The recent files are stored in a settings file inside the sandbox, so the entries do not reach
  // a user's own list.
  const std::string ini = (SandboxDir() / "PortalkAF.ini").string();
  ptaf::AddRecentUpload("/home/ship/cruise 2024/station 017/2024-03-05T140000_1.hex", false, ini);
  ptaf::AddRecentUpload("/home/ship/cruise 2024/station 017/2024-03-05T140000_1.afm", false, ini);
  CheckNext(ptaf::CRecentFilesDlg::kCaption, "PortalkAF2 recently uploaded files");
  ptaf::ShowRecentUploadsDialog(nullptr);
  // The list of recent uploads is shared state that outlasts the dialog, so it is emptied before
  // anything else in this process can show it.
  ptaf::ClearRecentUploads();
  ptaf::CUploadGUI* progress = ptaf::CreateUploadGUI(nullptr, nullptr);
  ASSERT_NE(progress, nullptr);
  // The progress window is modeless and gets its file by message. The name is passed as an
  // address, and SendMessage returns only once the window has dealt with it.
  progress->SendMessage(ptaf::WM_PTAF_UPLOAD_FILE, 1000000, reinterpret_cast<LPARAM>("2024-03-05T140000_1.hex"));
  TestDriver::PumpPending();
  Check(progress->GetSafeHwnd(), "PortalkAF2 upload progress window");
  ptaf::DestroyUploadGUI();
  // Two parameter dialogs, the moored-mode choice, the recent files and the progress window.
  EXPECT_EQ(checked.size(), 5u);
}

// PortalkAF2 as its start-up runs on a clock that runs by itself: the
// first-run dialog, the splash, the main window at each tool-bar position,
// the about box; then the configuration dialog's tab control with two pages.
TEST_F(Layout, PortalkAF2sWindowsAndItsTabControl) {
  tw::os::ManualClock clock;
  // The flag is atomic because this thread sets it while the keeper thread reads it.
  std::atomic<bool> stop{false};
  // Moves the manual clock on from a second thread while this one is busy in start-up or pumping,
  // so that timed steps such as the splash can pass. It holds clock and stop by reference and
  // therefore has to be joined before they go out of scope.
  std::thread keeper([&] {
    while (!stop) {
      clock.Advance(2);
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
  });
  const std::string ini = (fs::path(std::getenv("LOCALAPPDATA")) / "Tarnwell" / "IniFiles" / "PortalkAF.ini").string();
  for (const char* position : {"0", "1", "4"}) {
    ptaf::CPortalkAFApp app;
    // Position 0 is the first pass and meets no settings yet, so the first-run dialog and its
    // message box are expected. The later passes find the settings the first one left and only
    // write their tool-bar position over them.
    if (position[0] == '0') {
      CheckNext("PortalkAF2 Setup", "PortalkAF2 first-run dialog", IDOK);
      driver.AnswerBox("PortalkAF2", "A default setup path has been created at*", IDOK);
    } else {
      WritePrivateProfileString("Tool Bar Settings", "position", position, ini.c_str());
    }
    // The answers, or the stored position, have to be in place by now, because InitInstance opens
    // the first-run windows and reads the settings.
    ASSERT_TRUE(app.InitInstance());
    auto* frame = dynamic_cast<ptaf::CMainFrame*>(app.m_pMainWnd);
    ASSERT_NE(frame, nullptr);
    if (position[0] == '0') {
      HWND splash = nullptr;
      // The splash is found by elimination: it is the visible top-level window that is not the
      // main frame.
      for (HWND w : tw::mfc::TopLevelWindows())
        if (w != frame->GetSafeHwnd() && ::IsWindowVisible(w)) splash = w;
      ASSERT_NE(splash, nullptr);
      Check(splash, "PortalkAF2 splash");
    }
    // The frame shows itself and arranges its bars over several messages while the clock runs on,
    // so both conditions are waited for. The limit is higher than in the other tests because this
    // start-up depends on the keeper thread's pace.
    for (int i = 0; i < 20000 && !(frame->IsWindowVisible() && frame->LayoutReady()); ++i) TestDriver::PumpPending();
    ASSERT_TRUE(frame->LayoutReady());
    frame->MoveWindow(0, 0, 1200, 760);
    frame->SetStatusPaneText(4, "All by cast");
    frame->SetStatusPaneText(5, "Capturing to cast_2024_03_05.cap");
    frame->UpdateConnectionStatus(ptaf::CProgramSetupManager::CurrentSettings(), 2);
    TestDriver::PumpPending();
    Check(frame->GetSafeHwnd(), std::string("PortalkAF2 main window, tool bar position ") + position);
    if (position[0] == '0') {
      // The About box and the logs do not depend on the tool bar's position, so they are opened in
      // the first pass only. The menu says "PortalkAF" while the dialogs' captions say
      // "PortalkAF2", so the two strings differ on purpose of matching.
      CheckNextOf("About PortalkAF2", "PortalkAF2 about box", IDOK);
      ASSERT_TRUE(driver.ChooseMenu(frame->GetSafeHwnd(), "Help|About PortalkAF..."));
      CheckNextOf("Error log for PortalkAF2", "PortalkAF2 error log");
      ASSERT_TRUE(driver.ChooseMenu(frame->GetSafeHwnd(), "Tools|Error log..."));
      ptaf::CWorkerThreadGUI* progress = ptaf::CreateWorkerThreadGUI("Program");
      ASSERT_NE(progress, nullptr);
      progress->SendMessage(ptaf::WM_PTAF_WORKER_STATUS, 0, reinterpret_cast<LPARAM>("Programming the TWL 69plusV2"));
      TestDriver::PumpPending();
      Check(progress->GetSafeHwnd(), "PortalkAF2 progress window");
      ptaf::DestroyWorkerThreadGUI();
    }
    frame->SendMessage(WM_CLOSE);
    // The manager outlives the application object. It is reset at the end of each pass, so that
    // the next InitInstance loads the position that has been written to the settings file.
    ptaf::CProgramSetupManager::Reset();
  }
  // The flag is set before the join, as the keeper leaves its loop only when it sees it. After
  // this the clock stands still for the rest of the test.
  stop = true;
  keeper.join();

  // The tab control with pages whose titles take two and three lines.
  struct SPage : CDialog, ptaf::CConfigurationDialogPageInterface {
    // A small page for the tab control. It has nothing to load or save and hands out the number of
    // a string resource as its title, so the test chooses how many lines the title takes.
    explicit SPage(int title) : m_nTitle(title) {}
    int LoadFromSettings() override { return 0; }
    int SaveToSettings() override { return 0; }
    // The page builds its template in memory with a single text on it and is created as a child of
    // the window that the tab control passes in.
    int CreatePage(CWnd* parent) override {
      DLGTEMPLATE t;
      t.style = WS_CHILD | DS_SETFONT;
      t.cx = 320;
      t.cy = 280;
      tw::mfc::AddDialogItem(t, "Static", 1000, SS_LEFT, "A page of the configuration dialog.", 10, 10, 200, 10);
      return CreateIndirect(&t, parent);
    }
    int GetTabLabelId() override { return m_nTitle; }
    void SetTabLabelId(int id) override { m_nTitle = id; }
    CWnd* GetPageWindow() override { return this; }
    int m_nTitle;
  };
  // The titles are registered before the pages are added, because a page gives the tab control
  // only the number of its title.
  tw::mfc::AddStringResource(61001, "Setup\r\nFile");
  tw::mfc::AddStringResource(61002, "Bottle Closure\r\nPressures\r\nor Times");
  DLGTEMPLATE t;
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
  t.caption = "PortalkAF2 tab control";
  t.cx = 347;
  t.cy = 350;
  CDialog dialog;
  ASSERT_TRUE(dialog.CreateIndirect(&t, nullptr));
  ptaf::CMyTabCtrl tabs;
  // In dialog units this becomes 8, 7 to 341, 324, inside a dialog of 347 by 350, which leaves 6
  // units at the right and 26 below. MapDialogRect then turns it into pixels and needs the dialog
  // to exist for that.
  CRect area(0, 0, 333, 317);
  area.OffsetRect(8, 7);
  dialog.MapDialogRect(&area);
  ASSERT_TRUE(tabs.Create(WS_CHILD | WS_VISIBLE, area, &dialog, 1200));
  SPage first(61001), second(61002);
  ASSERT_EQ(tabs.AddPage(&first), 1);
  ASSERT_EQ(tabs.AddPage(&second), 1);
  CRect page = area;
  // The rectangle is in pixels by now. It is drawn in by 52 at the top to leave room for tabs of
  // up to three lines, and by 4 on the other sides.
  page.DeflateRect(4, 52, 4, 4);
  tabs.SetPageRect(page);
  tabs.ShowPage(0);
  // ShowPage is asked for the first page; the second is hidden here so that only one of them shows
  // in the rendering.
  second.ShowWindow(SW_HIDE);
  EXPECT_EQ(tabs.TabTitle(1), "Bottle Closure\r\nPressures\r\nor Times");
  EXPECT_EQ(tabs.TabTitle(2), "") << "no such page";
  dialog.ShowWindow(SW_SHOW);
  Check(dialog.GetSafeHwnd(), "PortalkAF2 tab control");
  // Setting the selection from code sends no change notification, so the handler that a user's
  // click would reach is called by hand. Only then do the pages swap.
  tabs.SetCurSel(1);
  tabs.OnTcnSelchange();
  EXPECT_EQ(tabs.CurrentPage(), 1);
  EXPECT_TRUE(second.IsWindowVisible());
  EXPECT_FALSE(first.IsWindowVisible());
  dialog.DestroyWindow();
}

TEST_F(Layout, TheEnduranceWizardOnEveryRoute) {
  using namespace Longhaul;
  driver.OnDialog("Power Calculator", [&](HWND d) {
    // The page in front is asked for at every use and not kept, because each step of the wizard
    // puts another window there.
    auto page = [d] { return reinterpret_cast<HWND>(::SendMessage(d, PSM_GETCURRENTPAGEHWND, 0, 0)); };
    // A control counts only if it exists on the present page and can be seen. The existence is
    // tested first, so that visibility is not asked of a control the page does not have.
    auto has = [&](int id) { return TestDriver::Control(page(), id) != nullptr && TestDriver::IsVisible(page(), id); };
    // Every model's route from the first page to the last, with the
    // choices that show the most controls.
    for (int model = 0; model <= IDC_MODEL_LAST - IDC_MODEL_FIRST; ++model) {
      while (TestDriver::IsEnabled(d, ID_WIZBACK)) EXPECT_TRUE(driver.Click(d, ID_WIZBACK));
      // The start page is the same for all models, so it is checked and pictured in the first
      // round only, before a model has been chosen.
      if (model == 0) {
        Check(d, "Endurance start");
        Golden(d, "endurance-wizard");
      }
      EXPECT_TRUE(driver.Click(page(), IDC_MODEL_FIRST + model));
      EXPECT_TRUE(driver.Click(d, ID_WIZNEXT));
      // Nineteen pages at the most. The bound ends the route even if neither of the two exits
      // below is taken.
      for (int step = 1; step < 20; ++step) {
        for (auto [id, text] : {std::pair{IDC_NCYCLES, "2"}, std::pair{IDC_TEMP, "10"}, std::pair{IDC_PRESS, "100"},
                                  std::pair{IDC_TAU, "5"}}) {
          // The same four entries are offered to every page and typed only where their control is
          // shown, so the loop needs no knowledge of which page a model's route has reached.
          if (has(id)) {
            EXPECT_TRUE(driver.SetText(page(), id, text)) << id;
          }
        }
        if (has(IDC_AUX_COUNT)) {
          // The number of auxiliary sensors is chosen first and then the type of the first two,
          // one from the list and one "Other", so that both kinds of row are on the page when it
          // is checked.
          EXPECT_TRUE(driver.SelectCombo(page(), IDC_AUX_COUNT, 2));
          EXPECT_TRUE(driver.SelectCombo(page(), IDC_AUX_TYPE_FIRST, "TWL 68"));
          EXPECT_TRUE(driver.SelectCombo(page(), IDC_AUX_TYPE_FIRST + 1, "Other"));
        }
        Check(d, "Endurance model " + std::to_string(model) + " page " + std::to_string(step));
        // A hidden or disabled Next button marks the last page of the route. This stands after
        // Check, so that the last page is checked too.
        if (!TestDriver::IsVisible(d, ID_WIZNEXT) || !TestDriver::IsEnabled(d, ID_WIZNEXT)) break;
        const HWND before = page();
        EXPECT_TRUE(driver.Click(d, ID_WIZNEXT));
        // If Next leaves the same page in front, the wizard has not moved on. Stopping here keeps
        // the remaining steps from recording that one page under further numbers.
        if (page() == before) break;
      }
    }
    EXPECT_TRUE(driver.Click(d, IDCANCEL));
  });
  CLonghaulWizardApp app;
  char name[] = "LonghaulEstimator", test[] = "/TWLInternalTest";
  // Two arguments and the closing null pointer, which the count of 2 passed below leaves out.
  char* argv[] = {name, test, nullptr};
  tw::mfc::RunApplication(app, 2, argv);
  EXPECT_GE(checked.size(), 20u);
}

TEST_F(Layout, ThePlotterItsSheetAndItsAboutBox) {
  auto app = std::make_unique<CPlot83DevApp>();
  // InitInstance is called directly and not through RunApplication, so no message loop runs and
  // the test has to pump the messages itself.
  ASSERT_TRUE(app->InitInstance());
  CMainFrame* frame = app->MainFrame();
  ASSERT_NE(frame, nullptr);
  // The handle is kept apart from the frame object, as the rest of the test works with the handle
  // up to the point where it is destroyed.
  const HWND hwnd = frame->m_hWnd;
  driver.OnDialog("Configure Plot", [&](HWND sheet) {
    CheckPages(sheet, "Configure Plot");
    EXPECT_TRUE(driver.Click(sheet, IDCANCEL));
  });
  // The first drawing opens the sheet.
  frame->View()->Invalidate();
  // UpdateWindow has the invalidated view painted at once. The sheet opens from that drawing, so
  // its handler has to be registered by then.
  frame->View()->UpdateWindow();
  TestDriver::PumpPending();
  Check(hwnd, "Plotter");
  Golden(hwnd, "recorder-plotter");
  driver.OnDialog("About Plot83", [&](HWND about) {
    Check(about, "About Plot83");
    EXPECT_TRUE(driver.Click(about, IDOK));
  });
  EXPECT_TRUE(driver.ChooseMenu(hwnd, "Help|About Plot83..."));
  EXPECT_TRUE(driver.ChooseMenu(hwnd, "File|Print Preview"));
  // The preview is a window of its own that does not block, so it is looked up by its title after
  // the menu choice has returned, and destroyed by the test.
  const HWND preview = TestDriver::FindTopLevel("Print Preview");
  ASSERT_NE(preview, nullptr);
  Check(preview, "Print Preview");
  ::DestroyWindow(preview);
  ::DestroyWindow(hwnd);
  // Messages left by the two windows are worked off while the application object still exists;
  // only then is it released.
  TestDriver::PumpPending();
  app.reset();
  // The plotter, its About box and the preview are three of the names, which leaves four pages of
  // the sheet.
  EXPECT_EQ(checked.size(), 7u);
}

TEST_F(Layout, CastviewsModelessMessageBox) {
  CV2004::CClientManagerImp hub;
  // The message box reaches the program through the client manager, a global pointer to this local
  // hub. It is set back to null before the hub goes out of scope.
  CV2004::SetClientManager(&hub);
  ASSERT_EQ(CV2004::ShowModelessMessage("The connection to the acquisition program CastviewAcq was lost. "
                                        "Check the instrument and start the acquisition again.",
                                        "Castview", nullptr),
            1);
  TestDriver::PumpPending();
  // The box is modeless, so the call above has already returned and the window is found by its
  // title. The click on OK only starts its end, which the pumping after it completes.
  const HWND box = TestDriver::FindTopLevel("Castview");
  ASSERT_NE(box, nullptr);
  Check(box, "Castview message box");
  EXPECT_TRUE(driver.Click(box, IDOK));
  TestDriver::PumpPending();
  CV2004::SetClientManager(nullptr);
  EXPECT_EQ(checked.size(), 1u);
}

TEST_F(Layout, CastviewsConfigureInputsItsTabsAndTheFiringTableDialogs) {
  // Every tab with a TWL 264plus, whose grid is the longest, and a GO 1016,
  // which shows the arm offset.
  CConfigCTD holder;
  holder.SetCTD(configtest::FullConfiguration(CTD_264PLUS).release());
  holder.SetConFilePath("deck.xmlcon");
  CV2004::CProgramSetupData setup;
  // The sampler type is set before the sheet is opened, as the tabs are laid out from the setup
  // they are given.
  setup.m_waterSampler.m_nType = CV2004::kSamplerGO1016;
  CV2004::SSerialPortConfig serialOutput;
  int remoteDisplayPort = 0;
  driver.OnDialog("Configure Inputs*", [&](HWND sheet) {
    CheckPages(sheet, "Castview Configure Inputs");
    // The sheet has a cancel button with its own number, so the standard IDCANCEL is not used
    // here.
    EXPECT_TRUE(driver.Click(sheet, CV2004::IDC_CONFIGURE_CANCEL));
  });
  CV2004::RunConfigureInputsDialog(nullptr, setup, serialOutput, remoteDisplayPort, holder, 0);
  for (int bottles : {12, 36}) {
    // The tables are laid out for the number of bottles, so the smaller and the larger one are
    // checked. The count is part of the names, as the captions are the same for both.
    setup.m_waterSampler.m_nNumberOfBottles = bottles;
    const std::string count = std::to_string(bottles);
    CheckNext("Auto-Fire Table Entry", "Castview Auto-Fire Table Entry " + count);
    CV2004::RunAutoFireTableDialog(setup.m_waterSampler);
    CheckNext("Bottle Positions for Table Driven", "Castview Bottle Positions for Table Driven " + count);
    CV2004::RunTableDrivenPositionsDialog(setup.m_waterSampler);
  }
  // Two table dialogs for each of the two bottle counts make four names, which leaves six tabs.
  EXPECT_EQ(checked.size(), 10u);
}

// Both diagnostics logs kept, at the longest paths the tab shows.
struct CLongLogPaths : CV2004::CDiagnosticsSettingsAccess {
  // Fixed answers for both logs, whatever number is asked for; the setters below drop what they
  // are given. A test can thus open the diagnostics tab without reading or changing stored
  // settings.
  int GetLogEnabled(int) const override { return 1; }
  int GetLogLevel(int) const override { return 2; }
  // 0 stands for Castview's own log and any other number for the one of CastviewAcq, the longer of
  // the two paths.
  std::string GetLogPath(int b) const override {
    return b ? "/var/log/castview/CastviewAcq.txt" : "/var/log/castview/Castview.txt";
  }
  void SetLogEnabled(int, int) override {}
  void SetLogLevel(int, int) override {}
  void SetLogPath(int, const std::string&) override {}
};

TEST_F(Layout, CastviewsConfigureOutputsSheetWhileAcquiring) {
  // A TWL 264plus, so that every alarm tab is live, during a cast, so that
  // Mark Variables shows its note.
  using namespace CV2004;
  CConfigCTD holder;
  holder.SetConFilePath("deck.xmlcon");
  holder.SetCTD(configtest::FullConfiguration(CTD_264PLUS).release());
  CProgramSetupData setup;
  CTextOutputClientsData textOutputs;
  // The outputs are switched on and the shared file gets a long path with blanks, so that the
  // controls belonging to them are live and filled when the pages are rendered.
  textOutputs.m_SerialOutputData.m_bEnabled = 1;
  textOutputs.m_SharedFileOutputData.m_bEnabled = 1;
  textOutputs.m_SharedFileOutputData.SetFilePath("/data/cruise/shared output of the cast.xml");
  textOutputs.m_WindowsSocketOutputData.m_bEnabled = 1;
  textOutputs.m_WindowsSocketOutputData.m_bOutputRawDataToSocket = 1;
  SAlarmSettings deckUnit;
  CTWL65RemoteDisplaySettings remote;
  SAlarmSettingsPC pc;
  CLongLogPaths paths;
  driver.OnDialog("Configure Outputs*", [&](HWND sheet) {
    CheckPages(sheet, "Castview Configure Outputs");
    EXPECT_TRUE(driver.Click(sheet, IDC_CONFIGURE_CANCEL));
  });
  // The first argument says that a cast is running. The result is the standard IDCANCEL although
  // the button pressed has its own number, so the function translates it for its callers.
  EXPECT_EQ(RunConfigureOutputsDialog(TRUE, nullptr, textOutputs, setup, holder, deckUnit, remote, pc, paths),
            IDCANCEL);
  EXPECT_EQ(checked.size(), 11u);
}

TEST_F(Layout, CastviewsSelectDisplayDialog) {
  CV2004::CClientManagerImp hub;
  CV2004::SetClientManager(&hub);
  // Two entries with titles of different length, the second with a two-digit number. The last
  // argument is apart from the list, and the prompt is set on the object before DoModal shows it.
  CV2004::CSelectDisplayToPrintDlg dialog({{nullptr, "Fixed Display 1", 1}, {nullptr, "Scrolled Display 12", 2}}, 1);
  dialog.m_strPrompt = "Please select a display window to modify.";
  CheckNext("Select Display", "Castview Select Display dialog");
  dialog.DoModal();
  CV2004::SetClientManager(nullptr);
  EXPECT_EQ(checked.size(), 1u);
}

TEST_F(Layout, CastviewsBottleFireDialogs) {
  // Each template through the mode that shows it.
  struct SLink : CV2004::CFireBottleLink {
    // A link that accepts every command, keeps the fire button enabled and knows no data file. It
    // is declared before the loop, so it outlives the controls that are given its address.
    int SendAcqCommand(uint16_t, const std::string&) override { return 0; }
    BOOL GetFireBottleButtonEnableFlag() const override { return TRUE; }
    std::string GetCastDataFilePath() override { return {}; }
  } link;
  // The sequence goes from 0 to 3, and the last three rows share the value 3: there the sampler
  // type and the permission to fire by hand decide which template is shown.
  const struct {
    int type, sequence, manual;
    const char* name;
  } modes[] = {{1, 0, 0, "Sequential Bottle Fire"},  {5, 1, 0, "User Input Bottle Fire"},
               {5, 2, 0, "Table Driven Bottle Fire"}, {1, 3, 1, "Auto Fire Bottle Fire (manual)"},
               {1, 3, 0, "Auto Fire Bottle Fire"},    {5, 3, 1, "Auto Fire Bottle Fire (mixed)"}};
  for (const auto& mode : modes) {
    CV2004::SWaterSamplerData settings;
    settings.m_nType = mode.type;
    settings.m_nFiringSequence = mode.sequence;
    settings.m_autoFire.m_bAllowManualFiring = mode.manual;
    CV2004::FireBottleControlPtr control = CV2004::CreateFireBottleControl(&link, settings);
    ASSERT_TRUE(control) << mode.name;
    // The dialog is modeless. The messages are pumped before its handle is asked for, and a null
    // handle stops the test with the name of the mode.
    control->ShowDialog(TRUE);
    TestDriver::PumpPending();
    ASSERT_NE(control->GetDialog(), nullptr) << mode.name;
    Check(control->GetDialog(), mode.name);
    // Each control is ended and its last messages are worked off before the next one is made, so
    // no two fire dialogs are open together.
    control->Terminate();
    TestDriver::PumpPending();
  }
}

TEST_F(Layout, CastviewsHeaderFormConfigureOutputsTabsAndTheSpreadsheetConverter) {
  using namespace CV2004;
  SHeaderForm form;
  form.SetPrompt(0, "Ship:");
  form.SetPrompt(3, "Operator on watch at the winch:");
  CheckNext("Header Information");
  std::string text;
  // A cancelled dialog gives 0, so the caller can tell it from one whose text is to be used.
  EXPECT_EQ(GetHeaderInformation(form, text, nullptr), 0);

  const std::string raw = (SandboxDir() / "cast07.hex").string();
  // A short header is written with one "**" line and the closing "*END*", so that the header page
  // has a real file to show.
  tw::testing::WriteFile(raw, "* Tarnwell TWL 264plus Data File:\r\n** Ship: Aurora\r\n*END*\r\n");
  // Each page is built on a template that is filled first and stays in scope until the sheet has
  // closed. The same pattern is used for all six pages.
  CBuildDlg headerTab;
  BuildHeaderTabTemplate(headerTab);
  CHeaderPropertyPage header(headerTab);
  header.SetDataFilePath(raw);
  CBuildDlg formTab;
  BuildHeaderFormTabTemplate(formTab);
  CConfigureOutputsTabHeaderForm headerForm(FALSE, formTab, form);
  // The diagnostics tab with the longest note it shows.
  CLongLogPaths paths;
  CBuildDlg diagnosticsTab;
  BuildDiagnosticsTabTemplate(diagnosticsTab);
  CConfigureOutputsDiagnostics diagnostics(TRUE, diagnosticsTab, paths);
  // The alarm tabs with every note they can show.
  SAlarmSettings deckUnit;
  SAlarmSettingsPC pc;
  CTWL65RemoteDisplaySettings remote;
  CBuildDlg deckUnitTab, pcTab, remoteTab;
  BuildDeckUnitAlarmsTemplate(deckUnitTab);
  BuildPCAlarmsTemplate(pcTab);
  BuildRemoteDisplayTemplate(remoteTab);
  // The alarm pages get a default set of sensors and not one taken from a configuration. Their
  // notes about what cannot be used are therefore on the page when it is checked.
  CConfigureOutputs64plusAlarms deckUnitAlarms(TRUE, deckUnitTab, deckUnit, SAlarmSensors{}, FALSE);
  CConfigureOutputs_PC_Alarms pcAlarms(TRUE, pcTab, pc, SAlarmSensors{});
  CConfigureOutputsRemoteDisplay remoteDisplay(TRUE, remoteTab, remote, SAlarmSensors{});
  CPropertySheet sheet("Header pages");
  sheet.AddPage(&header);
  sheet.AddPage(&headerForm);
  sheet.AddPage(&diagnostics);
  sheet.AddPage(&deckUnitAlarms);
  sheet.AddPage(&remoteDisplay);
  sheet.AddPage(&pcAlarms);
  driver.OnDialog("Header pages", [this](HWND d) {
    CheckPages(d, "Castview header pages");
    EXPECT_TRUE(driver.Click(d, IDCANCEL));
  });
  sheet.DoModal();

  CheckNext("Convert Shared File Output");
  CConvertSfo2SpreadsheetDialog converter;
  converter.DoModal();
  // The header information, the six pages of the sheet and the spreadsheet converter.
  EXPECT_EQ(checked.size(), 8u);
}

TEST_F(Layout, CastviewsAlarmsWindow) {
  CV2004::CAlarmDisplay display;
  // The window is modeless and is created without a parent. It has to be shown before it is
  // rendered, and it is destroyed here and not left to the fixture, since the object is a local.
  ASSERT_TRUE(display.Create(nullptr));
  display.ShowWindow(SW_SHOW);
  Check(display.GetSafeHwnd(), "Alarms");
  display.DestroyWindow();
}

TEST_F(Layout, CastviewsVariableSelectionDialogs) {
  std::unique_ptr<CCTD> configuration(CreateCTDObject(CTD_264PLUS));
  // The configuration is given a calibration first, so that the variables offered are based on
  // sensors with coefficients.
  tw::instruments::FillTypicalCalibration(*configuration);
  CV2004::CSelectVariablesData list(7);
  auto* row = new CV2004::CSelCalcRow;
  row->SetCalc(CreateCalcObject(81));
  // The list is given one selected row before the dialog opens, so the window is checked with a
  // filled and with empty lines.
  list.m_rows.Add(row);
  CheckNext("Select Variables for Shared File Output");
  CV2004::RunSelectVariablesDialog("Shared File Output", 16, configuration.get(), &list);
  CheckNext("Select a Variable From the List");
  // The chosen variable comes back as an object that the caller has to delete. After a cancel
  // there may be none, and deleting a null pointer does nothing.
  delete CV2004::RunSelectSingleVariableDialog(nullptr, configuration.get(), 0);
  EXPECT_EQ(checked.size(), 2u);
}

TEST_F(Layout, CastviewRemsStatusWindowWithItsLongestLines) {
  CWnd frame;
  ASSERT_TRUE(frame.CreateEx(0, nullptr, "Castview Remote", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 1000, 600, nullptr,
                             nullptr));
  CVRem::CRemoteStatusWindow status(&frame);
  ASSERT_TRUE(status.Create());
  // The widest address and port numbers there are: four times 255 and 65535. A line that holds
  // these holds any other address and port.
  status.SetDataSourceText("Data Source:  Connected to 255.255.255.255 on port 65535.");
  status.SetBottleFireText("Bottle Fire:  Connected to 255.255.255.255 on ports 65535 and 65535.");
  status.ShowWindow(SW_SHOW);
  TestDriver::PumpPending();
  Check(status.GetSafeHwnd(), "CastviewRem status window");
  // The status window is destroyed before the frame it was created on.
  status.DestroyWindow();
  frame.DestroyWindow();
}

TEST_F(Layout, CastviewRemsTcpIpPortsAndDataSourceDialogs) {
  CVRem::CRemoteProgramSetupData setup;
  CheckNext("TCP/IP Ports", "CastviewRem TCP/IP Ports dialog");
  // The dialog is cancelled, so the setup can be changed for the second dialog without carrying
  // over entries from the first.
  EXPECT_EQ(CVRem::RunTcpIpPortsDialog(nullptr, setup, false, false, nullptr), IDCANCEL);
  setup.m_bUseSharedFileAsDataSource = 1;
  // The shared file is made the data source and given a long path before the second dialog opens,
  // as that is the state in which the path has to fit.
  setup.SetSharedFileOutputPath("/ship/shared/a-rather-long-folder-name/and-a-long-file-name-for-the-cast.xml");
  CheckNext("Select Data Source", "CastviewRem Select Data Source dialog");
  EXPECT_EQ(CVRem::RunDataSourceDialog(nullptr, setup, nullptr, nullptr), IDCANCEL);
}

TEST_F(Layout, CastviewRemsBottleFireDialogsInEachForm) {
  CVRem::CRemoteProgramSetupData setup;
  CVRem::CRemoteBottleFire bottleFire(setup, [] {});
  ASSERT_TRUE(bottleFire.Create(nullptr));
  const std::pair<int, const char*> forms[] = {{CVRem::kSequential, "CastviewRem Sequential Remote Bottle Fire"},
                                               {CVRem::kUserInput, "CastviewRem User Input Remote Bottle Fire"},
                                               {CVRem::kTableDriven, "CastviewRem Table Driven Remote Bottle Fire"}};
  for (const auto& [sequence, name] : forms) {
    // The sequence is changed in the setup that the bottle fire object was created with, and the
    // next dialog opened takes its form from it.
    setup.m_waterSampler.m_nFiringSequence = sequence;
    CVRem::CBottleFireDialog::Open(FALSE);
    ASSERT_TRUE(CVRem::CBottleFireDialog::IsOpen());
    TestDriver::PumpPending();
    Check(CVRem::CBottleFireDialog::GetOpen()->GetSafeHwnd(), name);
    // There is one open dialog at a time, which Open, IsOpen and GetOpen share. It is closed
    // before the next form is opened, so that GetOpen does not return the earlier one.
    CVRem::CBottleFireDialog::Close(FALSE);
  }
  CheckNext("Configure Bottle Firing", "CastviewRem Configure Bottle Firing dialog");
  EXPECT_EQ(CVRem::RunConfigureBottleFireDialog(FALSE), IDCANCEL);
  // Cleanup comes last, after both the modeless forms and the modal dialog have been closed.
  bottleFire.Cleanup();
}

TEST_F(Layout, CastviewsMainWindowItsMenusStatusWindowAndMonitorDialog) {
  CV2004::CCastviewApp app;
  // The steps of start-up in their order: the settings path, the folder for temporary files, the
  // setup manager and then the frame. Each is asserted, as the following one relies on it.
  app.BuildIniFilePath();
  ASSERT_TRUE(app.CheckTempFolder());
  ASSERT_TRUE(app.CreateProgramSetupManager());
  ASSERT_TRUE(app.CreateMainFrame());
  CV2004::CMainFrame* frame = CV2004::GetMainFrame();
  frame->MoveWindow(0, 0, 1000, 600);
  frame->ShowWindow(SW_SHOW);
  CV2004::GetStatusWindow()->SetMessageText("Playing archived data: cast.hex");
  CV2004::GetStatusWindow()->ToggleVisible();
  // The size is sent by hand after the status window has been made visible, so that the frame
  // arranges its area with that window in it.
  frame->SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(1000, 600));
  ::SendMessage(CV2004::GetStatusWindow()->GetSafeHwnd(), CV2004::WM_SCAN_LENGTH_ERRORS, 12, 0);
  TestDriver::PumpPending();
  Check(frame->GetSafeHwnd(), "Castview main window");
  Check(CV2004::GetStatusWindow()->GetSafeHwnd(), "Castview status window");
  // The monitor dialog with its longest progress text and the countdown.
  ASSERT_TRUE(CV2004::ShowMonitorDialog(CV2004::GetDataProvider()->GetRealTimeHost(), 61301, CV2004::kMonitorModeCancel));
  // The countdown is started only when the dialog is up, and the messages are pumped so that its
  // text is on the screen for the check.
  CV2004::StartCountdown(60);
  TestDriver::PumpPending();
  Check(CV2004::GetMonitorDialog()->GetSafeHwnd(), "Castview monitor dialog");
  CV2004::CloseMonitorDialog();
  // The frame is cleaned up and destroyed before the pointer in the application is cleared, so
  // that the application's end does not touch a window that is gone. The setup manager goes after
  // the windows that use it.
  frame->Cleanup();
  frame->DestroyWindow();
  app.m_pMainWnd = nullptr;
  CV2004::CProgramSetupManager::Cleanup();
  MSG msg;
  // Takes the remaining messages out of the queue without dispatching them. A WM_QUIT left by the
  // closing of the main window is dropped too and cannot end the message loop of a later test.
  while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
  }
  EXPECT_EQ(checked.size(), 3u);
}

TEST_F(Layout, CastviewsTextDisplaysAndTheirSetupDialogs) {
  using namespace CV2004;
  std::unique_ptr<CCTD> configuration(CreateCTDObject(CTD_264PLUS));
  tw::instruments::FillTypicalCalibration(*configuration);
  ASSERT_TRUE(CProgramSetupManager::Create());
  // The shared calculation is set up from the CTD given just before, so the order of these two
  // calls matters. It reports 0 when it has succeeded.
  CCastviewCalculator::SetCTD(configuration.get());
  ASSERT_EQ(CCastviewCalculator::SetupSharedCalc(), 0u);
  CClientManagerImp hub;
  SetClientManager(&hub);
  // Fills either kind of display settings with three variables. The row's class has to match the
  // display, so a scrolled display gets CSelCalcRow4ScrolledView; the character size of 6 by 13
  // pixels is set as the text is laid out by it.
  auto fill = [](CSelCalcData& settings, bool scrolled) {
    for (int id : {65, 81, 70}) {
      CSelCalcRow* row = scrolled ? new CSelCalcRow4ScrolledView : new CSelCalcRow;
      row->SetCalc(CreateCalcObject(id));
      row->m_nDecimalDigits = 3;
      settings.m_rows.Add(row);
    }
    settings.m_nPixelX = 6;
    settings.m_nPixelY = 13;
  };
  CFixedViewData fixed;
  fill(fixed, false);
  CheckNext("Fixed Display 1");
  RunFixedViewSetupDialog(configuration.get(), &fixed, 0, 1);
  CScrollViewData scrolled;
  fill(scrolled, true);
  CheckNext("Scrolled Display 1");
  RunScrollViewSetupDialog(configuration.get(), &scrolled, 0, 1);
  CXYPlotSetupData plot;
  CheckNext("TS Plot Setup", "Castview TS Plot Setup");
  RunTSPlotSetupDialog(plot);

  // The displays are given copies made with new, so their settings are apart from the locals that
  // the dialogs were run on.
  auto* fixedSettings = new CFixedViewData(fixed);
  fixedSettings->m_bTwoColumns = 1;
  // Only the left and top of the rectangle are set, with zero for the other two. The window thus
  // gets a position but no size from it.
  CFixedView* fixedView = CreateFixedDisplay(fixedSettings, RECT{10, 10, 0, 0}, nullptr);
  ASSERT_NE(fixedView, nullptr);
  fixedView->SetWindowNumber(1);
  fixedView->ShowWindow(SW_SHOW);
  CScrolledView* scrolledView = CreateScrolledDisplay(new CScrollViewData(scrolled), RECT{10, 200, 0, 0}, nullptr);
  ASSERT_NE(scrolledView, nullptr);
  scrolledView->SetWindowNumber(2);
  scrolledView->ShowWindow(SW_SHOW);
  TestDriver::PumpPending();
  Check(fixedView->m_hWnd, "Fixed display");
  Check(scrolledView->m_hWnd, "Scrolled display");
  CPrintAbortDialog printing;
  ASSERT_TRUE(printing.Open("Castview: Fixed Display 1", nullptr));
  Check(printing.m_hWnd, "Printing dialog");
  printing.DestroyWindow();
  // Set before the windows are destroyed, because a question at that point would have no answer
  // prepared, and the driver reports an unexpected box as a failure.
  fixedView->m_bNoPrompt = 1;
  scrolledView->m_bNoPrompt = 1;
  fixedView->DestroyWindow();
  scrolledView->DestroyWindow();
  TestDriver::PumpPending();

  // A plot window with its tool bar, and the clipboard format dialog of its output.
  CXYPlotGraphics::SetLibraryFile(std::string(TW_BIN_DIR) + "/libtw_chart.so");
  auto* plotSettings = new CXYPlotSetupData;
  plotSettings->m_nNumberOfAxes = 3;
  // The three axes get the variables 65, 81 and 70 in that order, one for each axis counted above.
  for (int i = 0; i < 3; ++i) plotSettings->m_Axes[i].SetCalc(CreateCalcObject(i == 0 ? 65 : i == 1 ? 81 : 70));
  plotSettings->m_WindowRectangle = RECT{0, 0, 640, 420};
  CXYPlot* plotWindow = CreateXYPlotDisplay(plotSettings, nullptr, FALSE);
  ASSERT_NE(plotWindow, nullptr);
  plotWindow->ShowWindow(SW_SHOW);
  TestDriver::PumpPending();
  Check(plotWindow->m_hWnd, "Plot display with its tool bar");
  CheckNext("Select Clipboard Format", {}, IDOK);
  // OK without a change gives back the format that was passed in, here 1.
  EXPECT_EQ(SelectClipboardFormat(1), 1);
  plotWindow->DestroyWindow();
  TestDriver::PumpPending();
  // The library's name is static, so it is put back to the plain file name for the plots of other
  // tests.
  CXYPlotGraphics::SetLibraryFile("libtw_chart.so");
  EXPECT_EQ(checked.size(), 8u);  // with the TS plot setup dialog and the plot window
  // The globals are cleared in reverse to their setting up. The calculator has to let go of the
  // CTD before the unique_ptr deletes it at the end of the test.
  SetClientManager(nullptr);
  CCastviewCalculator::SetCTD(nullptr);
  CProgramSetupManager::Cleanup();
}

TEST_F(Layout, CastviewsPlotSetupSheetAndPlotDialogs) {
  using namespace CV2004;
  std::unique_ptr<CCTD> configuration(CreateCTDObject(CTD_264PLUS));
  tw::instruments::FillTypicalCalibration(*configuration);
  ASSERT_TRUE(CProgramSetupManager::Create());
  CClientManagerImp hub;
  SetClientManager(&hub);
  CXYPlotSetupData plot;
  plot.m_nNumberOfAxes = 3;
  // The upcast colours and mark lines are switched on, so that the controls depending on them are
  // live on the sheet and in the colours dialog.
  plot.m_EnableUpcastLineColors = 1;
  plot.m_ShowMarkLines = 1;
  // Axis 0 gets variable 65 and the other two both get 81, which is enough to fill the axis pages.
  for (int i = 0; i < 3; ++i) plot.m_Axes[i].SetCalc(CreateCalcObject(i == 0 ? 65 : 81));
  // Every page of the sheet, with the last page's kind shown as a user leaves it.
  driver.OnDialog("Plot Display 1", [this](HWND sheet) {
    CheckPages(sheet, "Castview plot setup");
    EXPECT_TRUE(driver.Click(sheet, CV2004::IDC_CONFIGURE_CANCEL));
  });
  CWnd parent;
  RunXYPlotSetupDialog(configuration.get(), &plot, TRUE, 1, &parent);
  CBuildDlg font;
  CXYPlotFontDlg::BuildTemplate(font);
  // The font dialog is built on a template filled beforehand, as its constructor takes the
  // finished one.
  CXYPlotFontDlg fontDialog(font, "Arial", 1, 1);
  CheckNext("Plot Display 1 - Font", "Castview plot font");
  fontDialog.DoModal();
  CheckNext("Plot Display 1 - Colors", "Castview plot colours");
  CXYPlotModifyColors::DisplayDialog(&plot, 1, TRUE, &parent);
  CheckNext("Modify Ranges - Plot Display 1", "Castview plot ranges");
  CXYPlotModifyDimensions::DisplayDialog(&plot, 1, &parent);
  EXPECT_EQ(checked.size(), 10u);  // seven pages of the sheet and three dialogs
  SetClientManager(nullptr);
  CProgramSetupManager::Cleanup();
}

TEST_F(Layout, CastviewsRealTimeDialogs) {
  using namespace CV2004;
  ASSERT_TRUE(CProgramSetupManager::Create());
  CClientManagerImp hub;
  SetClientManager(&hub);
  // A configuration that shows every control of the start dialog.
  std::unique_ptr<CCTD> configuration(CreateCTDObject(CTD_69PLUS));
  tw::instruments::FillTypicalCalibration(*configuration);
  // This has to happen before release, since the unique_ptr is null afterwards and the
  // configuration can be reached only through GetConfigCTD.
  configuration->SetbSPAR_Added(1);
  GetConfigCTD()->SetCTD(configuration.release());
  GetProgramSetupManager()->GetCurrentSetup().SetDataFilePath("/cruise/raw/2024-03-05/cast07.hex");
  CStartDialogHost host;
  CheckNext("Start Real-Time Data Acquisition", {}, IDC_START_CANCEL);
  RunStartDialog(nullptr, host);

  // The timeout, mark and NMEA windows are modeless: they are pumped, checked by their handles and
  // destroyed one by one, where the start dialog above is closed by its handler.
  ASSERT_EQ(ShowTimeoutDialog(0), 1);
  TestDriver::PumpPending();
  Check(GetTimeoutDialog()->GetSafeHwnd(), "Castview timeout dialog");
  GetTimeoutDialog()->DestroyWindow();

  CFlagpointDlg* marks = CFlagpointDlg::ShowDialog(nullptr);
  ASSERT_NE(marks, nullptr);
  TestDriver::PumpPending();
  Check(marks->GetSafeHwnd(), "Mark Scan Control");
  marks->DestroyWindow();

  CNmeaDataManager nmea;
  auto* dialog = new CNmeaDataDialog(&nmea, nullptr);
  ASSERT_TRUE(dialog->Create(IDD_NMEA_DATA, nullptr));
  dialog->ShowWindow(SW_SHOW);
  // The five values are sent to the dialog as an address. The unique_ptr keeps them alive beyond
  // the pumping that follows, so the dialog can still read them then.
  std::unique_ptr<CProcessedData> fix(new CProcessedData(5));
  const double values[] = {2400, -45.5, -122.33, 1.0e9, 101.0};
  for (int i = 0; i < 5; ++i) fix->m_pValues[i] = values[i];
  dialog->SendMessage(WM_NMEA_DATA, reinterpret_cast<WPARAM>(fix.get()), 0);
  dialog->SendMessage(WM_NAV_ENTRY_COUNT, 12, 12);
  TestDriver::PumpPending();
  Check(dialog->GetSafeHwnd(), "NMEA Data");
  dialog->DestroyWindow();
  TestDriver::PumpPending();

  // The start dialog, the timeout dialog, the mark control and the NMEA window.
  EXPECT_EQ(checked.size(), 4u);
  SetClientManager(nullptr);
  // The configuration released to the global holder is deleted through it, so that the next test
  // does not find this CTD there.
  GetConfigCTD()->DeleteCTD();
  CProgramSetupManager::Cleanup();
}

TEST_F(Layout, CastviewsPlaybackSheet) {
  using namespace CV2004;
  ASSERT_TRUE(CProgramSetupManager::Create());
  CClientManagerImp hub;
  SetClientManager(&hub);
  std::unique_ptr<CCTD> configuration(CreateCTDObject(CTD_264PLUS));
  tw::instruments::FillTypicalCalibration(*configuration);
  GetConfigCTD()->SetCTD(configuration.release());
  // Setup and configuration are handed over as copies, so the dialog's work on them leaves the
  // program's current ones as they are.
  CProgramSetupData setup = GetProgramSetupManager()->GetCurrentSetup();
  setup.m_playback.SetPlaybackFilePath("/cruise/raw/2024-03-05/cast07.hex");
  CConfigCTD copy(*GetConfigCTD());
  // The File page; the Instrument Configuration tab is the outputs'.
  driver.OnDialog("Playback Archived Data", [this](HWND sheet) {
    Check(sheet, "Playback Archived Data File");
    EXPECT_TRUE(driver.Click(sheet, IDC_CONFIGURE_CANCEL));
  });
  // Closing the sheet has a result of its own, which differs from a request to start playing.
  EXPECT_EQ(RunPlaybackArchivedDataDialog(nullptr, setup, copy), kPlaybackDialogClosed);
  EXPECT_EQ(checked.size(), 1u);
  SetClientManager(nullptr);
  GetConfigCTD()->DeleteCTD();
  CProgramSetupManager::Cleanup();
}

}  // namespace

// PortalkUSB's main window in each mode (no device: its right panel as
// that mode has it), and its upload, time and options dialogs.
TEST_F(Layout, PortalkUSBsMainWindowAndDialogs) {
  TWTerminal::SetApplication(8);
  TWTerminal::SetIniFileName("PortalkV2.ini");
  // The search for devices is pointed at a folder in the sandbox, so an instrument connected to
  // the machine does not change what the windows show.
  tw::usb::SetUsbRoot((SandboxDir() / "usb").string());
  for (const char* type : {"TWL83plus", "TWL97", "TWL83plusIM"}) {
    usbDevices::CCommandLineInfoUSB line;
    // The application object serves only to parse the arguments. They end up in line, from which
    // the dialog takes its mode.
    CWinApp parser("parser");
    parser.m_arguments = {std::string("/DeviceType=") + type, "/InternalTWL"};
    parser.ParseCommandLine(line);
    usbDevices::CUsbDevicesDlg dialog(line, usbDevices::GetDeviceIdString(type));
    ASSERT_TRUE(dialog.CreateModeless());
    dialog.ShowWindow(SW_SHOW);
    // The discovery's timer step is called by hand, so the test need not wait for the timer to
    // fire.
    dialog.GetDiscovery().OnTimer();
    // Identification may still be at work after the step. The window is checked only when it has
    // ended, so that the right panel has settled into the mode's final state.
    TestDriver::RunLoopUntil([&] { return !dialog.GetDiscovery().IsIdentificationBusy(); });
    TestDriver::PumpPending();
    Check(dialog.GetSafeHwnd(), std::string("PortalkUSB main window, ") + type);
    dialog.DestroyWindow();
  }
  // 1024000 bytes in 4000 samples make 256 bytes for each sample, the length given in the summary
  // text below. A change to one of these numbers needs the others changed too.
  usbDevices::CUploadSettings settings(1024000, 4000);
  settings.m_strOutputPath = "/home/user/TWL83plus31234_2024-03-05.XML";
  {
    CheckNext("Upload Data", "PortalkUSB TWL 83plus upload dialog");
    usbDevices::CUpload83plusDialog upload(settings, nullptr);
    // The summary is set before DoModal. Its tabs and line breaks make it a small table, which has
    // to fit the control as a whole.
    upload.m_strMemorySummary = "Bytes:\t\t1024000\nSamples:\t4000\nSamples free:\t12000\nSample length\t256";
    upload.DoModal();
  }
  {
    CheckNext("Upload Data from an TWL97", "PortalkUSB TWL 97 upload dialog");
    usbDevices::CUpload97Dialog upload(settings, nullptr);
    upload.DoModal();
  }
  {
    CheckNext("Select Date and Time", "PortalkUSB date and time dialog");
    usbDevices::CSelectTimeDialog time(nullptr);
    time.DoModal();
  }
  {
    CheckNext("Set Time Options", "PortalkUSB time options dialog");
    usbDevices::CTimeOptionsDialog options(nullptr);
    options.DoModal();
  }
  {
    CheckNext("Options", "PortalkUSB options dialog");
    usbDevices::COptionsDialog options(nullptr);
    options.DoModal();
  }
  // The device root is global, so it is set back to the empty string for later tests.
  tw::usb::SetUsbRoot("");
  // Three modes of the main window and five dialogs.
  EXPECT_EQ(checked.size(), 8u);
}
