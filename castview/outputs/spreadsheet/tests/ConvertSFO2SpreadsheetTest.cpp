// The shared-file-to-spreadsheet converter on its thread, and its dialog
// driven as a user drives it, over shared files as Castview writes them.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <thread>
#include <vector>

#include "castview/outputs/spreadsheet/ConvertSFO2Spreadsheet.h"
#include "castview/outputs/spreadsheet/ConvertSfo2SpreadsheetDialog.h"
#include "castview/outputs/spreadsheet/tests/SharedFileFixture.h"
#include "platform/mfc/TestDriver.h"
#include "platform/testing/Sandbox.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace CV2004 {
namespace {

using tw::mfc::TestDriver;
using tw::testing::ReadFile;
using tw::testing::SandboxDir;
using tw::testing::WriteFile;

// A window that keeps the converter's messages.
class CMessageWindow : public CWnd {
 public:
  struct SMessage {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
  };
  std::vector<SMessage> messages;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // The range test relies on the three numbers being consecutive, with done (1370) the lowest
    // and progress (1372) the highest.
    if (message >= WM_SFO_CONVERSION_DONE && message <= WM_SFO_CONVERSION_PROGRESS)
      messages.push_back({message, wParam, lParam});
    return CWnd::WindowProc(message, wParam, lParam);
  }
  // Looks at the last message only, so a second run on the same window must clear the list first,
  // or the old end message would satisfy it at once.
  bool Done() const { return !messages.empty() && messages.back().message == WM_SFO_CONVERSION_DONE; }
};

// Gives each test a log file, a window that records messages and a converter; a box or dialog that
// no test prepared for counts as a failure.
class SharedFileToSpreadsheet : public ::testing::Test {
 protected:
  void SetUp() override {
    driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << what; };
    TWUtility::CDiagnostics::Initialize(LogPath().c_str(), 3, 1);
    ASSERT_TRUE(window.CreateEx(0, nullptr, "Converter", WS_OVERLAPPEDWINDOW, 0, 0, 100, 50, nullptr, nullptr));
  }
  void TearDown() override {
    TWUtility::CDiagnostics::Cleanup();
    window.DestroyWindow();
    tw::mfc::DestroyThreadWindows();
  }
  static std::string LogPath() { return (SandboxDir() / "CVLog.txt").string(); }
  // Each call replaces the same sfo.xml, so a test has one such input at a time.
  static std::string Input(const std::string& bytes) { return WriteFile(SandboxDir() / "sfo.xml", bytes).string(); }
  static std::string Output() { return (SandboxDir() / "sfo.txt").string(); }
  // Converts the input on the converter's thread; its end message handled.
  void Convert(const std::string& input) {
    // A failed ASSERT leaves only this helper, not the calling test. The end message is posted
    // while the thread is still alive, hence the extra wait before the caller reads the output or
    // converts again.
    ASSERT_EQ(converter.Initialize(window.GetSafeHwnd(), input.c_str(), Output().c_str()), 0);
    ASSERT_TRUE(converter.StartThread());
    ASSERT_TRUE(TestDriver::RunLoopUntil([this] { return window.Done(); }));
    converter.WaitForEnd();
  }
  // Puts a tab before each column but the first and LF at the end: {"a", "b"} gives "a\tb\n".
  static std::string Row(const std::vector<std::string>& columns) {
    std::string row;
    for (std::size_t i = 0; i < columns.size(); ++i) row += (i ? "\t" : "") + columns[i];
    return row + "\n";
  }

  // Members are destroyed in reverse order, so the converter goes before the window it posts to,
  // and the driver last.
  TestDriver driver;
  CMessageWindow window;
  CConvertSFO2Spreadsheet converter;
};

TEST_F(SharedFileToSpreadsheet, ThreeFieldsAndTwoScansGiveThreeRows) {
  const std::string settings = SharedFileSettings(3);
  // A value is index * 0.01 + field, so scan 1 holds 0.01, 1.01 and 2.01, written with four
  // decimals.
  Convert(Input(settings + SharedFileScan(0, 3) + SharedFileScan(1, 3)));
  EXPECT_EQ(ReadFile(Output()), Row(FullNamesOf(settings)) + Row({"0.0000", "1.0000", "2.0000"}) +
                                    Row({"0.0100", "1.0100", "2.0100"}));
  // Guards the comparison above, whose expected header comes from the same helper: it must really
  // have found three names.
  ASSERT_EQ(FullNamesOf(settings).size(), 3u);
  // Started first, ended last with the counts: settings seen, two scans.
  ASSERT_GE(window.messages.size(), 2u);
  EXPECT_EQ(window.messages.front().message, WM_SFO_CONVERSION_STARTED);
  EXPECT_EQ(window.messages.back().wParam, 1u);
  EXPECT_EQ(window.messages.back().lParam, 2);
  std::vector<WPARAM> percents;
  for (const auto& m : window.messages)
    if (m.message == WM_SFO_CONVERSION_PROGRESS) percents.push_back(m.wParam);
  // Compares the whole list, so an extra 0 or a repeated 100 would fail as well.
  EXPECT_EQ(percents, std::vector<WPARAM>{100});
}

