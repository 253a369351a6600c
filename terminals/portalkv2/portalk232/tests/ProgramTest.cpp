// Portalk232 beside other threads and processes: typing into the terminal
// while the port is reopened again and again, a port another Portalk232
// holds, and converting an uploaded data file from the Tools menu.
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "platform/os/Handles.h"
#include "platform/os/KnownFolders.h"
#include "platform/os/Process.h"
#include "platform/serial/SuperCom.h"
#include "platform/testing/RunTestHelper.h"
#include "terminal/link/PortalkEdit.h"
#include "terminals/portalkv2/portalk232/ConfigureSerialPort.h"
#include "terminals/portalkv2/portalk232/SerialPorts.h"
#include "terminals/portalkv2/portalk232/tests/Portalk232Harness.h"

extern char** environ;

namespace p232test {
namespace {

namespace fs = std::filesystem;

class Program : public Portalk232Test {
 protected:
  void StartOnOpenPort(long baud = 9600) {
    StartInstrument(Options(baud));
    Write(TWTerminal::KEY_SERIAL_PORT, "0");
    Write(TWTerminal::KEY_BAUD_RATE, std::to_string(baud).c_str());
    StartProgram({"/ConnectAtStartup=0"});
  }
};

// The window thread waits for the link's lock while it types; the thread
// that reopens the port tells the window of each opening and closing. Neither
// may wait for the other.
TEST_F(Program, TypingWhileAnotherThreadReopensThePortAThousandTimesEndsWithinABound) {
  StartOnOpenPort();
  clock->Watch(nullptr);  // the line never stands still here: the clock runs on
  std::atomic<int> reopened{0};
  std::atomic<bool> done{false};
  std::thread reopening([&] {
    for (int i = 0; i < 1000; ++i)
      if (Controller()->ChangeBaudRate(i % 2 ? 9600 : 19200)) ++reopened;
    done = true;
  });
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(240);
  int typed = 0;
  while (!done && std::chrono::steady_clock::now() < limit) {
    Controller()->SendMessage(TWTerminal::WM_PORTALK_EDIT_TYPED_CHAR, 'a' + typed % 26, PT95::kTerminalWindowId);
    ++typed;
    TestDriver::PumpPending();
  }
  const bool ended = PumpUntil([&] { return done.load(); }, 5);
  reopening.join();
  EXPECT_TRUE(ended) << "still reopening after four minutes";
  EXPECT_EQ(reopened, 1000);
  EXPECT_GT(typed, 0);
  EXPECT_TRUE(Controller()->IsConnected());
}

// A port held by another process is present (the dialog lists it), but
// opening it fails and says why in the log.
TEST_F(Program, APortAnotherPortalk232HoldsIsListedAndCannotBeOpened) {
  auto options = Options(9600);
  options.line.link = (tw::testing::SandboxDir() / "com1").string();
  StartInstrument(options);
  Write(TWTerminal::KEY_SERIAL_PORT, "0");
  Write(TWTerminal::KEY_BAUD_RATE, "9600");
  std::vector<std::string> environment;
  for (char** entry = environ; *entry; ++entry) environment.emplace_back(*entry);
  environment.push_back("TW_COM1=" + options.line.link);
  environment.push_back("TW_DISPLAY=screen");
  environment.push_back("QT_QPA_PLATFORM=offscreen");
  tw::os::ProcessOptions processOptions;
  processOptions.environment = environment;
  processOptions.output = tw::os::ChildStream::Null;
  tw::os::StartedProcess other;
  ASSERT_TRUE(tw::os::StartProcess({tw::testing::BinPath("Portalk232").string(), "/ConnectAtStartup=0"}, processOptions,
                                   &other));
  tw::os::UniqueHandle otherProcess(other.process);
  // Its start-up shows the splash for four seconds of its own (real) clock first.
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (ComPortPresent(kPort) != COM_PORT_IN_USE && std::chrono::steady_clock::now() < limit)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_EQ(ComPortPresent(kPort), COM_PORT_IN_USE);

  StartProgram({"/ConnectAtStartup=0"});
  EXPECT_FALSE(Controller()->IsConnected());
  EXPECT_EQ(Status(), "Failed to open serial port - see error log. COM1 is in use by another application.");
  EXPECT_NE(Log().find("RS232 initialization failed: COM1 is in use by another application."), std::string::npos);
  EXPECT_TRUE(PT95::IsSerialPortPresent(kPort)) << "found at start-up: in use counts as present";
  driver.OnDialog("Serial Port Configuration", [&](HWND d) {
    EXPECT_EQ(TestDriver::Items(d, PT95::CConfigureSerialPort::IDC_PORT).front(), "COM1");
    EXPECT_TRUE(driver.Click(d, IDCANCEL));
  });
  EXPECT_TRUE(driver.ChooseMenu(Frame()->GetSafeHwnd(), "Communications|Configure..."));

  ::kill(static_cast<pid_t>(other.processId), SIGTERM);
  EXPECT_EQ(WaitForSingleObject(otherProcess.Get(), 30000), WAIT_OBJECT_0);
}

TEST_F(Program, ConvertingAnUploadGivesTheConvertersOutputsAndACutOneIsRefused) {
  StartOnOpenPort();
  const fs::path upload = tw::testing::SandboxDir() / "uploads" / "twl81.xml";
  fs::create_directories(upload.parent_path());
  ASSERT_EQ(tw::testing::RunTestHelper("UploadFromSimulator",
                                       {"--type", "TWL81SM-RS232", "--samples", "20", "--out", upload.string()}),
            0);
  driver.AnswerFileDialog(upload.string());
  // A TWL 81 file is offered to the processing suite's data conversion: not now.
  driver.OnDialog("Convert raw data to engineering units", [&](HWND d) { EXPECT_TRUE(driver.Click(d, IDNO)); });
  ASSERT_TRUE(driver.ChooseMenu(Frame()->GetSafeHwnd(), "Tools|Convert .XML data file..."));
  EXPECT_TRUE(fs::exists(upload.parent_path() / "twl81.hex"));
  EXPECT_TRUE(fs::exists(upload.parent_path() / "twl81.xmlcon"));
  EXPECT_EQ(driver.FileRequests().back().initialFolder, tw::os::EnvironmentVariable("USERPROFILE").value_or("") + "/");

  // The same upload cut inside its first block's data.
  std::string bytes = tw::testing::ReadFile(upload);
  const std::size_t data = bytes.find("<Data>");
  ASSERT_NE(data, std::string::npos);
  bytes.erase(data + 40, 10);
  const fs::path cut = tw::testing::WriteFile(upload.parent_path() / "cut.xml", bytes);
  driver.AnswerFileDialog(cut.string());
  ASSERT_TRUE(driver.ChooseMenu(Frame()->GetSafeHwnd(), "Tools|Convert .XML data file..."));
  EXPECT_FALSE(fs::exists(upload.parent_path() / "cut.hex"));
  EXPECT_NE(Log().find("Cannot convert file " + cut.string()), std::string::npos) << Log();
  EXPECT_EQ(Status(), "Conversion failed - see error log.");
}

}  // namespace
}  // namespace p232test
