/*
 * Builds a complete hub for each test and takes it down again. SetUp starts the diagnostics and
 * the setup manager, writes an instrument configuration and lets the hub select it, then creates
 * the frame, the hub's window inside it and a hidden status window that CFrameHost hands to the
 * hub. Open turns settings into a display window, and Windows, Title and ScreenRect read back what
 * became of it. The managers, the diagnostics and the selected instrument are shared by the whole
 * process, so TearDown has to clear them before the next test.
 */
#pragma once
// The hub as the main frame has it: its window inside a frame with a status
// window, the display windows' host, a selected instrument configuration
// (a TWL 264plus written to the sandbox) and the program setup manager,
// all driven headless in the test's own process.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "castview/displays/DisplayWindowBase.h"
#include "castview/displays/FixedView.h"
#include "castview/displays/ScrolledView.h"
#include "castview/hub/CastviewCalculator.h"
#include "castview/hub/ClientManager.h"
#include "castview/hub/ProgramSetupManager.h"
#include "platform/calc/Calc.h"
#include "platform/config/CTD.h"
#include "platform/config/TW_ConfigCTD.h"
#include "platform/instruments/Calibration.h"
#include "platform/mfc/TestDriver.h"
#include "platform/testing/Sandbox.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace CV2004 {

inline constexpr int kPressureID = 65, kTemperatureID = 81, kSalinityID = 70;

// A display window that only holds settings (or none), for the cases the
// real displays never show: no current settings, or settings that fail.
class CBareDisplay : public CDisplayWindowBase {
 public:
  // Takes ownership of the settings. Null is allowed and makes both settings getters return null.
  explicit CBareDisplay(CDisplaySettings* settings) : m_settings(settings) {}
  void StopQueueThread() override {}
  void InitializeAllCalcObjects(CCTD*) override {}
  int BeginNewCast() override { return 0; }
  void EndOfCast() override {}
  void OnInputSettingsChange() override {}
  BOOL IsQueueBackedUp() override { return FALSE; }
  BOOL IsUpdateDue(int) override { return FALSE; }
  // Whoever is handed processed data has to free it; there is no queue here, so it is deleted at
  // once.
  void QueueProcessedData(CProcessedData* data) override { delete data; }
  void OnProcessedData(CProcessedData* data) override { delete data; }
  void OnWindowsSystemSettingsChange(WPARAM, LPARAM) override {}
  CDisplaySettings* GetCurrentSettings() override { return m_settings.get(); }
  void SetWindowNumber(int) override {}
  CDisplaySettings* GetDisplaySettings() override { return m_settings.get(); }
  void BringUpAMenu() override {}
  bool IsXYPlot() const override { return plot; }

  // Ids of the commands received, in order of arrival, which show the display that a hub command
  // was passed on to.
  std::vector<UINT> commands;
  bool plot = false;

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    // The low word is the command id; WM_COMMAND may carry a notification code in the high word.
    commands.push_back(LOWORD(wParam));
    return CDisplayWindowBase::OnCommand(wParam, lParam);
  }

 private:
  std::unique_ptr<CDisplaySettings> m_settings;
};

// The main frame's part: its window, its status window and the dialogs the
// focus may go to.
class CFrameHost : public CClientManagerHost {
 public:
  CWnd* GetMainWindow() override { return frame; }
  CWnd* GetHubStatusWindow() override { return status; }
  HWND GetMarkDialog() override { return markDialog; }
  HWND GetBottleFireDialog() override { return bottleFireDialog; }
  // Null until the end of SetUp, because the hub is given this host before the windows exist.
  CWnd* frame = nullptr;
  CWnd* status = nullptr;
  // A null handle means that the dialog is not there.
  HWND markDialog = nullptr;
  HWND bottleFireDialog = nullptr;
};

// A program around the setup manager that keeps its files in the sandbox.
class CSandboxSetupHost : public CProgramSetupHost {
 public:
  std::string GetIniFilePath() override { return (tw::testing::SandboxDir() / "Castview.ini").string(); }
  void Pause(DWORD) override {}
};

class HubWindowFixture : public ::testing::Test {
 protected:
  static constexpr int kStatusHeight = 24;

