#pragma once
// PortalkUSB in the test's own process: its start-up as the program runs
// it, its main window made modeless so the test drives it with the headless
// driver, and simulated loggers plugged into the sandbox's fake USB root.
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/instruments/InstrumentFaults.h"
#include "platform/mfc/TestDriver.h"
#include "terminal/link/Application.h"
#include "terminal/link/Launchers.h"
#include "terminal/link/Settings.h"
#include "terminals/usbdevices/MostRecentUploads.h"
#include "terminals/usbdevices/Panels.h"
#include "terminals/usbdevices/UploadManager.h"
#include "terminals/usbdevices/UsbDevicesApp.h"
#include "terminals/usbdevices/UsbDevicesDlg.h"
#include "terminals/usbdevices/UsbResources.h"
#include "terminals/usbdevices/tests/UsbHarness.h"

namespace usbtest {

using tw::mfc::TestDriver;

class ProgramTest : public CUsbFixture {
 protected:
  void SetUp() override {
    CUsbFixture::SetUp();
    driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << "unexpected: " << what; };
    TWTerminal::SetApplication(usbDevices::kApplicationRow);
    TWTerminal::SetIniFileName("PortalkV2.ini");
    // The program's log is the fixture's.
    Write(TWTerminal::KEY_DIAGNOSTICS_LOG_PATH, logPath.c_str());
    Write(TWTerminal::KEY_DIAGNOSTICS_LOG_LEVEL, "3");
    TWTerminal::SetLauncherProgramFolder(tw::testing::BinPath("PortalkUSB").parent_path().string() + "/");
    usbDevices::CMostRecentUploads::Instance().Clear();
  }
  void TearDown() override {
    CloseWindow();
    if (started) app.ShutDown();
    tw::mfc::DestroyThreadWindows();
    MSG msg;
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
    instruments.clear();
    TWTerminal::SetLauncherProgramFolder("");
    CUsbFixture::TearDown();
  }

  static void Write(int key, const char* text) { ASSERT_TRUE(TWTerminal::WriteStringToIniFile(key, text)); }

  // Start-up and the main window, as the program makes them.
  void Start(std::vector<std::string> arguments = {}) {
    app.m_arguments = std::move(arguments);
    app.m_cmdInfo = usbDevices::CCommandLineInfoUSB();  // a start-up of its own each time
    ASSERT_TRUE(app.StartUp());
    // The log is the fixture's again (start-up opened it anew, at the program's level).
    started = true;
    dialog = std::make_unique<usbDevices::CUsbDevicesDlg>(
        app.m_cmdInfo, usbDevices::GetDeviceIdString(app.m_cmdInfo.m_strDeviceType.str()));
    app.m_pMainWnd = dialog.get();
    ASSERT_TRUE(dialog->CreateModeless());
    dialog->ShowWindow(SW_SHOW);
  }
  void CloseWindow() {
    if (!dialog) return;
    if (dialog->m_hWnd) dialog->DestroyWindow();
    dialog.reset();
    app.m_pMainWnd = nullptr;
  }
  HWND Main() const { return dialog->GetSafeHwnd(); }

  // A simulated logger plugged in and answering.
  tw::instruments::CUsbInstrument& Plug(const std::string& type, const std::string& serial,
                                        std::unique_ptr<tw::instruments::CMemoryImage> memory = nullptr,
                                        const std::vector<std::string>& faults = {}, uint32_t samples = 1000) {
    tw::instruments::SSimulatedInstrumentOptions options;
    options.identity.deviceType = type;
    options.identity.serialNumber = serial;
    options.samples = samples;
    tw::instruments::SUsbInstrumentOptions usb;
    usb.root = root;
    usb.socketNode = true;
    instruments.push_back(std::make_unique<tw::instruments::CUsbInstrument>(options, usb, std::move(memory)));
    for (const std::string& text : faults) {
      tw::instruments::SFault fault;
      EXPECT_TRUE(tw::instruments::ParseFault(text, &fault)) << text;
      instruments.back()->AddFault(fault);
    }
    std::string error;
    EXPECT_TRUE(instruments.back()->Start(&error)) << error;
    return *instruments.back();
  }

  static bool PumpUntil(const std::function<bool()>& done, int seconds = 30) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!done()) {
      TestDriver::PumpPending();
      if (std::chrono::steady_clock::now() > giveUp) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    TestDriver::PumpPending();
    return true;
  }
  // A rescan and its identification pass; with one device it is selected
  // and its state read, which this waits for too.
  bool Rescan() {
    dialog->GetDiscovery().OnTimer();
    return PumpUntil([&] { return !dialog->GetDiscovery().IsIdentificationBusy() && !dialog->IsTaskRunning(); });
  }
  // Selects a list line as a click does and waits for its state.
  bool Select(int line) {
    if (!driver.SelectList(Main(), usbDevices::IDC_DEVICE_LIST, {line})) return false;
    return PumpUntil([&] { return !dialog->IsTaskRunning(); });
  }
  bool WaitForTaskEnd() { return PumpUntil([&] { return !dialog->IsTaskRunning(); }, 60); }
  std::string Status() const { return dialog->GetStatusText().str(); }
  usbDevices::CDeviceListEntry* Selected() { return dialog->GetDiscovery().GetSelectedEntry(); }
  static int CommandCount(tw::instruments::CUsbInstrument& instrument, const std::string& prefix) {
    int n = 0;
    for (const std::string& command : instrument.Instrument()->Commands()) n += command.rfind(prefix, 0) == 0;
    return n;
  }

  TestDriver driver;
  usbDevices::CUsbDevicesApp app;
  bool started = false;
  std::unique_ptr<usbDevices::CUsbDevicesDlg> dialog;
  std::vector<std::unique_ptr<tw::instruments::CUsbInstrument>> instruments;
};

}  // namespace usbtest
