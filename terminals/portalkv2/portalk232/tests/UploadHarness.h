#pragma once
// Uploads through Portalk232 in the test's process: the program connected
// to a simulated instrument on COM1, the menu's Upload..., the save dialog
// and the options sheet answered by the headless driver, and the data file
// read back through the converters' road.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "terminal/conversion/Convert.h"
#include "terminal/conversion/UploadDataFile.h"
#include "terminal/link/TempFolder.h"
#include "terminals/portalkv2/portalk232/UploadOptions.h"
#include "terminals/portalkv2/portalk232/UploadThread.h"
#include "terminals/portalkv2/portalk232/tests/Portalk232Harness.h"
#include "tools/utilities/testsupport/WriteLimit.h"

namespace p232test {

// The memory an uploaded data file holds, through the converters' road.
class CMemoryReader : public TWTerminal::CConvert {
 public:
  int ParseAndConvert() override { return DecodeUploadData(1, false); }
  uint32_t ThreadFunction() override { return 0; }
  int ProcessSample(const unsigned char* sample) override {
    bytes.push_back(static_cast<char>(*sample));
    return 1;
  }
  std::string bytes;
};

inline std::string MemoryOf(const std::string& path) {
  CMemoryReader reader;
  reader.SetInputPath(path.c_str());
  return reader.ParseAndConvert() ? reader.bytes : "<refused>";
}

// However an upload ended, the main frame's progress bar stands still and
// empty: nothing on the screen says that work goes on.
inline void ExpectProgressBarStoppedEmpty(PT95::CPortalk95MainFrm* frame) {
  TWTerminal::CTerminalProgressBar* bar = frame ? frame->GetProgressBar() : nullptr;
  ASSERT_NE(bar, nullptr);
  EXPECT_FALSE(bar->IsStepping());
  EXPECT_EQ(bar->GetPos(), 0);
}

// A data file with the instrument's clock, which the run's time sets, shown as "[clock]".
inline std::string WithoutClock(std::string text) {
  for (std::size_t d = text.find("<DateTime>"); d != std::string::npos; d = text.find("<DateTime>", d + 1)) {
    const std::size_t e = text.find("</DateTime>", d);
    if (e != std::string::npos) text.replace(d + 10, e - d - 10, "[clock]");
  }
  return text;
}

// The frame of a data file: every byte but each block's data (shown by its
// length) and the instrument's clock.
inline std::string FrameOf(const std::string& text) {
  std::string frame;
  std::size_t at = 0;
  while (true) {
    const std::size_t data = text.find("<Data>", at);
    if (data == std::string::npos) break;
    frame += text.substr(at, data + 6 - at);
    const std::size_t bytesAt = text.rfind("<Bytes>", data);
    const long long bytes = bytesAt == std::string::npos ? 0 : std::atoll(text.c_str() + bytesAt + 7);
    // A binary block's bytes are written as hexadecimal digits too.
    const std::size_t end = text.find("</Data>", data);
    frame += "[" + std::to_string(bytes) + " bytes]";
    at = end;
  }
  frame += text.substr(at);
  return WithoutClock(frame);
}

// An upload path in a "folder" that is a file: no one, root included, can
// create a file there.
inline std::string PathInAFileNotAFolder() {
  const std::filesystem::path folder = tw::testing::SandboxDir() / "not a folder";
  tw::testing::WriteFile(folder, "x");
  return (folder / "up1.xml").string();
}

// The status of an upload whose file cannot be created at `path`.
inline std::string CannotCreateStatus(const std::string& path, const std::string& why = "Not a directory") {
  return "Upload failed - see Diagnostics. '" + TWTerminal::CUploadDataFile::PartialPathOf(path) +
         "' cannot be created: " + why;
}

// The status of an upload cut by a file that stopped growing (a full disk)
// after `uploaded` of `count` bytes: what came, where the rest begins, and
// which file could not be written and why.
inline std::string CannotWriteStatus(const std::string& path, long long uploaded, long long count,
                                     const std::string& why = "File too large") {
  return "Upload failed - " + std::to_string(uploaded) + " of " + std::to_string(count) +
         " bytes, the first missing at address " + std::to_string(uploaded) + ". '" +
         TWTerminal::CUploadDataFile::PartialPathOf(path) + "' cannot be written: " + why;
}

// The partial file of an upload that a full disk cut, beside no whole one:
// it was cut back to its last whole block (within `limit` bytes), and closed
// as a whole file is, it holds `memory`, all that came.
inline void ExpectPartialOfWholeBlocks(const std::string& path, std::size_t limit, const std::string& memory) {
  EXPECT_FALSE(std::filesystem::exists(path));
  const std::string partial = tw::testing::ReadFile(TWTerminal::CUploadDataFile::PartialPathOf(path));
  EXPECT_LE(partial.size(), limit);
  const std::string end = "</TWLDataUpload>\r\n";
  ASSERT_GE(partial.size(), end.size());
  EXPECT_EQ(partial.substr(partial.size() - end.size()), end);
  const std::string closed = (tw::testing::SandboxDir() / "closed.xml").string();
  tw::testing::WriteFile(closed, partial + "</InstrumentRawData>\r\n</TWLDataUploadFile>\r\n");
  EXPECT_EQ(MemoryOf(closed), memory);
}

// An upload whose state file (in the terminals' temporary folder, before
// the data file is made) could not be written: `status` names it and why,
// the run's own state file is gone, and no file of the upload is left.
inline void ExpectStateFileNotWritten(const std::string& status, const std::string& path,
                                      const std::string& why = "File too large") {
  const std::string head = "Upload failed - see Diagnostics. '" + std::string(TWTerminal::GetTempFolder());
  const std::string end = "' cannot be written: " + why;
  ASSERT_GE(status.size(), head.size() + end.size()) << status;
  EXPECT_EQ(status.substr(0, head.size()), head) << status;
  EXPECT_EQ(status.substr(status.size() - end.size()), end) << status;
  const std::string state = status.substr(head.size(), status.size() - head.size() - end.size());
  EXPECT_EQ(state.rfind("HDR", 0), 0u) << state;
  EXPECT_FALSE(std::filesystem::exists(TWTerminal::GetTempFolder() + state));
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_FALSE(std::filesystem::exists(TWTerminal::CUploadDataFile::PartialPathOf(path)));
}

// A disk that fills during an upload of the RS-485 road (Portalk485's and
// PortalkIM's), in RanInWriteLimitedChild's child: first while the
// instrument's state is gathered (a limit of 2000 bytes), then in the second
// block (`limit`, between the ends of the first and the second block of
// `blockSize` in the data file). The window names the file that could not be
// written and why; the first leaves no file of the upload, the second its
// partial file cut back to the first block, whole. `upload` runs Upload...
// into a path, true when it ended; `memory` is the instrument's.
inline void ExpectAFullDiskToldAndOnlyWholeBlocksKept(PT95::CPortalk95MainFrm* frame,
                                                      const std::function<bool(const std::string&)>& upload,
                                                      const std::string& memory, long long blockSize, rlim_t limit) {
  const auto path = [](const char* name) { return (tw::testing::SandboxDir() / name).string(); };
  {
    tw::testsupport::CWriteLimit stateLimit(2000);
    ASSERT_TRUE(upload(path("state.xml")));
    stateLimit.Lift();
    ExpectStateFileNotWritten(frame->GetStatusPaneText(0).str(), path("state.xml"));
  }
  tw::testsupport::CWriteLimit blockLimit(limit);
  ASSERT_TRUE(upload(path("full.xml")));
  blockLimit.Lift();
  EXPECT_EQ(frame->GetStatusPaneText(0).str(),
            CannotWriteStatus(path("full.xml"), blockSize, static_cast<long long>(memory.size())));
  ExpectPartialOfWholeBlocks(path("full.xml"), limit, memory.substr(0, static_cast<std::size_t>(blockSize)));
  EXPECT_FALSE(std::filesystem::exists(path("full.hex"))) << "nothing converted";
  ExpectProgressBarStoppedEmpty(frame);
}

class Upload : public Portalk232Test {
 protected:
  // An instrument of `deviceType` on COM1, the program connected to it.
  void StartConnected(tw::instruments::SSimulatedInstrumentOptions options) {
    StartInstrument(options);
    Write(TWTerminal::KEY_SERIAL_PORT, "0");
    Write(TWTerminal::KEY_BAUD_RATE, std::to_string(options.line.line.baud).c_str());
    Write(12, std::to_string(headerChoice).c_str());
    StartProgram();
    ASSERT_TRUE(WaitForConnectEnd());
    ASSERT_TRUE(Controller()->IsConnected());
    memory.clear();
    const auto& image = instrument->Replies().Memory();
    for (uint32_t i = 0; i < image.Bytes(); ++i) memory.push_back(static_cast<char>(image.ByteAt(i)));
  }
  // Upload... with the sheet answered by `sheet` (default: Upload at once); true when the thread ended.
  // `after` answers what comes after the sheet.
  bool RunUpload(const std::string& path, std::function<void(HWND)> sheet = {}, std::function<void()> after = {}) {
    driver.AnswerFileDialog(path);
    driver.OnDialog("Upload Data", [&, sheet](HWND d) {
      if (sheet) sheet(d);
      else EXPECT_TRUE(driver.Click(d, PT95::IDC_SHEET_UPLOAD));
    });
    if (after) after();
    if (!driver.ChooseMenu(Frame()->GetSafeHwnd(), "Upload...")) return false;
    TestDriver::PumpPending();
    const bool ended = PumpUntil([&] { return !Controller()->IsUploadRunning(); }, 600);
    Keep(path);
    Keep(TWTerminal::CUploadDataFile::PartialPathOf(path));
    Keep(logPath);
    return ended;
  }
  // In TW_KEEP_OUTPUTS when it is set, named after the test (and its case).
  static void Keep(const std::filesystem::path& path) {
    const char* keep = std::getenv("TW_KEEP_OUTPUTS");
    if (!keep || !*keep || !std::filesystem::exists(path)) return;
    std::filesystem::create_directories(keep);
    std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(test.begin(), test.end(), '/', '_');
    std::filesystem::copy_file(path, std::filesystem::path(keep) / (test + "_" + path.filename().string()), std::filesystem::copy_options::overwrite_existing);
  }
  std::string Path(const std::string& name) { return (tw::testing::SandboxDir() / name).string(); }

  int headerChoice = 0;
  std::string memory;
};

}  // namespace p232test
