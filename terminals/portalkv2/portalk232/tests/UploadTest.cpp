// Whole uploads through Portalk232 in the test's process: the menu's
// Upload..., the save dialog, the options sheet and the header prompt
// answered by the headless driver, a simulated instrument of each family on
// a pseudo-terminal; the data file read back against the instrument's memory.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/instruments/InstrumentFaults.h"
#include "terminal/conversion/Convert.h"
#include "terminal/conversion/UploadDataFile.h"
#include "terminals/portalkv2/portalk232/UploadOptions.h"
#include "terminals/portalkv2/portalk232/UploadThread.h"
#include "terminal/link/tests/KeepOutputs.h"
#include "terminals/portalkv2/portalk232/tests/Portalk232Harness.h"

namespace p232test {
namespace {

namespace fs = std::filesystem;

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

std::string MemoryOf(const std::string& path) {
  CMemoryReader reader;
  reader.SetInputPath(path.c_str());
  return reader.ParseAndConvert() ? reader.bytes : "<refused>";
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
  bool RunUpload(const std::string& path, std::function<void(HWND)> sheet = {}) {
    driver.AnswerFileDialog(path);
    driver.OnDialog("Upload Data", [&, sheet](HWND d) {
      if (sheet) sheet(d);
      else EXPECT_TRUE(driver.Click(d, PT95::IDC_SHEET_UPLOAD));
    });
    if (!driver.ChooseMenu(Frame()->GetSafeHwnd(), "Upload...")) return false;
    TestDriver::PumpPending();
    const bool ended = PumpUntil([&] { return !Controller()->IsUploadRunning(); }, 600);
    terminal_test::KeepOutput(path);
    terminal_test::KeepOutput(TWTerminal::CUploadDataFile::PartialPathOf(path));
    terminal_test::KeepOutput(logPath);
    return ended;
  }
  std::string Path(const std::string& name) { return (tw::testing::SandboxDir() / name).string(); }

  int headerChoice = 0;
  std::string memory;
};

TEST_F(Upload, ATwl69plusInHexadecimalHoldsTheMemoryByteForByte) {
  auto options = Options();
  options.samples = 200;
  StartConnected(options);
  const std::string path = Path("twl69.xml");
  ASSERT_TRUE(RunUpload(path, [&](HWND d) {
    EXPECT_TRUE(driver.Click(d, PT95::CUploadPropertyPage::IDC_TEXT));
    EXPECT_TRUE(driver.Click(d, PT95::IDC_SHEET_UPLOAD));
  }));
  EXPECT_EQ(Status(), "Upload completed.") << Log();
  ASSERT_TRUE(fs::exists(path)) << Log();
  EXPECT_EQ(MemoryOf(path), memory);
}

}  // namespace
}  // namespace p232test
