// PortalkAF's terminal window: the port set up with DTR choosing the device
// before any byte goes, parity in either case, the set-up's messages, what
// the window shows and collects as it comes, keys sent as they are, the
// capture file through real files, and a status screen kept as a picture.
#include <gtest/gtest.h>

#include <unistd.h>

#include <mutex>

#include "classic/portalk/tests/FileExistsWindow.h"
#include "classic/portalkaf/instruments/AutoFireUnit.h"
#include "classic/portalkaf/tests/PortalkAFFixture.h"
#include "platform/serial/LineEvents.h"
#include "platform/serial/PortInfo.h"
#include "platform/serial/SuperCom.h"
#include "platform/testing/GoldenImage.h"

using namespace portalkaf;
using portalkaftest::PortalkAFTest;
using portalkaftest::SIniRecords;
using tw::mfc::TestDriver;
using tw::serial::ELineEvent;

namespace {

// Each change of the line and each byte the program wrote, in order.
class CLineTrace {
 public:
  explicit CLineTrace(const std::string& device) : device_(tw::serial::RealDevicePath(device)) {
    tw::serial::RegisterLineEventSink(device_, [this](const tw::serial::SLineEventRecord& event) {
      std::lock_guard<std::mutex> lock(lock_);
      if (event.event == ELineEvent::kDtrOn) trace_ += "[DTR on]";
      if (event.event == ELineEvent::kDtrOff) trace_ += "[DTR off]";
      if (event.event == ELineEvent::kLineSettings) trace_ += "[" + tw::serial::DescribeLine(event.line) + "]";
    });
  }
  ~CLineTrace() { tw::serial::UnregisterLineEventSink(device_); }
  std::string Trace() {
    std::lock_guard<std::mutex> lock(lock_);
    return trace_;
  }
  void Clear() {
    std::lock_guard<std::mutex> lock(lock_);
    trace_.clear();
  }

 private:
  std::string device_;
  std::mutex lock_;
  std::string trace_;
};

std::string Drain(tw::serial::CPseudoTerminal& line) {
  std::string got;
  char buffer[512];
  for (;;) {
    const ssize_t n = ::read(line.Master(), buffer, sizeof buffer);
    if (n <= 0) break;
    got.append(buffer, static_cast<std::size_t>(n));
  }
  return got;
}

void Send(tw::serial::CPseudoTerminal& line, const std::string& text) {
  ASSERT_EQ(::write(line.Master(), text.data(), text.size()), static_cast<ssize_t>(text.size()));
}

}  // namespace

TEST_F(PortalkAFTest, TheSetUpChoosesTheDeviceWithDtrBeforeAnyByte) {
  CLineTrace trace(line.SlaveName());
  ASSERT_TRUE(StartWith(SIniRecords()));
  SuperTerm& terminal = *frame->Terminal();
  // A CTD: opened (DTR on), its line, then DTR dropped; no byte in between.
  EXPECT_EQ(trace.Trace(), "[9600 8N1][DTR on][9600 8N1][DTR off]");
  EXPECT_TRUE(terminal.Polling());
  EXPECT_EQ(ComBufSize(0, DIR_IN), 32767);
  EXPECT_EQ(ComBufSize(0, DIR_OUT), 1024);
  EXPECT_EQ(tw::serial::RecordedSetupCalls(0), (std::vector<std::string>{"ComEnableFIFO(64)", "ComSetRIQuard(1)"}));
  // The module: DTR raised, at its own line.
  trace.Clear();
  frame->CurrentInstrument = frame->AutoFireUnit;
  ASSERT_TRUE(terminal.SetupSuperCom(1));
  EXPECT_EQ(trace.Trace(), "[DTR off][9600 8N1][DTR on][4800 7E1][DTR on]");
  // Parity in lower case, as the configuration hands it over, is even parity.
  trace.Clear();
  frame->SavedCTD.Set(std::make_shared<AFM>(*frame));
  CInstrumentSlot ctd;
  ctd.Set(CreateInstrument("TWL69", *frame));
  ctd->Baud(1200);
  ctd->Parity("e");
  ctd->DataBits(7);
  frame->CurrentInstrument = ctd;
  ASSERT_TRUE(terminal.SetupSuperCom(1));
  EXPECT_EQ(trace.Trace(), "[DTR off][9600 8N1][DTR on][1200 7E1][DTR off]");
  tw::serial::SLineSettings applied;
  ASSERT_TRUE(tw::serial::AppliedLineSettings(0, &applied));
  EXPECT_EQ(applied.parity, 'E');
  // An upload: at the upload rate, the upload timer instead of the poll.
  ctd->UploadBaud(19200);
  ASSERT_TRUE(terminal.SetupSuperCom(0));
  EXPECT_FALSE(terminal.Polling());
  EXPECT_TRUE(terminal.UploadTimerRunning());
  ASSERT_TRUE(tw::serial::AppliedLineSettings(0, &applied));
  EXPECT_EQ(applied.baud, 19200);
  ASSERT_TRUE(terminal.SetupSuperCom(1));
  EXPECT_FALSE(terminal.UploadTimerRunning());
}