TEST_F(SharedFileToSpreadsheet, ASecondSettingsDocumentInsertsASecondHeaderRow) {
  const std::string first = SharedFileSettings(2);
  const std::string second = SharedFileSettings(3);
  // The column count changes from 2 to 3 in mid-file, and each header must stand directly before
  // the scans it describes. The scan count runs on across both documents and ends at 2.
  Convert(Input(first + SharedFileScan(0, 2) + second + SharedFileScan(1, 3)));
  EXPECT_EQ(ReadFile(Output()), Row(FullNamesOf(first)) + Row({"0.0000", "1.0000"}) + Row(FullNamesOf(second)) +
                                    Row({"0.0100", "1.0100", "2.0100"}));
  EXPECT_EQ(window.messages.back().lParam, 2);
}

TEST_F(SharedFileToSpreadsheet, Field18StopsAfterTheFirstEighteenColumnsAndSaysWhy) {
  const std::string settings = SharedFileSettings(20);
  // Twenty variables give Field0 to Field19. The header still names all twenty, but the first scan
  // stops at </Field18>, after the values 0.0000 to 17.0000.
  Convert(Input(settings + SharedFileScan(0, 20) + SharedFileScan(1, 20)));
  std::vector<std::string> first;
  for (int f = 0; f < 18; ++f) first.push_back(std::to_string(f) + ".0000");
  std::string partial = Row(first);
  partial.pop_back();  // the row never ended
  EXPECT_EQ(ReadFile(Output()), Row(FullNamesOf(settings)) + partial);
  EXPECT_NE(ReadFile(LogPath()).find("Shared file output should not contain the tag </Field18>. Conversion cannot "
                                     "continue."),
            std::string::npos);
  // The settings were seen, but no row was completed, so the scan count stays 0 and the second
  // scan is never reached.
  EXPECT_EQ(window.messages.back().wParam, 1u);
  EXPECT_EQ(window.messages.back().lParam, 0);
}

// Input that is no shared file ends the run with its message; the rows
// converted before stay in the output.
TEST_F(SharedFileToSpreadsheet, BrokenInputEndsTheRunAndKeepsTheRowsBefore) {
  const std::string settings = SharedFileSettings(2);
  const std::string names = Row(FullNamesOf(settings));
  const std::string scan = Row({"0.0000", "1.0000"});
  // Each tail follows one good scan. A null `logged` means that no particular log text is checked
  // for that case.
  const struct {
    const char* name;
    std::string tail;
    const char* logged;
  } cases[] = {
      {"cut off in a scan", "<Scan index='1'><Field0>0.01", nullptr},
      {"an end tag without a start", "</Scan>", "Unexpected end tag Scan."},
      {"mismatched tags", "<Scan index='1'><Field0>1</Field1>", "Start tag Field0 and end tag Field1 do not match."},
      {"a text beyond a shared file's", "<Scan index='1'><Field0>" + std::string(1 << 20, '7'), nullptr},
      {"nested beyond a shared file's depth", std::string(40, '<') + "x", nullptr},
  };
  // One converter serves all the cases, so this also shows that it can be initialized again after
  // a run that broke off. The log is shared too, but the expected texts differ, so an earlier case
  // cannot satisfy a later one.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    window.messages.clear();
    Convert(Input(settings + SharedFileScan(0, 2) + c.tail));
    // Only the start is compared, because the broken tail may leave part of a row behind. The
    // count of 1 below is the good scan alone.
    EXPECT_EQ(ReadFile(Output()).substr(0, names.size() + scan.size()), names + scan);
    EXPECT_EQ(window.messages.back().lParam, 1);
    if (c.logged) {
      EXPECT_NE(ReadFile(LogPath()).find(c.logged), std::string::npos);
    }
  }
}