  void SetUp() override {
    // Whatever the driver reports as unexpected fails the running test instead of passing
    // unnoticed.
    m_driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << what; };
    TWUtility::CDiagnostics::Initialize(LogPath().c_str(), 3, 1);
    // A fatal failure in SetUp skips the test body, but TearDown still runs.
    ASSERT_TRUE(CProgramSetupManager::Create());
    GetProgramSetupManager()->SetHost(&m_setupHost);
    // The configuration file must exist before the hub can select it. The two calls report
    // differently: WriteConFile gives non-zero on success, SelectConfigurationFile gives 0.
    std::unique_ptr<CCTD> ctd(CreateCTDObject(CTD_264PLUS));
    tw::instruments::FillTypicalCalibration(*ctd);
    ASSERT_NE(WriteConFile(ctd.get(), ConfigurationPath().c_str()), 0);
    SetClientManager(&m_hub);
    m_hub.SetHost(&m_host);
    SetDisplayWindowHost(m_hub.GetDisplayWindowHostOfHub());
    ASSERT_EQ(m_hub.SelectConfigurationFile(ConfigurationPath().c_str()), 0);
    GetProgramSetupManager()->GetCurrentSetup().SetConfigurationFilePath(ConfigurationPath());
    ASSERT_TRUE(m_frame.CreateEx(0, nullptr, "Castview", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 50, 1000, 800, nullptr,
                                 nullptr));
    // Created with an empty rectangle and then stretched over the client area of the frame.
    ASSERT_TRUE(m_hub.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(0, 0, 0, 0), &m_frame,
                             kClientManagerWindowId));
    CRect client;
    m_frame.GetClientRect(&client);
    m_hub.MoveWindow(&client);
    // Without WS_VISIBLE it starts hidden, so a test begins with the displays free to use the
    // whole area. The width of 400 does not last: once shown, the window is as wide as the hub.
    ASSERT_TRUE(m_status.CreateEx(0, nullptr, "status", WS_CHILD, 0, 0, 400, kStatusHeight, m_frame.GetSafeHwnd(),
                                  nullptr));
    m_host.frame = &m_frame;
    m_host.status = &m_status;
  }
  void TearDown() override {
    // The hub lets go of its windows while its host is still in place; the global pointers are
    // cleared after that, before the members they point to are destroyed.
    m_hub.Cleanup();
    SetDisplayWindowHost(nullptr);
    SetClientManager(nullptr);
    tw::mfc::DestroyThreadWindows();
    CCastviewCalculator::SetCTD(nullptr);
    GetConfigCTD()->DeleteCTD();
    GetConfigCTD()->SetConFilePath("");
    CProgramSetupManager::Cleanup();
    TWUtility::CDiagnostics::Cleanup();
  }

  static std::string ConfigurationPath() { return (tw::testing::SandboxDir() / "ship.xmlcon").string(); }
  static std::string LogPath() { return (tw::testing::SandboxDir() / "CVLog.txt").string(); }

  // A negative unit id leaves the unit that the calc object was created with, as for salinity
  // below.
  static CCalc* Variable(int calcID, int unitID) {
    CCalc* calc = CreateCalcObject(calcID);
    if (unitID >= 0) calc->SetUnitID(unitID);
    return calc;
  }
  template <class Settings, class Row>
  static Settings* TextDisplay(RECT position) {
    auto* settings = new Settings;
    // The first entry is spelled out as std::pair so that the element type can be deduced; the
    // others convert to it.
    for (auto [id, unit] : {std::pair{kPressureID, 3}, {kTemperatureID, 6}, {kSalinityID, -1}}) {
      auto* row = new Row;
      row->SetCalc(Variable(id, unit));
      row->m_nDecimalDigits = 3;
      settings->m_rows.Add(row);
    }
    settings->m_nPixelX = 6;
    settings->m_nPixelY = 13;
    settings->m_rcPosition = position;
    return settings;
  }
  static CFixedViewData* Fixed(RECT position) { return TextDisplay<CFixedViewData, CSelCalcRow>(position); }
  static CScrollViewData* Scrolled(RECT position) {
    return TextDisplay<CScrollViewData, CSelCalcRow4ScrolledView>(position);
  }
  // A window from settings, as the program setup or an import makes one.
  CDisplayWindowBase* Open(CDisplaySettings* settings) {
    // The lock is given back before messages are pumped, so that handlers running then do not find
    // it held.
    m_hub.LockClients();
    auto* window = dynamic_cast<CDisplayWindowBase*>(m_hub.ClientFromSettings(settings));
    m_hub.UnlockClients();
    tw::mfc::TestDriver::PumpPending();
    return window;
  }
  // Keeps the order of the hub's list, on which the tile and focus tests rely, and passes over
  // clients that are no display windows.
  std::vector<CDisplayWindowBase*> Windows() {
    std::vector<CDisplayWindowBase*> windows;
    for (int i = 0; i < m_hub.GetWindowCount(); ++i)
      if (auto* window = dynamic_cast<CDisplayWindowBase*>(m_hub.GetDisplayWindow(i))) windows.push_back(window);
    return windows;
  }
  static std::string Title(CWnd* window) {
    CString text;
    window->GetWindowText(text);
    return static_cast<const char*>(text);
  }
  static RECT ScreenRect(CWnd* window) {
    RECT rect{};
    window->GetWindowRect(&rect);
    return rect;
  }
  // In screen coordinates, like ScreenRect, so that the two can be compared directly.
  RECT HubArea() {
    RECT area{};
    m_hub.GetClientRect(&area);
    m_hub.ClientToScreen(&area);
    return area;
  }
  // Members are destroyed from the last to the first: the two windows, then the hub, then the
  // hosts it points to, and the driver at the end.
  tw::mfc::TestDriver m_driver;
  CSandboxSetupHost m_setupHost;
  CFrameHost m_host;
  CClientManagerImp m_hub;
  CWnd m_frame;
  CWnd m_status;
};

}  // namespace CV2004
