// The start and timeout dialogs of a real-time cast, worked through the
// headless driver.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "castview/hub/ClientManager.h"
#include "castview/hub/ProgramSetupManager.h"
#include "castview/hub/dialogs/StartDataAcquisitionDialog.h"
#include "castview/hub/dialogs/TimeoutMessageDialog.h"
#include "platform/config/264PlusCTD.h"
#include "platform/config/72PlusCTD.h"
#include "platform/config/CTD.h"
#include "platform/config/TW_ConfigCTD.h"
#include "platform/instruments/Calibration.h"
#include "platform/mfc/TestDriver.h"
#include "platform/testing/Sandbox.h"

namespace CV2004 {
namespace {

namespace fs = std::filesystem;
using tw::mfc::TestDriver;
using tw::testing::SandboxDir;

// A window standing in for the data provider: it keeps what it is sent.
class CRecordingWindow : public CWnd {
 public:
  struct SMessage {
    UINT message;
    WPARAM wParam;
  };
  std::vector<SMessage> received;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // Keeps only the two messages the timeout dialog can send as an answer. Creation and sizing
    // messages are left out, so a test can expect exactly one entry after one button press.
    if (message == WM_RETRY_ACQUISITION || message == WM_COMMAND) received.push_back({message, wParam});
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

// The provider handle is null until a test fills it in; the TimeoutDialog fixture does so with a
// recording window.
class CTestHubHost : public CClientManagerHost {
 public:
  HWND GetDataProviderWindow() override { return provider; }
  HWND provider = nullptr;
};

// Returns what the test has set and records the calls made. Members of CStartDialogHost that are
// not overridden keep their harmless defaults; the water sampler check, for one, passes.
class CTestStartHost : public CStartDialogHost {
 public:
  int DoConfigureInputs(CWnd*) override {
    ++configureInputs;
    return applyInputs;
  }
  bool CheckPortsForStart(CWnd*) override { return portsFree; }
  void SetConfigureInputsPage(int page) override { pages.push_back(page); }
  void ShowHelp(UINT topic) override { helpTopics.push_back(topic); }
  int configureInputs = 0;
  // Non-zero plays a user who applied Configure Inputs; the default 0 plays one who left it
  // without applying.
  int applyInputs = 0;
  bool portsFree = true;
  std::vector<int> pages;
  std::vector<UINT> helpTopics;
};

// Builds a configuration with typical calibration values filled in. The caller owns it until
// UseConfiguration takes it over.
std::unique_ptr<CCTD> Configuration(int type) {
  std::unique_ptr<CCTD> ctd(CreateCTDObject(type));
  tw::instruments::FillTypicalCalibration(*ctd);
  return ctd;
}

// Sets up the program setup manager, the hub with its host and an instrument configuration, which
// the dialogs reach through global accessors. Each test changes the current setup or the host,
// then plays the user through a script.
class StartDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    // A report from the driver of something unexpected fails the test without stopping it, so a
    // message box that no test line announced does not go unnoticed.
    driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << what; };
    ASSERT_TRUE(CProgramSetupManager::Create());
    SetClientManager(&hub);
    hub.SetHost(&hubHost);
    // The TWL 69plus is supported in real time, so the start dialog opens without the
    // unsupported-configuration prompt unless a test picks another instrument.
    UseConfiguration(Configuration(CTD_69PLUS));
  }
  void TearDown() override {
    // Windows go first, while the hub, its host and the configuration still exist. A timeout
    // dialog left open by a failed test also clears its static pointer here, so the next test
    // starts with none up.
    tw::mfc::DestroyThreadWindows();
    hub.SetHost(nullptr);
    SetClientManager(nullptr);
    GetConfigCTD()->DeleteCTD();
    CProgramSetupManager::Cleanup();
  }
  // release() gives up the smart pointer's ownership, so the object must not be freed by the
  // caller; TearDown has DeleteCTD remove it.
  void UseConfiguration(std::unique_ptr<CCTD> ctd) { GetConfigCTD()->SetCTD(ctd.release()); }
  CProgramSetupData& Current() { return GetProgramSetupManager()->GetCurrentSetup(); }
  // The script is registered before the dialog runs, because RunStartDialog is modal and returns
  // only once the dialog has closed. A script therefore has to press a button that closes it,
  // unless mayStayOpen is set for a dialog that closes by itself.
  int Run(std::function<void(HWND)> script, bool mayStayOpen = false) {
    driver.OnDialog("Start Real-Time Data Acquisition", std::move(script), mayStayOpen);
    return RunStartDialog(nullptr, host);
  }