TEST_F(SharedFileToSpreadsheet, TheInputAndTheOutputMustOpen) {
  // No thread is started in this test, so a null window will do.
  EXPECT_EQ(converter.Initialize(nullptr, "", Output().c_str()), 1);
  EXPECT_EQ(converter.Initialize(nullptr, (SandboxDir() / "none.xml").c_str(), Output().c_str()), 1);
  // From here the input can be opened, so a result of 2 speaks for the output alone. The folder
  // "no" is never created, which makes the last path impossible to open.
  const std::string input = Input(SharedFileSettings(1));
  EXPECT_EQ(converter.Initialize(nullptr, input.c_str(), ""), 2);
  EXPECT_EQ(converter.Initialize(nullptr, input.c_str(), (SandboxDir() / "no" / "out.txt").c_str()), 2);
  const std::string log = ReadFile(LogPath());
  EXPECT_NE(log.find("Convert shared file output to spreadsheet:  Input file not specified."), std::string::npos);
  EXPECT_NE(log.find("Cannot open " + (SandboxDir() / "none.xml").string() + " for reading."), std::string::npos);
  EXPECT_NE(log.find("Convert shared file output to spreadsheet:  Output file not specified."), std::string::npos);
}

// Drives the real dialog through its controls. DoModal blocks, so a test's steps run as a script
// inside the dialog's message loop, and the answers to boxes have to be prepared before Run.
class SpreadsheetDialog : public SharedFileToSpreadsheet {
 protected:
  // Runs the dialog: `script` once it is open, then Exit.
  void Run(const std::function<void(HWND)>& script) {
    driver.OnDialog("Convert Shared File Output", [&](HWND d) {
      script(d);
      // Exit is disabled during a conversion, so a script must not return while one is still
      // running.
      EXPECT_TRUE(driver.Click(d, IDCANCEL));
    });
    CConvertSfo2SpreadsheetDialog dialog;
    // Points at a local of Run, so it is valid only while the script runs and is cleared once
    // DoModal returns.
    m_pDialog = &dialog;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    m_pDialog = nullptr;
  }
  // (The loop looks at its condition with the windows' lock held: the
  // conditions read the dialog's own state, never a window.)
  bool WaitForEnd(int ended) {
    return TestDriver::RunLoopUntil([this, ended] { return m_pDialog->GetConversionsEnded() == ended; });
  }
  CConvertSfo2SpreadsheetDialog* m_pDialog = nullptr;
  // Types the paths and presses Convert; returns when the dialog may close again.
  void ConvertIn(HWND d, const std::string& input, const std::string& output) {
    EXPECT_TRUE(driver.SetText(d, IDC_SFO_INPUT_PATH, input));
    EXPECT_TRUE(driver.SetText(d, IDC_SFO_OUTPUT_PATH, output));
    // Read before the click, since a short conversion could end before a later read and the wait
    // would then look for one end too many.
    const int ended = m_pDialog->GetConversionsEnded();
    EXPECT_TRUE(driver.Click(d, IDOK));
    EXPECT_TRUE(WaitForEnd(ended + 1));
    // OnConversionDone restores the controls before it raises the count, so the label has already
    // changed back when the wait returns.
    EXPECT_EQ(TestDriver::Text(d, IDOK), "Convert");
  }
};

TEST_F(SpreadsheetDialog, AFileOfNoBytesHasNoSettings) {
  // An empty file can be opened, so Initialize succeeds and the failure shows only at the end, as
  // zero settings. The output has been created by then and stays empty.
  const std::string empty = Input("");
  driver.AnswerBox("Convert Shared File Output", "Conversion failed - input file did not contain settings.", IDOK);
  Run([&](HWND d) { ConvertIn(d, empty, Output()); });
  EXPECT_EQ(ReadFile(Output()), "");
  ASSERT_EQ(driver.Boxes().size(), 1u);
  // The type holds button and icon bits together; the mask leaves the icon alone.
  EXPECT_EQ(driver.Boxes()[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONERROR));
}

TEST_F(SpreadsheetDialog, SettingsWithoutScansAndAnOverwriteRefused) {
  const std::string input = Input(SharedFileSettings(2));
  WriteFile(Output(), "keep me");
  // The answers are given in the order of the boxes: No at the first Convert, Yes at the second,
  // then OK to the notice that there are no scans.
  driver.AnswerBox("Convert Shared File Output", "OK to overwrite file '" + Output() + "'?", IDNO);
  driver.AnswerBox("Convert Shared File Output", "OK to overwrite file '" + Output() + "'?", IDYES);
  driver.AnswerBox("Convert Shared File Output", "Output file has no data scans.", IDOK);
  Run([&](HWND d) {
    EXPECT_TRUE(driver.SetText(d, IDC_SFO_INPUT_PATH, input));
    EXPECT_TRUE(driver.SetText(d, IDC_SFO_OUTPUT_PATH, Output()));
    EXPECT_TRUE(driver.Click(d, IDOK));
    // After No, OnOK returns before Initialize, so the old content must still be there.
    EXPECT_EQ(ReadFile(Output()), "keep me");
    ConvertIn(d, input, Output());
  });
  EXPECT_EQ(driver.Boxes().size(), 3u);
  EXPECT_EQ(ReadFile(Output()), Row(FullNamesOf(SharedFileSettings(2))));
}

