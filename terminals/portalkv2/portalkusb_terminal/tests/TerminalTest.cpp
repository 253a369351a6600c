// PortalkUSB_Terminal's link and shell through the headless driver: the
// command line and caption, typing and sending, the end tag, capture, the
// device going, the layout and the close.
#include <sys/stat.h>

#include <filesystem>

#include "platform/usb/UsbDevice.h"
#include "terminals/portalkv2/portalkusb_terminal/CommandLineInfoUSB.h"
#include "terminals/portalkv2/portalkusb_terminal/TerminalCaption.h"
#include "terminals/portalkv2/portalkusb_terminal/USBReaderThread.h"
#include "terminals/portalkv2/portalkusb_terminal/tests/UsbTerminalHarness.h"

namespace usbterminaltest {
namespace {

using portalkUSB::CCommandLineInfoUSB;

// Each row is fed to the parser word by word, as start-up would feed the program's arguments. The
// third row has no flag characters, so nothing is taken from it. The fourth has the link switch
// with nothing after it, which still counts as given: m_bSymbolicLink is true and the text empty,
// so a missing switch and an empty one can be told apart.
TEST(CommandLine, FourSwitchesInAnyCaseOnlyAfterAFlagCharacter) {
  const struct {
    std::vector<const char*> words;
    bool link;
    const char* linkText;
    const char* type;
  } cases[] = {
      {{"/SymbolicLink=\\\\?\\usb#vid_0403&pid_9670#A#{x}"}, true, "\\\\?\\usb#vid_0403&pid_9670#A#{x}", ""},
      {{"/symboliclink=L", "-DEVICETYPE=TWL97"}, true, "L", "TWL97"},
      {{"SymbolicLink=L", "DeviceType=TWL97"}, false, "", ""},
      {{"/inifile=abc", "/ConnectAtStartup=0", "/SymbolicLink="}, true, "", ""},
  };
  for (const auto& c : cases) {
    CCommandLineInfoUSB info;
    for (std::size_t i = 0; i < c.words.size(); ++i) {
      const char* word = c.words[i];
      // The first character is stripped only where IsSwitch accepts it; ParseParam sees the bare
      // name and value, and learns separately whether a flag character stood there.
      const bool flag = info.IsSwitch(word);
      info.ParseParam(flag ? word + 1 : word, flag, i + 1 == c.words.size());
    }
    EXPECT_EQ(static_cast<bool>(info.m_bSymbolicLink), c.link) << c.words[0];
    EXPECT_EQ(info.m_strSymbolicLink.str(), c.linkText);
    EXPECT_EQ(info.m_strDeviceType.str(), c.type);
    EXPECT_EQ(info.m_strIniFileTitle.str(), "PortalkV2");  // never another settings file
    // Stays 1 even for the row that passes /ConnectAtStartup=0: that switch has no effect here.
    EXPECT_EQ(info.m_bConnectAtStartup, 1);
  }
  CCommandLineInfoUSB longOne;
  // An overlong value is cut, not refused: of the 600 characters after the equals sign, 519 are
  // kept.
  longOne.ParseParam(("SymbolicLink=" + std::string(600, 'x')).c_str(), TRUE, TRUE);
  EXPECT_EQ(longOne.m_strSymbolicLink.GetLength(), 519);
}

TEST(Caption, FromTheTypeAndSerialNumberElseFromTheLink) {
  const std::string link = "\\\\?\\usb#vid_0403&pid_9670#ft4za001#{a5dcbf10-6530-11d2-901f-00c04fb951ed}";
  EXPECT_EQ(portalkUSB::ConnectedCaption(link, "", ""), "Connected to USB\\VID_0403&PID_9670\\FT4ZA001");
  EXPECT_EQ(portalkUSB::ConnectedCaption(link, "TWL97", "0970012345"), "Connected to TWL97 - 12345");
  EXPECT_EQ(portalkUSB::ConnectedCaption(link, "TWL97", "123"), "Connected to TWL97 - 123");
  EXPECT_EQ(portalkUSB::ConnectedCaption(link, "TWL97", ""), "Connected to USB\\VID_0403&PID_9670\\FT4ZA001");
  // This link gives an empty text, not "USB#A".
  EXPECT_EQ(portalkUSB::DeviceTextOfLink("\\\\?\\usb#a"), "");
  EXPECT_EQ(portalkUSB::DeviceTextOfLink("\\\\?\\usb#vid_0403#x"), "USB#VID_0403#X");  // no brace: the "#" stay
}

// The sum of Feed's results counts the tags, so each must add exactly one, at its end. The second
// tag follows a stray "<" and the third a broken-off "<Exec": the character that breaks a match
// must itself be tried as the start of a new one. A matcher that threw it away would find one tag
// here, not three.
TEST(ExecutedMatcher, FindsTheTagOnceWhereverItBegins) {
  portalkUSB::CExecutedMatcher matcher;
  int found = 0;
  for (char c : std::string("x<Executed/>y<<Executed/><Exec<Executed/>"))
    found += matcher.Feed(c);
  EXPECT_EQ(found, 3);
}

// Typing is not kept or sent, but the line typed is answered where the person looks.
TEST_F(UsbTerminalTest, WithoutALinkNothingIsOpenedAndATypedLineIsAnswered) {
  const std::string missing = root + "/no-such-device";
  const struct {
    std::vector<std::string> arguments;
    std::string logged;
  } cases[] = {
      {{}, "ERROR: Missing required command line argument, 'SymbolicLink='."},
      {{"/SymbolicLink="}, "ERROR: Command line argument 'SymbolicLink=' - zero string length."},
      {{"/SymbolicLink=" + missing}, "ERROR: failed to open /SymbolicLink='" + missing + "'."},
  };
  // The same app object is started three times, so each pass has to take its windows down before
  // the next one.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.logged);
    StartProgram(c.arguments);
    EXPECT_EQ(TerminalCaption(), "USB - Not Connected");
    EXPECT_FALSE(Controller()->IsDeviceOpen());
    // Characters alone bring no answer; the status text appears only with the carriage return.
    Type("GetSD");
    EXPECT_EQ(Status(), "");
    Type("\r");
    EXPECT_EQ(Controller()->GetTypedLine(), "");
    EXPECT_EQ(Status(), "Please connect to a device first.");
    EXPECT_TRUE(driver.Boxes().empty());
    EXPECT_FALSE(Enabled(PT95::ID_COMMAND_SET_UTC_TIME));
    // The three messages differ, so a line logged by an earlier pass can't satisfy a later one.
    EXPECT_NE(Log().find(c.logged), std::string::npos) << Log();
    Close();
    // The frame object may outlast its window, so either a missing frame or an empty window handle
    // counts as closed.
    ASSERT_TRUE(PumpUntil([&] { return Frame() == nullptr || !Frame()->m_hWnd; }));
    tw::mfc::DestroyThreadWindows();
    app.m_pMainWnd = nullptr;
  }
}

TEST_F(UsbTerminalTest, TheCaptionComesFromTheCommandLineOrTheLink) {
  const struct {
    std::vector<std::string> more;
    const char* caption;
  } cases[] = {
      {{}, "Connected to USB\\VID_0403&PID_9670\\0970000042"},
      {{"/DeviceType=TWL97", "/SerialNumber=0970012345"}, "Connected to TWL97 - 12345"},
      {{"/DeviceType=TWL97", "/SerialNumber=abc"}, "Connected to TWL97 - abc"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.caption);
    Plug();
    StartOnDevice(c.more);
    EXPECT_EQ(TerminalCaption(), c.caption);
    // The type to load comes from the /DeviceType switch alone; without it the text is empty,
    // although the device's link is known.
    EXPECT_EQ(View()->GetDeviceTypeToLoad(), c.more.empty() ? "" : "TWL97");
    Close();
    tw::mfc::DestroyThreadWindows();
    app.m_pMainWnd = nullptr;
  }
}

TEST_F(UsbTerminalTest, TypedLinesAndTheEscapeGoOutAsTyped) {
  Plug();
  StartOnDevice();
  Type("GetSD\r");
  EXPECT_EQ(device->ReceiveUntil("\r\n"), "GetSD\r\n");
  // The escape goes out at once and by itself. What was typed before it stays in the line: "Get"
  // is still held, and "HD" with a carriage return completes it to "GetHD".
  Type("Get\x1B");
  EXPECT_EQ(device->ReceiveUntil("\x1B"), "\x1B");
  EXPECT_EQ(Controller()->GetTypedLine(), "Get");
  Type("HD\r");
  EXPECT_EQ(device->ReceiveUntil("\r\n"), "GetHD\r\n");
  // 256 characters without a carriage return are dropped.
  Type(std::string(256, 'a') + "Stop\r");
  // Only "Stop" arrives: the 256 characters before it are gone, and the next one typed began a new
  // line.
  EXPECT_EQ(device->ReceiveUntil("\r\n"), "Stop\r\n");
  EXPECT_NE(Log().find("Sending command 'GetSD'."), std::string::npos);
}

TEST_F(UsbTerminalTest, TypingAfterAReplyThatEndsWithItsEndTagStartsALineOfItsOwn) {
  Plug();
  StartOnDevice();
  // Typed into the terminal window, which shows what is typed as well.
  const auto typeInWindow = [&](const std::string& text) {
    // WM_CHAR goes to the terminal window itself, where Type sends its message straight to the
    // controller; only this way is the typed text shown too.
    for (char c : text) ::SendMessage(Controller()->GetTerminalWindow(), WM_CHAR, static_cast<unsigned char>(c), 0);
  };
  typeInWindow("GetSD\r");
  EXPECT_EQ(device->ReceiveUntil("\r\n"), "GetSD\r\n");
  device->Send("\r\n<StatusData/><Executed/>");
  // The reply has to be on show before typing begins, or the order of the two in the window would
  // be left to chance.
  ASSERT_TRUE(PumpUntil([&] { return TerminalText().ends_with("<Executed/>"); }));
  typeInWindow("GetHD");
  // The reply ended without a line break, so one is put in before the first typed character.
  EXPECT_TRUE(TerminalText().ends_with("<StatusData/><Executed/>\r\nGetHD")) << TerminalText();
  // A line the instrument ended gets no empty line before what is typed.
  typeInWindow("\r");
  EXPECT_EQ(device->ReceiveUntil("\r\n"), "GetHD\r\n");
  device->Send("\r\n<HardwareData/>\r\n");
  ASSERT_TRUE(PumpUntil([&] { return TerminalText().ends_with("<HardwareData/>\r\n"); }));
  typeInWindow("Stop");
  EXPECT_TRUE(TerminalText().ends_with("<HardwareData/>\r\nStop")) << TerminalText();
}

TEST_F(UsbTerminalTest, ACommandOf256CharactersIsRefusedAnd255AreWritten) {
  Plug();
  StartOnDevice();
  // The answer is prepared before the call because the box comes up inside SendCommand.
  driver.AnswerBox("PortalkUSB Terminal", "Command is too long.", IDOK);
  EXPECT_EQ(Controller()->SendCommand(std::string(256, 'x').c_str(), 1), 0);
  EXPECT_EQ(Controller()->SendCommand(std::string(255, 'y').c_str(), 1), 1);
  EXPECT_EQ(device->ReceiveUntil(std::string(255, 'y')), std::string(255, 'y'));
  driver.AnswerBox("PortalkUSB Terminal", "Please enter a command and try again.", IDOK);
  EXPECT_EQ(Controller()->SendCommand("", 1), 0);
  // One box for the long command and one for the empty one; the command of 255 characters brought
  // none.
  EXPECT_EQ(driver.Boxes().size(), 2u);
}

TEST_F(UsbTerminalTest, TheEndTagArrivingAByteAReadIsFoundOnceAndShown) {
  Plug();
  StartOnDevice();
  Type("GetSD\r");
  // Waits until the command has been written, so that the bytes sent below are a reply to it.
  device->ReceiveUntil("\r\n");
  EXPECT_TRUE(Controller()->IsBusy());
  EXPECT_FALSE(Enabled(PT95::ID_COMMAND_SET_LOCAL_TIME));
  // The doubled "<" is a false start just before the tag. The short pause after each byte gives
  // the reader time to take it alone, so the match has to carry over from one read to the next.
  for (char c : std::string("\r\n<StatusData/><<Executed/>")) {
    device->Send(std::string(1, c));
    std::this_thread::sleep_for(std::chrono::milliseconds(3));
  }
  ASSERT_TRUE(PumpUntil([&] { return View()->GetCommandsFinished() == 1; }));
  EXPECT_FALSE(Controller()->IsBusy());
  EXPECT_TRUE(Enabled(PT95::ID_COMMAND_SET_LOCAL_TIME));
  // The end of the command and the display of its text are waited for separately, as one may come
  // before the other. The count is checked again afterwards: showing the tag must not count it a
  // second time.
  ASSERT_TRUE(PumpUntil([&] { return TerminalText().find("<<Executed/>") != std::string::npos; }));
  EXPECT_EQ(View()->GetCommandsFinished(), 1);
}

TEST_F(UsbTerminalTest, UnpluggedTheCaptionGoesBackAndLaterCommandsFail) {
  Plug();
  StartOnDevice({"/DeviceType=TWL97", "/SerialNumber=0970012345"});
  device->Unplug();
  ASSERT_TRUE(PumpUntil([&] { return TerminalCaption() == "USB - Not Connected"; }));
  // Idle, nothing else would say it.
  EXPECT_EQ(Status(), "The device TWL97 - 12345 is gone.");
  const std::string log = Log();
  // Either line will do: the unplugging may fail a read already pending or the next one to be
  // started.
  EXPECT_TRUE(log.find("GetOverlappedResult failed, reading from USB device.") != std::string::npos ||
              log.find("Failed to read from the device.") != std::string::npos);
  const int finished = View()->GetCommandsFinished();
  EXPECT_EQ(Controller()->SendCommand("GetSD\r\n", 1), 0);
  EXPECT_NE(Log().find("WriteFile failed (1)."), std::string::npos);
  EXPECT_EQ(Status(), "Please connect to a device first.");
  // The pane gets its controls back, and the clock commands too.
  ASSERT_TRUE(PumpUntil([&] { return View()->GetCommandsFinished() == finished + 1; }));
  EXPECT_FALSE(Controller()->IsBusy());
}

TEST_F(UsbTerminalTest, ACaptureWritesNothingUntilThe513thCharacterAndTheRestAtItsEnd) {
  Plug();
  StartOnDevice();
  const std::string path = (tw::testing::SandboxDir() / "captures" / "cast.cap").string();
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  driver.AnswerFileDialog(path);
  ASSERT_TRUE(driver.ChooseMenu(Frame()->GetSafeHwnd(), "Capture..."));
  ASSERT_EQ(Controller()->GetCaptureState(), 2);
  EXPECT_EQ(Frame()->GetStatusPaneText(3).str(), "Capturing to cast.cap.");
  std::string sent;
  // 512 bytes with no zero among them: at 0 and 256 a 1 is sent instead, since TerminalText reads
  // a C string, which a zero would end.
  for (int i = 0; i < 512; ++i) sent.push_back(static_cast<char>(i % 256 == 0 ? 1 : i % 256));
  device->Send(sent);
  ASSERT_TRUE(PumpUntil([&] { return TerminalText().size() >= 100; }));
  // That nothing is written can't be waited for, so a write made too early gets this long to show
  // itself.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_EQ(std::filesystem::file_size(path), 0u);
  device->Send("Z");
  sent += "Z";
  // The 513th character pushes out the 512 held before it. "Z" itself stays in memory until the
  // capture ends.
  ASSERT_TRUE(PumpUntil([&] { return std::filesystem::file_size(path) == 512; }));
  // The same menu item ends a running capture: the state goes from 2 to 0 and the remaining byte
  // is written.
  ASSERT_TRUE(driver.ChooseMenu(Frame()->GetSafeHwnd(), "Capture..."));
  EXPECT_EQ(Controller()->GetCaptureState(), 0);
  EXPECT_EQ(tw::testing::ReadFile(path), sent);
  EXPECT_EQ(Frame()->GetStatusPaneText(3).str(), "");
  char stored[MAX_PATH] = {};
  TWTerminal::GetStringFromIniFile(TWTerminal::KEY_CAPTURE_PATH, "", stored, sizeof stored);
  // The settings keep the capture's folder, with a slash at its end, and not the file name.
  EXPECT_EQ(std::string(stored), std::filesystem::path(path).parent_path().string() + "/");
}

TEST_F(UsbTerminalTest, ResizingKeepsTheSendCommandsFrameAtItsWidth) {
  Plug();
  StartOnDevice();
  // The frame is 4 wider than the view it holds. Whatever the main window's width, the left frame
  // keeps this size and the terminal's frame takes all the rest.
  const int width = View()->GetViewWidth() + 4;
  for (int frameWidth : {900, 1300}) {
    Frame()->MoveWindow(0, 0, frameWidth, 600, TRUE);
    TestDriver::PumpPending();
    CRect left, right, client;
    Frame()->GetSendCommandsFrame()->GetWindowRect(&left);
    Frame()->GetSerialPortFrame()->GetWindowRect(&right);
    Frame()->GetClientRect(&client);
    EXPECT_EQ(left.Width(), width);
    EXPECT_EQ(right.left, left.right);
    EXPECT_EQ(right.Width(), client.Width() - width);
  }
}

// The close stops the threads and closes the device: another program may
// open it at once.
TEST_F(UsbTerminalTest, TheCloseEndsEveryThreadAndReleasesTheDevice) {
  Plug();
  StartOnDevice({"/DeviceType=TWL97", "/SerialNumber=0970000042", "/FirmwareVersion=1.0"});
  // Share mode 0 asks for the device alone, which fails as long as the program has it open.
  HANDLE second = CreateFileA(device->Link().c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                              FILE_FLAG_OVERLAPPED, nullptr);
  EXPECT_EQ(second, INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
  device->Send("<Executed/>");  // a byte in flight as the program closes
  Close();
  EXPECT_NE(Log().find("PortalkUSB Terminal is shutting down."), std::string::npos);
  // Nothing is pumped or waited for after Close, so the device must already be free when WM_CLOSE
  // has been handled.
  second = CreateFileA(device->Link().c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                       FILE_FLAG_OVERLAPPED, nullptr);
  EXPECT_NE(second, INVALID_HANDLE_VALUE);
  CloseHandle(second);
}

}  // namespace
}  // namespace usbterminaltest
