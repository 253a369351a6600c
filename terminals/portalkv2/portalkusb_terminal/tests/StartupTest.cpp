// PortalkUSB_Terminal's start-up: its settings and log, and the program as
// PortalkUSB starts it, in a process of its own.
#include <signal.h>

#include <filesystem>

#include "platform/instruments/UsbInstrument.h"
#include "platform/os/Process.h"
#include "platform/usb/UsbDevice.h"
#include "terminal/link/TempFolder.h"
#include "terminals/portalkv2/portalkusb_terminal/tests/UsbTerminalHarness.h"

extern char** environ;

namespace usbterminaltest {
namespace {

// With no diagnostics settings at all the log goes to the default path at
// level 2 and begins with the start-up line; row 8's section is the one read.
TEST_F(UsbTerminalTest, WithoutSettingsTheLogIsKeptAtTheDefaultPath) {
  std::filesystem::remove(TWTerminal::GetIniFullPath());
  StartProgram({"/inifile=abc"});
  EXPECT_EQ(std::string(TWTerminal::GetIniFileSectionName()), "TerminalUSB");
  EXPECT_EQ(std::filesystem::path(TWTerminal::GetIniFullPath()).filename(), "PortalkV2.ini");
  const std::string defaultLog = TWTerminal::GetDefaultErrorLogPath().str();
  EXPECT_EQ(std::filesystem::path(defaultLog).filename(), "PortalkUSBTerm_Log.txt");
  EXPECT_NE(tw::testing::ReadFile(defaultLog).find("PortalkUSB Terminal is starting up."), std::string::npos);
  EXPECT_EQ(app.GetDiagnosticsSettings().level, 2);
  EXPECT_EQ(Frame()->GetSendCommandsFrame() != nullptr, true);
  CString title;
  Frame()->GetWindowText(title);
  EXPECT_EQ(title.str(), "PortalkUSB Terminal");
}

// As PortalkUSB starts it: the four switches, the device opened (nobody
// else may open it) and the simulated instrument answering; a stop signal
// closes its window as WM_CLOSE does (the controller's threads joined, the
// shutdown logged, exit code 0), and the device is free again.
TEST(UsbTerminalProgram, StartedWithTheFourSwitchesItHoldsTheDeviceUntilItsWindowCloses) {
  const std::string root = (tw::testing::SandboxDir() / "usb").string();
  tw::usb::SetUsbRoot(root);
  // The program's settings: its log in the sandbox.
  TWTerminal::SetApplication(8);
  TWTerminal::SetIniFileName("PortalkV2.ini");
  const std::string logPath = (tw::testing::SandboxDir() / "PortalkUSBTerminalProcess.log").string();
  TWTerminal::WriteStringToIniFile(TWTerminal::KEY_DIAGNOSTICS_LOG_PATH, logPath.c_str());
  TWTerminal::WriteStringToIniFile(TWTerminal::KEY_DIAGNOSTICS_LOG_LEVEL, "3");
  tw::instruments::SSimulatedInstrumentOptions options;
  options.identity.deviceType = "TWL97";
  options.identity.serialNumber = "0970000042";
  tw::instruments::SUsbInstrumentOptions usb;
  usb.root = root;
  usb.socketNode = true;
  tw::instruments::CUsbInstrument instrument(options, usb);
  std::string error;
  ASSERT_TRUE(instrument.Start(&error)) << error;
  std::vector<std::string> environment;
  for (char** entry = environ; *entry; ++entry) environment.emplace_back(*entry);
  environment.push_back("TW_USB_ROOT=" + root);
  environment.push_back("TW_DISPLAY=screen");
  environment.push_back("QT_QPA_PLATFORM=offscreen");
  tw::os::ProcessOptions processOptions;
  processOptions.environment = environment;
  processOptions.output = tw::os::ChildStream::Null;
  tw::os::StartedProcess program;
  ASSERT_TRUE(tw::os::StartProcess({tw::testing::BinPath("PortalkUSB_Terminal").string(),
                                    "/SymbolicLink=" + instrument.SymbolicLink(), "/DeviceType=TWL97",
                                    "/SerialNumber=0970000042", "/FirmwareVersion=1.0"},
                                   processOptions, &program));
  tw::os::UniqueHandle process(program.process);
  const auto open = [&] {
    HANDLE device = CreateFileA(instrument.SymbolicLink().c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                OPEN_EXISTING, FILE_FLAG_OVERLAPPED, nullptr);
    const DWORD why = GetLastError();
    if (device != INVALID_HANDLE_VALUE) CloseHandle(device);
    return device != INVALID_HANDLE_VALUE ? ERROR_SUCCESS : why;
  };
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (open() != ERROR_SHARING_VIOLATION && std::chrono::steady_clock::now() < limit)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(open(), ERROR_SHARING_VIOLATION);
  ::kill(static_cast<pid_t>(program.processId), SIGTERM);
  EXPECT_EQ(WaitForSingleObject(process.Get(), 30000), WAIT_OBJECT_0);
  DWORD exitCode = 1;
  GetExitCodeProcess(process.Get(), &exitCode);
  EXPECT_EQ(exitCode, 0u);
  const std::string log = tw::testing::ReadFile(logPath);
  EXPECT_NE(log.find("PortalkUSB Terminal is starting up."), std::string::npos) << log;
  EXPECT_NE(log.find("PortalkUSB Terminal is shutting down."), std::string::npos) << log;
  EXPECT_EQ(open(), ERROR_SUCCESS);
  instrument.Stop();
  tw::usb::SetUsbRoot("");
}

}  // namespace
}  // namespace usbterminaltest
