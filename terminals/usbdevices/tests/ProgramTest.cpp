// PortalkUSB's start-up, command line and main window in the test's
// process over a fake USB root: the buttons and their row, the tasks, the
// state of a single device with its panels, Diagnostics, capture, Convert
// XML Data and the layout.
#include <sys/resource.h>

#include <csignal>
#include <filesystem>

#include "platform/os/Process.h"
#include "terminal/conversion/CRC.h"
#include "terminals/usbdevices/Capture.h"
#include "terminals/usbdevices/CommandLineInfoUSB.h"
#include "terminals/usbdevices/tests/ProgramHarness.h"

namespace usbtest {
namespace {

using namespace usbDevices;
namespace fs = std::filesystem;

// Takes the program from its command line to a running window over simulated loggers. Parse()
// feeds words through a plain CWinApp, so the switches are tested with no window at all; the
// window tests go through Start(), usually a rescan, then clicks and a wait until no task runs.
// Dialog and file answers are registered before the click, which returns only when the modal
// window has closed. A test that starts the program more than once closes the window, shuts down
// and clears `started` itself. The last two tests call InitInstance() directly, once with a driver
// to work the modal window and once without.
CCommandLineInfoUSB Parse(const std::vector<std::string>& words) {
  CCommandLineInfoUSB line;
  CWinApp parser("parser");
  parser.m_arguments = words;
  parser.ParseCommandLine(line);
  return line;
}

// A type in the wrong case is ignored, so the default name TWL83plus stands with all three type
// flags FALSE. The twl83plus flag is TRUE only when that type was really named, which is how a
// request differs from the default.
TEST(CommandLine, TheDeviceTypeCountsOnlyInItsOwnCaseAndTheSwitchesInAny) {
  struct {
    // The first word also labels failures, so two cases should not begin with the same one.
    std::vector<std::string> words;
    const char* type;
    BOOL twl97, twl83plus, twl83plusIM, internal, test;
  } cases[] = {
      {{}, "TWL83plus", FALSE, FALSE, FALSE, FALSE, FALSE},
      {{"/DeviceType=TWL97"}, "TWL97", TRUE, FALSE, FALSE, FALSE, FALSE},
      {{"/DeviceType=twl97"}, "TWL83plus", FALSE, FALSE, FALSE, FALSE, FALSE},
      {{"-devicetype=TWL83plusIM"}, "TWL83plusIM", FALSE, FALSE, TRUE, FALSE, FALSE},
      {{"/DEVICETYPE=TWL83plus", "/internaltwl"}, "TWL83plus", FALSE, TRUE, FALSE, TRUE, FALSE},
      {{"-ECTest"}, "TWL83plus", FALSE, FALSE, FALSE, FALSE, TRUE},
      {{"/DeviceType=TWL83PLUS", "/ectest", "/InternalTWL"}, "TWL83plus", FALSE, FALSE, FALSE, TRUE, TRUE},
  };
  for (const auto& c : cases) {
    const CCommandLineInfoUSB line = Parse(c.words);
    // Guards the case without words, where words[0] would not exist.
    const std::string shown = c.words.empty() ? "(none)" : c.words[0];
    EXPECT_EQ(line.m_strDeviceType.str(), c.type) << shown;
    EXPECT_EQ(line.m_bTWL97, c.twl97) << shown;
    EXPECT_EQ(line.m_bTWL83plus, c.twl83plus) << shown;
    EXPECT_EQ(line.m_bTWL83plusIM, c.twl83plusIM) << shown;
    EXPECT_EQ(line.m_bInternal, c.internal) << shown;
    EXPECT_EQ(line.m_bECTest, c.test) << shown;
  }
  // The terminals' shared switches are the base's.
  EXPECT_TRUE(Parse({"/cal"}).m_bCal);
}

// The left edge in dialog units of a button of the main window.
int LeftInDialogUnits(HWND dialog, int id) {
  CRect rect;
  ::GetWindowRect(::GetDlgItem(dialog, id), &rect);
  CWnd::FromHandle(dialog)->ScreenToClient(&rect);
  // MapDialogRect converts only from dialog units to pixels, so the way back is found by trying
  // unit after unit until one lands on the button's left edge. If two units fell on the same
  // pixel, the smaller would be returned.
  for (int units = 0; units < kDesignWidth; ++units) {
    CRect probe(units, 0, units + 1, 1);
    ::MapDialogRect(dialog, &probe);
    if (probe.left == rect.left) return units;
  }
  // No expected position is negative, so a button that matches no unit fails the comparison.
  return -1;
}

// The places are 48 units apart from 391 on, and each optional button that is shown pushes those
// after it one place to the right. Help stands at 487 with none of them, at 535 with the test
// button, at 583 with Execute and Options, and at 487 + 3 * 48 = 631 with all three. Exit stays at
// 7.
TEST_F(ProgramTest, TheButtonsStandInOneRowAndTheHiddenOnesLeaveNoGap) {
  struct {
    std::vector<std::string> words;
    std::vector<std::pair<int, int>> shown;  // id, left in dialog units
    std::vector<int> hidden;
  } cases[] = {
      {{}, {{IDC_EXIT, 7}, {IDC_CONVERT, 343}, {IDC_DIAGNOSTICS, 391}, {IDC_ABOUT, 439}, {IDC_HELP_BUTTON, 487}},
       {IDC_EXECUTE, IDC_OPTIONS, IDC_EC_TEST}},
      {{"/ECTest"}, {{IDC_EC_TEST, 391}, {IDC_DIAGNOSTICS, 439}, {IDC_HELP_BUTTON, 535}}, {IDC_EXECUTE, IDC_OPTIONS}},
      {{"/InternalTWL"}, {{IDC_EXECUTE, 391}, {IDC_OPTIONS, 439}, {IDC_DIAGNOSTICS, 487}, {IDC_HELP_BUTTON, 583}},
       {IDC_EC_TEST}},
      {{"/InternalTWL", "/ECTest"}, {{IDC_EXECUTE, 391}, {IDC_EC_TEST, 439}, {IDC_OPTIONS, 487}, {IDC_HELP_BUTTON, 631}}, {}},
  };
  for (const auto& c : cases) {
    Start(c.words);
    for (const auto& [id, left] : c.shown) {
      EXPECT_TRUE(TestDriver::IsVisible(Main(), id)) << id;
      EXPECT_EQ(LeftInDialogUnits(Main(), id), left) << id;
    }
    for (int id : c.hidden) EXPECT_FALSE(TestDriver::IsVisible(Main(), id)) << id;
    // The window is closed before the shutdown, and clearing `started` keeps TearDown from
    // shutting down a second time.
    CloseWindow();
    app.ShutDown();
    started = false;
  }
}

TEST_F(ProgramTest, TheWindowHasItsTitleTipsAndLabelsAndACancelOnlyForATask) {
  Start({"/DeviceType=TWL97", "/InternalTWL"});
  CString title;
  dialog->GetWindowText(title);
  EXPECT_EQ(title.str(), "PortalkUSB - TWL97");
  EXPECT_EQ(TestDriver::Text(Main(), IDC_CONNECTED_DEVICES), "Connected Devices");
  // The label carries its own line breaks, and they are part of the text compared.
  EXPECT_EQ(TestDriver::Text(Main(), IDC_CONVERT), "Convert\nXML\nData");
  const std::pair<int, const char*> tips[] = {
      {IDC_EXIT, "Close this application"},
      {IDC_CANCEL_TASK, "Stop whatever software thread is running"},
      {IDC_UPLOAD_ALL, "Upload all data from all instruments."},
      {IDC_CONVERT, "Convert XML data file to engineering units."},
      {IDC_EXECUTE, "Launch a user-configurable task"},
      {IDC_HELP_BUTTON, "Display help file"},
  };
  for (const auto& [id, tip] : tips) EXPECT_EQ(TestDriver::ToolTip(Main(), id), tip) << id;
  EXPECT_FALSE(TestDriver::IsEnabled(Main(), IDC_CANCEL_TASK));
  EXPECT_TRUE(TestDriver::IsEnabled(Main(), IDC_UPLOAD));
  // Sent directly, so the task state can be checked without a device or a thread. A last argument
  // of 0 starts the task state and 1 ends it.
  dialog->SendMessage(WM_ENABLE_FOR_TASK, 0, 0);
  EXPECT_TRUE(dialog->IsTaskRunning());
  EXPECT_TRUE(TestDriver::IsEnabled(Main(), IDC_CANCEL_TASK));
  for (int id : {IDC_DEVICE_LIST, IDC_EXECUTE, IDC_OPTIONS, IDC_UPLOAD, IDC_UPLOAD_ALL, IDC_REFRESH, IDC_TERMINAL,
                 IDC_CAPTURE})
    EXPECT_FALSE(TestDriver::IsEnabled(Main(), id)) << id;
  // These stay usable during a task, so the user can still leave, convert a file or read the log.
  for (int id : {IDC_EXIT, IDC_CONVERT, IDC_DIAGNOSTICS, IDC_ABOUT, IDC_HELP_BUTTON})
    EXPECT_TRUE(TestDriver::IsEnabled(Main(), id)) << id;
  // Has to be ended here, or the wait in Rescan() below would never see the task finish.
  dialog->SendMessage(WM_ENABLE_FOR_TASK, 0, 1);
  EXPECT_FALSE(dialog->IsTaskRunning());
  // No device in TWL 97 mode: its right panel, with its actions disabled.
  ASSERT_TRUE(Rescan());
  EXPECT_EQ(Status(), "No devices connected.");
  ASSERT_NE(dialog->GetRightPanel(), nullptr);
  EXPECT_EQ(TestDriver::Text(dialog->GetRightPanel()->m_hWnd, 1025), "TWL97 Configuration Options");
  EXPECT_FALSE(TestDriver::IsEnabled(dialog->GetRightPanel()->m_hWnd, 1126));
  EXPECT_FALSE(TestDriver::IsEnabled(dialog->GetRightPanel()->m_hWnd, 1001));
}

TEST_F(ProgramTest, ASingleDeviceIsReadAndShownInItsPanels) {
  Plug("TWL83plus", "0831234");
  Start();
  ASSERT_TRUE(Rescan());
  ASSERT_NE(Selected(), nullptr);
  ASSERT_NE(Selected()->m_pRecord, nullptr);
  EXPECT_EQ(Selected()->m_pRecord->DeviceType, "TWL83plus");
  // The rescan selected the only device by itself, and reading its state ran as a selection task.
  EXPECT_EQ(dialog->GetTask(), TASK_SELECTION);
  EXPECT_EQ(Status(), "");
  // The generic middle panel shows the state file between its tags.
  auto* middle = dynamic_cast<CGenericMiddlePannel*>(dialog->GetMiddlePanel());
  ASSERT_NE(middle, nullptr);
  const std::string shown = TestDriver::Text(middle->m_hWnd, IDC_GENERIC_TEXT);
  // A search limited to position 0, so it asks whether the text starts with the element.
  EXPECT_EQ(shown.rfind("<StatusData", 0), 0u) << shown.substr(0, 80);
  EXPECT_NE(shown.find("<HardwareData"), std::string::npos);
  EXPECT_EQ(shown.find("InstrumentState"), std::string::npos);
  ASSERT_NE(dialog->GetRightPanel(), nullptr);
  EXPECT_EQ(TestDriver::Text(dialog->GetRightPanel()->m_hWnd, 1025), "TWL83plus Configuration Options");
  EXPECT_TRUE(TestDriver::IsEnabled(dialog->GetRightPanel()->m_hWnd, 1126));
  // The device held by another: the state cannot be read and the panels say so.
  HANDLE held = CreateFileA(instruments[0]->SymbolicLink().c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                            OPEN_EXISTING, FILE_FLAG_OVERLAPPED, nullptr);
  // Opened with share mode 0, which keeps others from opening the device as long as this handle is
  // open; that is what makes the refresh fail.
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  ASSERT_TRUE(driver.Click(Main(), IDC_REFRESH));
  ASSERT_TRUE(WaitForTaskEnd());
  EXPECT_EQ(dialog->GetTask(), TASK_REFRESH);
  EXPECT_EQ(Status(), "Failed to obtain instrument state - device may be in use by terminal or upload application");
  // What the device said before is no longer its state: the panels show none.
  EXPECT_EQ(Selected()->m_pRecord, nullptr);
  // The cast gives null because another panel now stands in the middle; the next line reads its
  // message, so there must still be one.
  EXPECT_EQ(dynamic_cast<CGenericMiddlePannel*>(dialog->GetMiddlePanel()), nullptr);
  EXPECT_EQ(TestDriver::Text(dialog->GetMiddlePanel()->m_hWnd, IDC_UNKNOWN_MESSAGE), kStateNotDetermined);
  EXPECT_EQ(TestDriver::Text(dialog->GetRightPanel()->m_hWnd, IDC_UNKNOWN_MESSAGE), kStateNotDetermined);
  // The serial 0831234 is listed as 31234, without its leading 08. The name survives although the
  // record is gone.
  EXPECT_EQ(Selected()->GetListText(), "TWL83plus - 31234") << "its line keeps its name";
  // Closed only now, so that no read can succeed while the failed state is being checked.
  CloseHandle(held);
}

TEST_F(ProgramTest, RefreshDuringAnIdentificationOnlyRemembersItsTask) {
  // The fault draws the identification out, so that it is still going when the refresh comes.
  Plug("TWL83plus", "0831234", nullptr, {"pause@0:400"});
  Start();
  // Called directly, because Rescan() would pump until the identification was over.
  dialog->GetDiscovery().OnTimer();
  ASSERT_TRUE(dialog->GetDiscovery().IsIdentificationBusy());
  dialog->OnRefresh();
  EXPECT_EQ(dialog->GetTask(), TASK_REFRESH);
  // The task is noted at once but does not run while the identification is busy.
  EXPECT_FALSE(dialog->IsTaskRunning());
  // Lets the identification and whatever task follows it finish before TearDown takes the window
  // and the logger away.
  ASSERT_TRUE(PumpUntil([&] { return !dialog->GetDiscovery().IsIdentificationBusy() && !dialog->IsTaskRunning(); }));
}

TEST_F(ProgramTest, DiagnosticsKeepsTheLevelChosenEvenForDevelopers) {
  Start();  // at level 3, which the dialog's list has no row for
  // Registered first, because the click below runs the dialog modally and returns only once this
  // handler has closed it.
  driver.OnDialog("Error log for PortalkUSB", [&](HWND box) { driver.Click(box, IDOK); });
  ASSERT_TRUE(driver.Click(Main(), IDC_DIAGNOSTICS));
  // OK with nothing chosen must not overwrite a level the list cannot show. The default of -1
  // cannot pass for a 3 if the key is missing.
  EXPECT_EQ(TWTerminal::GetIntFromIniFile(TWTerminal::KEY_DIAGNOSTICS_LOG_LEVEL, -1), 3u);
  driver.OnDialog("Error log for PortalkUSB", [&](HWND box) {
    // Chosen by its text; the file then holds the number 1 for it.
    driver.SelectCombo(box, TWBuildDlg::CDiagnosticsDlg::kLevel, "Log warnings");
    driver.Click(box, IDOK);
  });
  ASSERT_TRUE(driver.Click(Main(), IDC_DIAGNOSTICS));
  EXPECT_EQ(TWTerminal::GetIntFromIniFile(TWTerminal::KEY_DIAGNOSTICS_LOG_LEVEL, -1), 1u);
}

TEST_F(ProgramTest, CaptureKeepsEveryByteAsItCameAndSaysWhenItCannotWrite) {
  Plug("TWL83plus", "0831234");
  Start();
  const fs::path capture = tw::testing::SandboxDir() / "replies.cap";
  driver.AnswerFileDialog(capture.string());
  ASSERT_TRUE(driver.Click(Main(), IDC_CAPTURE));
  EXPECT_EQ(TestDriver::Text(Main(), IDC_CAPTURE_LABEL), "Capturing to replies.cap.");
  // The rescan reads the device's state while the capture is on, which is where the captured bytes
  // come from.
  ASSERT_TRUE(Rescan());
  // The same button ends the capture, so no file dialog needs an answer this time.
  ASSERT_TRUE(driver.Click(Main(), IDC_CAPTURE));
  EXPECT_EQ(TestDriver::Text(Main(), IDC_CAPTURE_LABEL), "");
  // The state file holds the replies' elements; the capture every byte, CR LF as they came.
  const std::string bytes = tw::testing::ReadFile(capture);
  EXPECT_NE(bytes.find("<HardwareData"), std::string::npos);
  EXPECT_NE(bytes.find("\r\n"), std::string::npos);
  EXPECT_NE(bytes.find("<Executed/>"), std::string::npos);
  char folder[MAX_PATH] = "";
  TWTerminal::GetStringFromIniFile(TWTerminal::KEY_CAPTURE_PATH, "", folder, sizeof folder);
  // Appending "" gives the path a trailing separator. Paths with and without one compare unequal,
  // so this also checks that the folder is stored with it.
  EXPECT_EQ(fs::path(folder), tw::testing::SandboxDir() / "");

  // A file that cannot be written: the capture ends, told, and the label goes.
  const fs::path full = tw::testing::SandboxDir() / "full.cap";
  // On Linux /dev/full opens normally and then refuses writes as if the disk were full. The
  // capture therefore starts without trouble and fails only when the first bytes are written out.
  fs::create_symlink("/dev/full", full);
  driver.AnswerFileDialog(full.string());
  ASSERT_TRUE(driver.Click(Main(), IDC_CAPTURE));
  // Registered before the refresh, since the message comes while the replies are arriving.
  driver.AnswerBox("PortalkUSB", "The capture file could not be written any more; the capture has ended.", IDOK);
  ASSERT_TRUE(driver.Click(Main(), IDC_REFRESH));
  ASSERT_TRUE(WaitForTaskEnd());
  ASSERT_TRUE(PumpUntil([&] { return !IsCapturing(); }));
  // Waited for separately, as the label may be cleared a little after the capture itself has
  // ended.
  ASSERT_TRUE(PumpUntil([&] { return TestDriver::Text(Main(), IDC_CAPTURE_LABEL).empty(); }));
}

TEST_F(ProgramTest, TheLayoutGivesTheExtraRoomToThePanesAndTheStatusRow) {
  Start();
  CRect client;
  dialog->GetClientRect(&client);
  // Gives positions in the window's client area, so the comparisons do not depend on where the
  // window stands on the screen.
  auto rectOf = [&](int id) {
    CRect r;
    ::GetWindowRect(::GetDlgItem(Main(), id), &r);
    dialog->ScreenToClient(&r);
    return r;
  };
  const CRect status = rectOf(IDC_STATUS), progress = rectOf(IDC_PROGRESS), list = rectOf(IDC_DEVICE_LIST),
              middle = rectOf(IDC_MIDDLE_AREA), right = rectOf(IDC_RIGHT_AREA), group = rectOf(IDC_STATUS_GROUP);
  // Of the 90 extra pixels the status text and the progress bar get a third each: status grows by
  // 30, progress moves by 30 and grows by 30. The middle and right panes share them in halves of
  // 45, while the device list gains height only.
  dialog->AdjustControlPositions(0, client.Width() + 90, client.Height() + 40);
  EXPECT_EQ(rectOf(IDC_STATUS_GROUP), CRect(group.left, group.top + 40, group.right + 90, group.bottom + 40));
  EXPECT_EQ(rectOf(IDC_STATUS), CRect(status.left, status.top + 40, status.right + 30, status.bottom + 40));
  EXPECT_EQ(rectOf(IDC_PROGRESS), CRect(progress.left + 30, progress.top + 40, progress.right + 60, progress.bottom + 40));
  EXPECT_EQ(rectOf(IDC_DEVICE_LIST), CRect(list.left, list.top, list.right, list.bottom + 40));
  EXPECT_EQ(rectOf(IDC_MIDDLE_AREA), CRect(middle.left, middle.top, middle.right + 45, middle.bottom + 40));
  EXPECT_EQ(rectOf(IDC_RIGHT_AREA), CRect(right.left + 45, right.top, right.right + 90, right.bottom + 40));
  // Narrower gives no width, and the height used is at least half the design's.
  dialog->AdjustControlPositions(0, client.Width() / 2, 10);
  // The height used is client.Height() / 2 and not the 10 asked for. The difference is written as
  // a subtraction because the halving rounds down: a height of 401 would give 401 - 200 = 201.
  EXPECT_EQ(rectOf(IDC_DEVICE_LIST), CRect(list.left, list.top, list.right, list.bottom - (client.Height() - client.Height() / 2)));
  EXPECT_EQ(rectOf(IDC_RIGHT_AREA).left, right.left);
}

TEST_F(ProgramTest, TheProgramRunsItsWindowModallyAndEndsWhenItCloses) {
  // Start() is not used, because InitInstance() does the start-up, the window and the shutdown
  // itself; `started` stays false and TearDown leaves the program alone.
  app.m_arguments = {"/DeviceType=TWL83plusIM"};
  driver.OnDialog("PortalkUSB - TWL83plusIM", [&](HWND window) {
    // FromHandlePermanent returns the program's own window object; a temporary wrapper could not
    // be cast to the dialog class.
    auto* main = dynamic_cast<CUsbDevicesDlg*>(CWnd::FromHandlePermanent(window));
    ASSERT_NE(main, nullptr);
    main->GetDiscovery().OnTimer();
    // A nested message loop: the handler runs inside the modal window, and the identification
    // needs messages pumped to finish.
    TestDriver::RunLoopUntil([&] { return !main->GetDiscovery().IsIdentificationBusy(); });
    // No device in the IM mode: the tabbed panel of its own.
    ASSERT_NE(dynamic_cast<CTWL83plusIM_RightPanel*>(main->GetRightPanel()), nullptr);
    EXPECT_EQ(TestDriver::Text(main->GetRightPanel()->m_hWnd, IDC_TABBED_TITLE), "TWL 83plus IM Configuration Options");
    // Ends the modal loop; InitInstance() returns only after this.
    driver.Click(window, IDC_EXIT);
  });
  // FALSE is the normal result of a program whose whole run is one modal window: no message loop
  // is to follow.
  EXPECT_FALSE(app.InitInstance());
  const std::string log = Log();
  EXPECT_NE(log.find("PortalkUSB is starting up, version 2.3.0."), std::string::npos);
  EXPECT_NE(log.find("PortalkUSB is shutting down."), std::string::npos);
  EXPECT_EQ(GetProgramPaths().mostRecentUploads, fs::path(TWTerminal::GetIniFullPath()).parent_path().string() +
                                                     "/TWL97_MostRecentUploads.xml");
}

// A plain TEST, so there is no fixture and no driver to answer windows.
TEST(ProgramWithoutScreen, SaysNobodyIsThereAndEndsWithOne) {
  CUsbDevicesApp app;
  testing::internal::CaptureStderr();
  EXPECT_FALSE(app.InitInstance());
  const std::string said = testing::internal::GetCapturedStderr();
  // InitInstance() returns FALSE after a normal run too, so the exit code of 1 is what tells a
  // caller that the program could not run.
  EXPECT_EQ(app.ExitInstance(), 1);
  EXPECT_NE(said.find("PortalkUSB: there is nobody at the screen"), std::string::npos) << said;
}

}  // namespace
}  // namespace usbtest