TEST_F(SpreadsheetDialog, AnOutputPathLongerThanTheOldLimitIsWrittenWholeAfterTheQuestion) {
  const std::string input = Input(SharedFileSettings(2));
  std::filesystem::path folder = SandboxDir();
  // Six folder names of 50 letters, each with its separator, add 306 characters to the sandbox
  // path, while each single name stays short enough for the file system.
  for (int i = 0; i < 6; ++i) folder /= std::string(50, static_cast<char>('a' + i));
  std::filesystem::create_directories(folder);
  const std::string output = (folder / "cast.txt").string();
  ASSERT_GT(output.size(), 300u);
  WriteFile(output, "keep me");
  // The expected question holds the full path, so a shortened text in the box would not match.
  driver.AnswerBox("Convert Shared File Output", "OK to overwrite file '" + output + "'?", IDYES);
  driver.AnswerBox("Convert Shared File Output", "Output file has no data scans.", IDOK);
  Run([&](HWND d) { ConvertIn(d, input, output); });
  EXPECT_EQ(driver.Boxes().size(), 2u);
  EXPECT_EQ(ReadFile(output), Row(FullNamesOf(SharedFileSettings(2))));
  // Nothing was written under a shorter name.
  std::size_t files = 0;
  // Leaves out the input and the log. One file remains, the output itself; a second would mean
  // that a cut-off path had been written too.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(SandboxDir()))
    if (entry.is_regular_file() && entry.path().extension() != ".xml" && entry.path().filename() != "CVLog.txt") ++files;
  EXPECT_EQ(files, 1u);
}

TEST_F(SpreadsheetDialog, TheBrowseDialogsOfferTheirFilters) {
  // The open dialog asks for an existing file, so cast.xml is made first; cast.txt is only a name
  // to save under and need not exist.
  WriteFile(SandboxDir() / "cast.xml", SharedFileSettings(1));
  driver.AnswerFileDialog((SandboxDir() / "cast.xml").string());
  driver.AnswerFileDialog((SandboxDir() / "cast.txt").string());
  Run([&](HWND d) {
    EXPECT_TRUE(driver.Click(d, IDC_SFO_BROWSE_INPUT));
    EXPECT_TRUE(driver.Click(d, IDC_SFO_BROWSE_OUTPUT));
    EXPECT_EQ(TestDriver::Text(d, IDC_SFO_INPUT_PATH), (SandboxDir() / "cast.xml").string());
    EXPECT_EQ(TestDriver::Text(d, IDC_SFO_OUTPUT_PATH), (SandboxDir() / "cast.txt").string());
  });
  ASSERT_EQ(driver.FileRequests().size(), 2u);
  EXPECT_EQ(driver.FileRequests()[0].filter, "Shared file output in XML format (*.xml)|*.xml|All files (*.*)|*.*||");
  EXPECT_EQ(driver.FileRequests()[0].defaultExtension, ".XML");
  EXPECT_EQ(driver.FileRequests()[1].filter, "Tab delimited text files (*.txt)|*.txt|All files (*.*)|*.*||");
  EXPECT_EQ(driver.FileRequests()[1].defaultExtension, ".txt");
}