  TestDriver driver;
  CClientManagerImp hub;
  CTestHubHost hubHost;
  CTestStartHost host;
};

TEST_F(StartDialog, WithoutArchivingTheFileCannotBeChosen) {
  Current().m_bArchiveData = 0;
  Current().m_nTimeoutAtStartup = 45;
  Current().SetDataFilePath("/ship/cast.hex");
  EXPECT_EQ(Run([&](HWND d) {
              EXPECT_EQ(TestDriver::CheckState(d, IDC_ARCHIVE_NEVER), BST_CHECKED);
              EXPECT_EQ(TestDriver::CheckState(d, IDC_ARCHIVE_NOW), BST_UNCHECKED);
              EXPECT_FALSE(TestDriver::IsEnabled(d, IDC_SELECT_DATA_FILE));
              EXPECT_EQ(TestDriver::Text(d, IDC_DATA_FILE), "/ship/cast.hex");
              EXPECT_EQ(TestDriver::Text(d, IDC_TIMEOUT_STARTUP), "45");
              EXPECT_TRUE(TestDriver::IsEnabled(d, IDC_START_ACQUISITION));
              // Help leaves the dialog open, so the script still needs Cancel to end the run.
              EXPECT_TRUE(driver.Click(d, IDC_START_HELP));
              EXPECT_TRUE(driver.Click(d, IDC_START_CANCEL));
            }),
            kStartDialogNotStarted);
  EXPECT_EQ(host.helpTopics, std::vector<UINT>{5120});
  // Back at zero, which shows that the modal state entered for the dialog was left again on
  // Cancel.
  EXPECT_EQ(hub.GetModalStateCount(), 0);
}

// The three archive buttons map to two fields: Now is m_bArchiveData 1 with m_bDelayWrite 0, Later
// is 1 with 1, and Never is m_bArchiveData 0. Save and Exit stores the values yet still returns
// kStartDialogNotStarted, so the result alone does not tell whether the setup changed.
TEST_F(StartDialog, ExitKeepsTheChoicesAndMarksTheSetupChanged) {
  Current().m_bArchiveData = 1;
  Current().m_bDelayWrite = 0;
  // Clears the flag left by earlier changes, so that a set flag at the end can only come from the
  // dialog.
  GetProgramSetupManager()->ClearModified();
  EXPECT_EQ(Run([&](HWND d) {
              EXPECT_EQ(TestDriver::CheckState(d, IDC_ARCHIVE_NOW), BST_CHECKED);
              EXPECT_TRUE(driver.Click(d, IDC_ARCHIVE_LATER));
              EXPECT_TRUE(driver.SetText(d, IDC_TIMEOUT_SCANS, "33"));
              EXPECT_TRUE(driver.Click(d, IDC_SAVE_AND_EXIT));
            }),
            kStartDialogNotStarted);
  EXPECT_EQ(Current().m_bArchiveData, 1);
  EXPECT_EQ(Current().m_bDelayWrite, 1);
  EXPECT_EQ(Current().m_nTimeoutBetweenScans, 33);
  EXPECT_TRUE(GetProgramSetupManager()->IsModified());
  // Cancel keeps nothing.
  EXPECT_EQ(Run([&](HWND d) {
              EXPECT_TRUE(driver.Click(d, IDC_ARCHIVE_NEVER));
              EXPECT_TRUE(driver.Click(d, IDC_START_CANCEL));
            }),
            kStartDialogNotStarted);
  // Never was clicked before Cancel, so a 0 here would mean that the click had been written
  // straight into the setup.
  EXPECT_EQ(Current().m_bArchiveData, 1);
}

TEST_F(StartDialog, StartMakesTheDataFilesFolder) {
  const fs::path data = SandboxDir() / "cruise" / "cast7.hex";
  Current().SetDataFilePath(data.string());
  // Starts from 0, so the 1 expected below must have been written by the dialog.
  Current().m_bResetDeckUnitToState1 = 0;
  EXPECT_EQ(Run([&](HWND d) { EXPECT_TRUE(driver.Click(d, IDC_START_ACQUISITION)); }), kStartDialogStarted);
  EXPECT_TRUE(fs::is_directory(SandboxDir() / "cruise"));
  // No NMEA and no surface PAR: the reset choice does not apply and is stored on.
  EXPECT_EQ(Current().m_bResetDeckUnitToState1, 1);
}