TEST_F(PortalkAFTest, APortThatIsMissingOrHeldIsToldAsComPortOne) {
  ASSERT_TRUE(StartWith(SIniRecords()));
  SuperTerm& terminal = *frame->Terminal();
  // Another open of the same device holds it.
  tw::serial::SetPortDevice(7, line.SlaveName());
  frame->mnuDisconnect_Click();
  ASSERT_TRUE(ComInit(7));
  driver.AnswerBox("", "Com port 1 is used by another application", IDOK);
  EXPECT_FALSE(terminal.SetupSuperCom(1));
  EXPECT_EQ(frame->State().PortOpen, 0);
  EXPECT_FALSE(terminal.Polling());
  ComReset(7);
  tw::serial::ClearPortDevice(7);
  tw::serial::SetPortDevice(0, "");
  driver.AnswerBox("", "Com port 1 is not available", IDOK);
  EXPECT_FALSE(terminal.SetupSuperCom(1));
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Com port 1 is used by another application",
                                                  "Com port 1 is not available"}));
}

TEST_F(PortalkAFTest, TheTerminalShowsWhatComesAsItComesAndSendsKeysAsTheyAre) {
  ASSERT_TRUE(StartWith(SIniRecords()));
  SuperTerm& terminal = *frame->Terminal();
  classic::CTerminalSurface& surface = terminal.Surface();
  frame->State().CollectReply = true;
  frame->State().ReplyBuffer.clear();
  // Codes below 8 and above 127 are kept and drawn as they are.
  Send(line, std::string("a\x01\xe9") + "b");
  frame->wait(20);
  EXPECT_EQ(frame->State().ReplyBuffer, std::string("a\x01\xe9") + "b");
  EXPECT_EQ(surface.CaretX(), 4 * surface.CharWidth());
  // A carriage return sets the line flag and starts a row; a line feed moves nothing.
  frame->State().CharsArrived = false;
  const uint64_t lineEnds = frame->State().LineEnds;
  Send(line, "\r\n");
  frame->wait(20);
  EXPECT_TRUE(frame->State().CharsArrived);
  EXPECT_EQ(frame->State().LineEnds, lineEnds + 1);
  EXPECT_EQ(surface.CaretX(), 0);
  EXPECT_EQ(surface.CaretY(), surface.LineHeight());
  // No wrap at the right edge: a long line runs past it.
  CRect client;
  terminal.GetClientRect(&client);
  const std::string longLine(static_cast<std::size_t>(client.Width() / surface.CharWidth() + 10), 'x');
  Send(line, longLine);
  frame->wait(50);
  EXPECT_EQ(surface.CaretY(), surface.LineHeight()) << "still on its row";
  EXPECT_EQ(surface.CaretX(), static_cast<int>(longLine.size()) * surface.CharWidth());
  // A prompt anywhere in a line.
  frame->State().PromptSeen = false;
  Send(line, "x>y");
  frame->wait(20);
  EXPECT_TRUE(frame->State().PromptSeen);
  // Keys go out as typed, Enter as CR alone, and nothing is echoed.
  Drain(line);
  const int x = surface.CaretX();
  ::SendMessage(terminal.m_hWnd, WM_CHAR, 'd', 0);
  ::SendMessage(terminal.m_hWnd, WM_CHAR, 's', 0);
  ::SendMessage(terminal.m_hWnd, WM_CHAR, '\r', 0);
  frame->wait(20);
  EXPECT_EQ(Drain(line), "ds\r");
  EXPECT_EQ(surface.CaretX(), x);
  // With the port closed keys are dropped without a word.
  frame->mnuDisconnect_Click();
  ::SendMessage(terminal.m_hWnd, WM_CHAR, 'q', 0);
  EXPECT_EQ(Drain(line), "");
  // Its close box does nothing.
  ::SendMessage(terminal.m_hWnd, WM_CLOSE, 0, 0);
  EXPECT_TRUE(IsWindow(terminal.m_hWnd));
}