// Abort during a long conversion: the controls come back and the rows
// converted so far stay. The input is a pipe the test writes, so the
// conversion is surely still running when Abort is pressed.
TEST_F(SpreadsheetDialog, AbortKeepsTheRowsSoFar) {
  // With the signal ignored, writing to a pipe whose reader has gone returns an error, which ends
  // the writer's loop, instead of killing the test process.
  std::signal(SIGPIPE, SIG_IGN);  // the converter closes its end first
  // Where the stop finds the converter decides what it says at the end
  // (no settings, no scans, or nothing): any of its boxes may come.
  driver.onUnexpected = [](const std::string& what) {
    // rfind with position 0 tests for a prefix: boxes under the dialog's title pass, anything else
    // still fails the test.
    if (what.rfind("message box Convert Shared File Output", 0) != 0) ADD_FAILURE() << what;
  };
  const std::string input = (SandboxDir() / "live.xml").string();
  ASSERT_EQ(::mkfifo(input.c_str(), 0600), 0);
  const std::string settings = SharedFileSettings(4);
  std::string first = settings;
  std::vector<std::string> rows;
  for (int i = 0; i < 100; ++i) {
    first += SharedFileScan(i, 4);
    char values[4][16];
    // Must format as SharedFileScan does: scan 7, field 2 is 7 * 0.01 + 2, or "2.0700".
    for (int f = 0; f < 4; ++f) std::snprintf(values[f], sizeof values[f], "%.4f", i * 0.01 + f);
    rows.push_back(Row({values[0], values[1], values[2], values[3]}));
  }
  std::atomic<bool> aborted{false};
  std::atomic<bool> drained{false};
  std::atomic<HWND> dialogWindow{nullptr};
  std::thread writer([&] {
    // Opening a pipe for writing blocks until a reader opens it, so this needs its own thread and
    // goes on only when the converter has opened its input.
    const int fd = ::open(input.c_str(), O_WRONLY);
    if (fd < 0) return;
    (void)!::write(fd, first.data(), first.size());
    // FIONREAD gives the bytes still unread in the pipe. Starting at 1 forces a first look; 0
    // means that the converter has taken everything sent so far. An abort ends the wait as well,
    // so the thread cannot hang here.
    for (int unread = 1; unread > 0 && !aborted;) {
      if (::ioctl(fd, FIONREAD, &unread) != 0) break;
      if (unread > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Set before the message is posted, so that the condition is already true when the loop wakes.
    // The pipe then stays open, since closing it would give the converter an end of file and
    // finish the run before Abort.
    drained = true;
    ::PostMessage(dialogWindow.load(), WM_NULL, 0, 0);  // the loop looks again
    while (!aborted) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // The converter sees the stop at its next character.
    for (int i = 100; i < 200; ++i) {
      // A converter waiting in a read cannot notice the stop, so these scans supply the characters
      // that wake it. Once it closes its end, the write fails and the loop stops.
      const std::string scan = SharedFileScan(i, 4);
      if (::write(fd, scan.data(), scan.size()) < 0) break;
    }
    ::close(fd);
  });
  Run([&](HWND d) {
    // Stored before Convert is pressed. The writer gets past its open only after that click, so it
    // never posts to a null window.
    dialogWindow = d;
    EXPECT_TRUE(driver.SetText(d, IDC_SFO_INPUT_PATH, input));
    EXPECT_TRUE(driver.SetText(d, IDC_SFO_OUTPUT_PATH, Output()));
    EXPECT_TRUE(driver.Click(d, IDOK));
    // The controls change only when the start message is handled, so the checks below must wait
    // for it.
    EXPECT_TRUE(TestDriver::RunLoopUntil([this] { return m_pDialog->IsConverting(); }));
    EXPECT_EQ(TestDriver::Text(d, IDOK), "Abort");
    EXPECT_FALSE(TestDriver::IsEnabled(d, IDCANCEL));
    EXPECT_FALSE(TestDriver::IsEnabled(d, IDC_SFO_INPUT_PATH));
    EXPECT_FALSE(TestDriver::IsEnabled(d, IDC_SFO_BROWSE_OUTPUT));
    EXPECT_TRUE(TestDriver::RunLoopUntil([&] { return drained.load(); }));
    ::SendMessage(d, WM_COMMAND, IDCANCEL, 0);  // closing (Escape) is ignored while converting
    EXPECT_TRUE(::IsWindowVisible(d));
    EXPECT_TRUE(driver.Click(d, IDOK));
    // Set after the click has asked for the stop, so the further scans are sent to a converter
    // that has already been told to end.
    aborted = true;
    EXPECT_TRUE(WaitForEnd(1));
    EXPECT_EQ(TestDriver::Text(d, IDOK), "Convert");
    EXPECT_TRUE(TestDriver::IsEnabled(d, IDCANCEL));
  });
  // The thread uses this function's locals by reference and must finish before they go.
  writer.join();
  // What was converted before the stop stays: the start of the whole table.
  std::string full = Row(FullNamesOf(settings));
  for (const std::string& row : rows) full += row;
  const std::string table = ReadFile(Output());
  // The stop may fall in the middle of a row, so the table is compared with the same length of the
  // full one.
  EXPECT_EQ(table, full.substr(0, table.size()));
}

}  // namespace
}  // namespace CV2004