TEST_F(StartDialog, AFolderThatCannotBeMadeSendsTheUserBackToTheFileChoice) {
  // A plain file named blocked stands where a directory is needed, so blocked/inner cannot be
  // created and Start has to fail at that step.
  tw::testing::WriteFile(SandboxDir() / "blocked", "a file where the folder would be");
  Current().SetDataFilePath((SandboxDir() / "blocked" / "inner" / "cast.hex").string());
  driver.AnswerBox("Castview", "Failed to create the folder for the .hex file, *", IDOK);
  // Prepared before the run, since the file dialog opens while RunStartDialog is still in
  // progress.
  driver.CancelFileDialog();
  EXPECT_EQ(Run([&](HWND d) {
              EXPECT_TRUE(driver.Click(d, IDC_START_ACQUISITION));
              // Gives messages posted by the click their turn before Cancel closes the dialog.
              TestDriver::PumpPending();
              EXPECT_TRUE(driver.Click(d, IDC_START_CANCEL));
            }),
            kStartDialogNotStarted);
  // One request shows that the file choice was opened once, and that cancelling it did not lead to
  // another.
  ASSERT_EQ(driver.FileRequests().size(), 1u);
}

TEST_F(StartDialog, ArchivingWithoutADataFileSendsTheUserToTheFileChoice) {
  Current().SetDataFilePath("");
  Current().m_bArchiveData = 1;
  driver.AnswerBox("Castview", "No output data [.HEX] file is selected.*", IDOK);
  driver.CancelFileDialog();
  EXPECT_EQ(Run([&](HWND d) {
              EXPECT_TRUE(driver.Click(d, IDC_START_ACQUISITION));
              TestDriver::PumpPending();
              EXPECT_TRUE(driver.Click(d, IDC_START_CANCEL));
            }),
            kStartDialogNotStarted);
  ASSERT_EQ(driver.FileRequests().size(), 1u);
  EXPECT_EQ(driver.FileRequests()[0].title, "Save Archived Data As");
}

TEST_F(StartDialog, BusyPortsSendTheUserToConfigureInputs) {
  Current().SetDataFilePath((SandboxDir() / "cast.hex").string());
  host.portsFree = false;
  // Configure Inputs will count as applied, which is what turns the result into
  // kStartDialogInputsChanged although the script ends with Cancel.
  host.applyInputs = 1;
  EXPECT_EQ(Run([&](HWND d) {
              EXPECT_TRUE(driver.Click(d, IDC_START_ACQUISITION));
              TestDriver::PumpPending();
              EXPECT_TRUE(driver.Click(d, IDC_START_CANCEL));
            }),
            kStartDialogInputsChanged);
  // Page 1 is the serial ports page, chosen because the ports caused the refusal; the water
  // sampler would ask for page 2.
  EXPECT_EQ(host.pages, std::vector<int>{1});
  EXPECT_EQ(host.configureInputs, 1);
}

TEST_F(StartDialog, ATwl267plusConfigurationIsRefusedAtOnce) {
  auto ctd = Configuration(CTD_264PLUS);
  // The deck unit setting makes the difference: with it the prompt calls the instrument TWL
  // 267plus and refuses it, while RealTimeSupport below accepts a CTD_264PLUS left as created. The
  // cast relies on Configuration making a C264PlusCTD for this type.
  static_cast<C264PlusCTD&>(*ctd).SetDeckUnit(2);
  UseConfiguration(std::move(ctd));
  driver.AnswerBox("Start Real-Time Data Acquisition",
                   "The instrument configuration, TWL 267plus, is not supported for real-time data acquisition with "
                   "Castview.  Click OK to open Configure Inputs to select a different instrument configuration.  "
                   "Click Cancel to cancel.",
                   IDCANCEL);
  // The script does nothing, because the answer to the prompt closes the dialog; hence
  // mayStayOpen.
  EXPECT_EQ(Run([](HWND) {}, true), kStartDialogNotStarted);
  EXPECT_EQ(driver.Boxes().size(), 1u);
  // OK opens Configure Inputs; an unchanged unsupported configuration then closes the dialog.
  driver.AnswerBox("Start Real-Time Data Acquisition", "The instrument configuration, TWL 267plus*", IDOK);
  EXPECT_EQ(Run([](HWND) {}, true), kStartDialogNotStarted);
  // The host's counter runs across both calls, so 1 also shows that answering Cancel the first
  // time did not open Configure Inputs.
  EXPECT_EQ(host.configureInputs, 1);
}

