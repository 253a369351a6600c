// The Terminal button: the real PortalkUSB_Terminal started for the
// selected device with its switches, the window's commands disabled while
// it runs, and Cancel ending it (exit code 1), reaped, the window enabled.
#include <cstdlib>

#include "terminals/usbdevices/DeviceList.h"
#include "terminals/usbdevices/MonitorTerminal.h"
#include "terminals/usbdevices/tests/ProgramHarness.h"

namespace usbtest {
namespace {

using namespace usbDevices;

TEST(TerminalArguments, AnEntryWithoutARecordGivesTheLinkOnly) {
  CListBoxItemData item;
  item.m_strSymbolicLink = "/dev/usb/x";
  CDeviceListEntry entry(item);
  EXPECT_EQ(CMonitorTerminal::ArgumentsFor(entry), (std::vector<std::string>{"/SymbolicLink=/dev/usb/x"}));
  entry.m_pRecord = std::make_unique<SInstrumentState>();
  entry.m_pRecord->DeviceType = "TWL83plus";
  entry.m_pRecord->SerialNumber = "0831234";
  entry.m_pRecord->FirmwareVersion = "1.2";
  EXPECT_EQ(CMonitorTerminal::ArgumentsFor(entry),
            (std::vector<std::string>{"/SymbolicLink=/dev/usb/x", "/DeviceType=TWL83plus", "/SerialNumber=0831234",
                                      "/FirmwareVersion=1.2"}));
}

class Terminal : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    // The terminal finds the fake devices as the program does, and has a
    // screen (the offscreen one) to show its window on.
    setenv("TW_USB_ROOT", root.c_str(), 1);
    setenv("TW_DISPLAY", "screen", 1);
  }
  void TearDown() override {
    ProgramTest::TearDown();
    unsetenv("TW_USB_ROOT");
    unsetenv("TW_DISPLAY");
  }
};

TEST_F(Terminal, TheButtonStartsTheTerminalAndCancelEndsItWithOne) {
  auto& instrument = Plug("TWL83plus", "0831234");
  Start();
  ASSERT_TRUE(Rescan());
  ASSERT_TRUE(driver.Click(Main(), IDC_TERMINAL));
  ASSERT_NE(dialog->GetTerminalMonitor()->GetProcessId(), 0u);
  EXPECT_TRUE(dialog->IsTaskRunning());
  EXPECT_FALSE(TestDriver::IsEnabled(Main(), IDC_UPLOAD));
  EXPECT_NE(Log().find("PortalkUSB_Terminal\" /SymbolicLink=\"" + instrument.SymbolicLink() +
                       "\" /DeviceType=TWL83plus /SerialNumber=0831234"),
            std::string::npos)
      << Log();
  // The terminal runs (it would have ended at once without its device or a screen).
  const auto started = std::chrono::steady_clock::now();
  ASSERT_TRUE(PumpUntil([&] { return std::chrono::steady_clock::now() - started > std::chrono::seconds(1); }));
  EXPECT_TRUE(dialog->IsTaskRunning());
  EXPECT_EQ(dialog->GetTerminalMonitor()->GetLastExitCode(), STILL_ACTIVE);
  const auto cancelled = std::chrono::steady_clock::now();
  ASSERT_TRUE(driver.Click(Main(), IDC_CANCEL_TASK));
  ASSERT_TRUE(PumpUntil([&] { return !dialog->IsTaskRunning(); }, 30));
  EXPECT_LT(std::chrono::steady_clock::now() - cancelled, std::chrono::seconds(10));
  EXPECT_EQ(dialog->GetTerminalMonitor()->GetLastExitCode(), 1u);
  EXPECT_EQ(dialog->GetTerminalMonitor()->GetProcessId(), 0u);
  EXPECT_TRUE(TestDriver::IsEnabled(Main(), IDC_UPLOAD));
}

}  // namespace
}  // namespace usbtest