TEST_F(PortalkAFTest, CaptureKeepsTheRawBytesAppendsAndGoesOnAcrossAReconnect) {
  ASSERT_TRUE(StartWith(SIniRecords()));
  const std::string path = (tw::testing::SandboxDir() / "cruise.cap").string();
  driver.AnswerFileDialog(path);
  EXPECT_TRUE(driver.ChooseMenu(hwnd, "Communications|Capture to File..."));
  EXPECT_TRUE(frame->State().Capturing);
  EXPECT_TRUE(frame->PanelEnabled(9));
  EXPECT_TRUE(frame->ToolButtonPressed(7));
  EXPECT_EQ(frame->State().DataPath, tw::testing::SandboxDir().string() + "/");
  Send(line, "S>ds\r\nTWL 69 V 4.3\r\n\x01\xff");
  frame->wait(20);
  // A disconnect and a new set-up: the file stays open and takes the new bytes.
  frame->mnuDisconnect_Click();
  ASSERT_TRUE(frame->Terminal()->SetupSuperCom(1));
  Send(line, "A>");
  frame->wait(20);
  EXPECT_TRUE(driver.ClickToolButton(frame->ToolBar().m_hWnd, IDT_FIRST + 6));
  EXPECT_FALSE(frame->State().Capturing);
  EXPECT_FALSE(frame->PanelEnabled(9));
  EXPECT_FALSE(frame->ToolButtonPressed(7));
  const std::string first = std::string("S>ds\r\nTWL 69 V 4.3\r\n\x01\xff") + "A>";
  EXPECT_EQ(tw::os::ReadWholeFile(path).value_or(""), first);
  // The file exists: Append keeps what it held, OverWrite empties it.
  driver.AnswerFileDialog(path);
  classictest::OnFileExists(driver, path, [&](HWND exists) {
    EXPECT_EQ(TestDriver::Text(exists, 1002), "Append");
    EXPECT_TRUE(driver.Click(exists, 1002));
  });
  frame->Commands().Capture();
  Send(line, "more");
  frame->wait(20);
  frame->Commands().Capture();
  EXPECT_EQ(tw::os::ReadWholeFile(path).value_or(""), first + "more");
  driver.AnswerFileDialog(path);
  classictest::OnFileExists(driver, path, [&](HWND exists) { EXPECT_TRUE(driver.Click(exists, 1001)); });
  frame->Commands().Capture();
  Send(line, "new");
  frame->wait(20);
  frame->Commands().Capture();
  EXPECT_EQ(tw::os::ReadWholeFile(path).value_or(""), "new");
  // Cancelled: every sign of capture cleared again.
  driver.AnswerFileDialog(path);
  classictest::OnFileExists(driver, path, [&](HWND exists) { EXPECT_TRUE(driver.Click(exists, IDCANCEL)); });
  frame->Commands().Capture();
  EXPECT_FALSE(frame->State().Capturing);
  EXPECT_TRUE(frame->State().FileDialogCancel);
  EXPECT_FALSE(frame->PanelEnabled(9));
  EXPECT_FALSE(frame->ToolButtonPressed(7));
  driver.CancelFileDialog();
  frame->Commands().Capture();
  EXPECT_FALSE(frame->State().Capturing);
  EXPECT_TRUE(frame->State().FileDialogCancel);
  EXPECT_FALSE(frame->ToolButtonPressed(7));
}

TEST_F(PortalkAFTest, AModuleStatusScreenLooksAsKept) {
  ASSERT_TRUE(StartWith(SIniRecords()));
  frame->MoveWindow(0, 0, 700, 400);
  TestDriver::PumpPending();
  Send(line, "\r\nA>ds\r\nTWL 52817 AFM V 2.1  SERIAL NO. 0412  04 Mar 2024  14:07:59\r\n"
             "bottles = 24, next position = 1, confirm = on\r\n"
             "vbatt = 12.4 volts, closure logic not programmed\r\nA>");
  frame->wait(50);
  tw::testing::ExpectWindowLooksAsKept(frame->Terminal()->m_hWnd, std::filesystem::path(TW_TEST_SOURCE_DIR) / "golden",
                                       "portalkaf_module_status");
}