// Works without the fixture but still needs the setup manager: for a TWL 72plus the verdict
// depends on the instrument port's baud rate in the current setup as well as on the configuration.
TEST(RealTimeSupport, ByInstrumentAndConfiguration) {
  ASSERT_TRUE(CProgramSetupManager::Create());
  CProgramSetupData& setup = GetProgramSetupManager()->GetCurrentSetup();
  struct SCase {
    const char* name;
    int type;
    // Mode 0 is an uploaded cast and 1 a real-time one. baud is the instrument's own setting code,
    // while portBaud is a plain rate: code 2 passes with 4800 and fails with 9600, and code 5
    // passes with 9600.
    int mode, baud, portBaud;  // TWL 72plus only
    BOOL supported;
    const char* promptStart;
  };
  const SCase cases[] = {
      {"TWL 69plus", CTD_69PLUS, 0, 0, 0, TRUE, ""},
      {"TWL 81", CTD_81, 0, 0, 0, FALSE, ""},
      {"TWL 72plus uploaded", CTD_72PLUS, 0, 3, 9600, FALSE, "The instrument configuration is for playback"},
      {"TWL 72plus real time, same baud", CTD_72PLUS, 1, 2, 4800, TRUE, ""},
      {"TWL 72plus real time, both fast", CTD_72PLUS, 1, 5, 9600, TRUE, ""},
      {"TWL 72plus real time, other baud", CTD_72PLUS, 1, 2, 9600, FALSE, "The setting for 'SetBaudConsole='"},
  };
  for (const SCase& c : cases) {
    auto ctd = Configuration(c.type);
    // The cast yields null for other instruments, so their mode and baud columns are not used.
    if (auto* plus = dynamic_cast<C72PlusCTD*>(ctd.get())) {
      plus->SetMode(c.mode);
      plus->SetBaudConsole(c.baud);
    }
    // Set for every row, so no row is judged by the port rate of the one before.
    setup.m_instrumentPort.m_nBaudRate = c.portBaud;
    EXPECT_EQ(IsRealTimeSupported(ctd.get()), c.supported) << c.name;
    if (*c.promptStart) {
      // rfind from position 0 can match only at the very start, so 0 means that the prompt begins
      // with the given text; the wording after it is left open.
      EXPECT_EQ(std::string(UnsupportedConfigurationText(ctd.get())).rfind(c.promptStart, 0), 0u) << c.name;
    }
  }
  // The temporary configuration lives until the end of the full expression, so the raw pointer is
  // valid throughout the call.
  EXPECT_TRUE(IsRealTimeSupported(Configuration(CTD_264PLUS).get()));
  CProgramSetupManager::Cleanup();
}

TEST(DeckUnitReset, AppliesWithNmeaFromTheInstrumentOrSurfacePar) {
  struct SCase {
    int type;
    // NMEA counts only when it does not come through the PC: 1, 0, 0 shows the choice on a
    // CTD_66PLUS, and 1, 1, 0 hides it on a CTD_69. Surface PAR alone is enough, as 0, 0, 1 shows.
    // A CTD_264PLUS does not get the choice even with both.
    int nmea, nmeaPc, spar;
    BOOL shown;
  } cases[] = {
      {CTD_66PLUS, 1, 0, 0, TRUE}, {CTD_69, 1, 1, 0, FALSE}, {CTD_71, 0, 0, 0, FALSE},
      {CTD_69, 0, 0, 1, TRUE},     {CTD_72PLUS, 1, 0, 0, TRUE},  {CTD_69PLUS, 0, 0, 0, FALSE},
      {CTD_264PLUS, 1, 0, 1, FALSE},
  };
  for (const SCase& c : cases) {
    auto ctd = Configuration(c.type);
    ctd->SetbNMEA_Added(c.nmea);
    ctd->SetbNMEA_PC(c.nmeaPc);
    ctd->SetbSPAR_Added(c.spar);
    EXPECT_EQ(ShowsDeckUnitReset(ctd.get()), c.shown) << GetInstrumentName(c.type) << " " << c.nmea << c.nmeaPc << c.spar;
  }
  EXPECT_FALSE(ShowsDeckUnitReset(nullptr));
}

// Adds a real window as the data provider, because the dialog posts its answers to a window handle
// and they arrive only when messages are pumped.
class TimeoutDialog : public StartDialog {
 protected:
  void SetUp() override {
    StartDialog::SetUp();
    ASSERT_TRUE(provider.CreateEx(0, nullptr, "provider", WS_OVERLAPPEDWINDOW, 0, 0, 50, 50, nullptr, nullptr));
    hubHost.provider = provider.GetSafeHwnd();
  }
  CRecordingWindow provider;
};

TEST_F(TimeoutDialog, ForATwl69ItAsksForTheMagneticSwitchAndRetries) {
  UseConfiguration(Configuration(CTD_69));
  ASSERT_EQ(ShowTimeoutDialog(0), 1);
  // Returns 1 because a dialog is already up; it does not mean that a second one was made.
  ASSERT_EQ(ShowTimeoutDialog(0), 1);  // one at a time
  TestDriver::PumpPending();
  CTimeoutMessageDialog* dialog = GetTimeoutDialog();
  ASSERT_NE(dialog, nullptr);
  // The handle is copied while the dialog exists; the object deletes itself after the click.
  const HWND window = dialog->GetSafeHwnd();
  EXPECT_EQ(TestDriver::FindTopLevel("Castview"), window);
  EXPECT_EQ(TestDriver::Text(window, IDC_MESSAGE_TEXT),
            "RS-232 communications timeout.  Please check the magnetic switch.  You may try again or cancel data "
            "acquisition.");
  EXPECT_TRUE(driver.Click(window, IDC_TIMEOUT_RETRY));
  // Delivers the posted retry message to the recording window, which is still empty until then.
  TestDriver::PumpPending();
  EXPECT_EQ(GetTimeoutDialog(), nullptr);
  ASSERT_EQ(provider.received.size(), 1u);
  EXPECT_EQ(provider.received[0].message, WM_RETRY_ACQUISITION);
}

TEST_F(TimeoutDialog, CancelStopsTheCastAndCastviewMayRetryForTheUser) {
  // This type is not among those with a magnetic switch, so the shorter text is expected.
  UseConfiguration(Configuration(CTD_66PLUS));
  ASSERT_EQ(ShowTimeoutDialog(0), 1);
  TestDriver::PumpPending();
  EXPECT_EQ(TestDriver::Text(GetTimeoutDialog()->GetSafeHwnd(), IDC_MESSAGE_TEXT),
            "RS-232 communications timeout.  You may try again or cancel data acquisition.");
  EXPECT_TRUE(driver.Click(GetTimeoutDialog()->GetSafeHwnd(), IDCANCEL));
  TestDriver::PumpPending();
  ASSERT_EQ(provider.received.size(), 1u);
  EXPECT_EQ(provider.received[0].message, static_cast<UINT>(WM_COMMAND));
  // The Stop command travels as the low word of an ordinary WM_COMMAND, the same form a menu
  // choice has.
  EXPECT_EQ(LOWORD(provider.received[0].wParam), ID_STOP_REALTIME);
  // Data came again: Castview presses Retry itself.
  ASSERT_EQ(ShowTimeoutDialog(0), 1);
  // Only posts the click, so the dialog is still up until the pump below runs.
  EXPECT_EQ(RetryTimeoutDialog(), 1);
  TestDriver::PumpPending();
  EXPECT_EQ(GetTimeoutDialog(), nullptr);
  // Looks at the last entry, since the Stop command from the first dialog is still in the list.
  EXPECT_EQ(provider.received.back().message, WM_RETRY_ACQUISITION);
  EXPECT_EQ(RetryTimeoutDialog(), 1);  // none up: nothing to press
}

TEST_F(TimeoutDialog, OverGpibOnlyOkIsOffered) {
  auto ctd = Configuration(CTD_264PLUS);
  ctd->SetComputerInterface(1);
  UseConfiguration(std::move(ctd));
  // The code -7 gives the time-out text and any other, here 3, the error text; both take away the
  // retry.
  for (int code : {kGpibTimeoutCode, 3}) {
    ASSERT_EQ(ShowTimeoutDialog(code), 1);
    TestDriver::PumpPending();
    const HWND window = GetTimeoutDialog()->GetSafeHwnd();
    EXPECT_EQ(TestDriver::Text(window, IDC_MESSAGE_TEXT),
              code == kGpibTimeoutCode ? "IEEE-488 GPIB communications timeout. Data acquisition cannot continue."
                                       : "IEEE-488 GPIB communications error. Data acquisition cannot continue.");
    EXPECT_FALSE(TestDriver::IsVisible(window, IDC_TIMEOUT_RETRY));
    EXPECT_EQ(TestDriver::Text(window, IDCANCEL), "OK");
    // The button reads OK but keeps the id IDCANCEL, so it still stops the cast. It must be
    // pressed in each pass: with the first dialog still up, ShowTimeoutDialog would return 1 and
    // leave the old text in place.
    EXPECT_TRUE(driver.Click(window, IDCANCEL));
    TestDriver::PumpPending();
  }
}

}  // namespace
}  // namespace CV2004
