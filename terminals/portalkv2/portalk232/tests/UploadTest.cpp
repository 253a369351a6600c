// Whole uploads through Portalk232 in the test's process: the menu's
// Upload..., the save dialog, the options sheet and the header prompt
// answered by the headless driver, a simulated instrument of each family on
// a pseudo-terminal; the data file read back against the instrument's memory.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/instruments/InstrumentFaults.h"
#include "terminal/conversion/Convert.h"
#include "terminal/conversion/UploadDataFile.h"
#include "platform/testing/GoldenFile.h"
#include "platform/testing/RunTestHelper.h"
#include "processing/launchers/driver/tests/module/RecordingModule.h"
#include "terminals/portalkv2/portalk232/UploadOptions.h"
#include "terminals/portalkv2/portalk232/UploadThread.h"
#include "tools/converters/convert95/Convert95data.h"
#include "terminals/portalkv2/portalk232/tests/UploadHarness.h"

namespace p232test {
namespace {

namespace fs = std::filesystem;

// ---- one upload a family

const fs::path kGolden = fs::path(TW_TEST_SOURCE_DIR) / "golden";

struct SFamily {
  const char* name;
  const char* deviceType;
  uint32_t samples;
  bool binary;
  bool oxygen;
  std::vector<std::string> outputs;  // what the conversion makes beside the data file
};

void PrintTo(const SFamily& f, std::ostream* os) { *os << f.name; }

const SFamily kFamilies[] = {
    {"twl69plus_hex", "TWL69plus", 200, false, false, {".hex"}},
    {"twl69plus_binary", "TWL69plus", 200, true, false, {".hex"}},
    {"twl81", "TWL81SM-RS232", 40, false, false, {".hex", ".xmlcon"}},
    {"twl83plus", "TWL83plus", 40, false, false, {".asc"}},
    {"payload_ctd", "TWL Glider Payload CTD", 40, false, true, {".cnv", ".xmlcon"}},
    {"twl95", "TWL95", 8, false, false, {}},
};

class FamilyUpload : public Upload, public ::testing::WithParamInterface<SFamily> {
 protected:
  // UploadFromSimulator's file of the same memory, converted as the thread converts.
  std::string Reference(const SFamily& f, const std::string& path) {
    std::vector<std::string> arguments = {"--type", f.deviceType, "--samples", std::to_string(f.samples), "--out", path};
    if (f.oxygen) arguments.push_back("--oxygen");
    if (f.binary) arguments.push_back("--binary");
    EXPECT_EQ(tw::testing::RunTestHelper("UploadFromSimulator", arguments), 0);
    TWTerminal::CUploadParameters parameters = Controller()->GetUploadParameters();
    parameters.SetOutputPath(path.c_str());
    EXPECT_NE(PT95::ConvertUploadedFile(path, f.deviceType, parameters, Controller()), 0) << Log();
    return path;
  }
  static std::string Stem(const std::string& path) { return path.substr(0, path.size() - 4); }
  // What a conversion made of the memory: the lines after a header's end, or
  // every line but the header's ("*", "#"). The header itself names the
  // files, the time of the upload and the instrument's headers, which the
  // library's upload does not fetch.
  static std::string Converted(const std::string& text) {
    if (const std::size_t end = text.find("*END*\r\n"); end != std::string::npos) return text.substr(end);
    std::string lines;
    std::size_t at = 0;
    while (at < text.size()) {
      std::size_t next = text.find('\n', at);
      next = next == std::string::npos ? text.size() : next + 1;
      if (text[at] != '*' && text[at] != '#') lines += text.substr(at, next - at);
      at = next;
    }
    return lines;
  }
  // The TWL 95's converter: its pressure and reference files.
  static std::string Convert95(const std::string& path) {
    PT95::CBeginDataConversionParams params;
    std::snprintf(params.m_szInputPath, sizeof params.m_szInputPath, "%s", path.c_str());
    std::snprintf(params.m_szPressurePath, sizeof params.m_szPressurePath, "%s", (Stem(path) + "_press.txt").c_str());
    std::snprintf(params.m_szReferencePath, sizeof params.m_szReferencePath, "%s", (Stem(path) + "_ref.txt").c_str());
    std::atomic<int> cancel{0};
    PT95::CConvert95data converter(&cancel);
    EXPECT_EQ(converter.OpenFiles(params), PT95::START_OK);
    EXPECT_EQ(converter.Convert(), PT95::END_SUCCESS);
    return tw::testing::ReadFile(Stem(path) + "_press.txt") + tw::testing::ReadFile(Stem(path) + "_ref.txt");
  }
};

TEST_P(FamilyUpload, TheFileHoldsTheMemoryItsFrameIsTheGoldenOneAndItConvertsAsTheLibrarysUpload) {
  const SFamily& f = GetParam();
  auto options = Options();
  options.identity.deviceType = f.deviceType;
  options.samples = f.samples;
  options.payloadOxygen = f.oxygen;
  // The connect loads the type's command set from the program folder; a type without one is told.
  if (!fs::exists(fs::path(TW_BIN_DIR) / (std::string(f.deviceType) + "_CommandSet.XML")))
    driver.AnswerBox("Portalk232", "Missing command file:*", IDOK);
  StartConnected(options);
  fs::create_directories(tw::testing::SandboxDir() / "up");
  const std::string path = Path("up/cast.xml");
  const bool twl81 = std::string(f.deviceType) == "TWL81SM-RS232";
  if (twl81) {
    // The offer of data conversion, to LaunchUnitize and on to a stand-in of the module.
    recordingmodule::InstallRecordingModule("RecordingUnitize.so", 6);
  }
  ASSERT_TRUE(RunUpload(
      path,
      [&](HWND d) {
        EXPECT_TRUE(
            driver.Click(d, f.binary ? PT95::CUploadPropertyPage::IDC_BINARY : PT95::CUploadPropertyPage::IDC_TEXT));
        EXPECT_TRUE(driver.Click(d, PT95::IDC_SHEET_UPLOAD));
      },
      [&] {
        if (twl81)
          driver.OnDialog("Convert raw data to engineering units", [&](HWND d) { EXPECT_TRUE(driver.Click(d, IDYES)); });
      }));
  EXPECT_EQ(Status(), "Upload completed.") << Log();
  ASSERT_TRUE(fs::exists(path)) << Log();
  EXPECT_FALSE(fs::exists(TWTerminal::CUploadDataFile::PartialPathOf(path)));
  const std::string text = tw::testing::ReadFile(path);
  tw::testing::ExpectSameAsGoldenFile(FrameOf(text), kGolden / (std::string(f.name) + ".frame.txt"));
  EXPECT_EQ(MemoryOf(path), memory);
  EXPECT_EQ(Controller()->GetLink()->GetBaud(), 9600) << "back at the starting rate";
  if (std::string(f.deviceType) == "TWL95") {
    // Stopped, and switched to the upload rate for the blocks and back after them.
    const std::vector<std::string> commands = instrument->Instrument()->Commands();
    const auto count = [&](const std::string& c) { return std::count(commands.begin(), commands.end(), c); };
    EXPECT_GE(count("Stop"), 1);
    EXPECT_EQ(count("SetBaudRate=115200"), 2);
    EXPECT_EQ(count("SetBaudRate=9600"), 2);
    const std::vector<long> rates = RatesApplied();
    ASSERT_GE(rates.size(), 2u);
    EXPECT_EQ(rates[rates.size() - 2], 115200);
    EXPECT_EQ(rates.back(), 9600);
  }

  fs::create_directories(tw::testing::SandboxDir() / "ref");
  const std::string reference = Reference(f, Path("ref/cast.xml"));
  for (const std::string& extension : f.outputs) {
    SCOPED_TRACE(extension);
    ASSERT_TRUE(fs::exists(Stem(path) + extension)) << Log();
    Keep(Stem(path) + extension);
    EXPECT_EQ(Converted(tw::testing::ReadFile(Stem(path) + extension)),
              Converted(tw::testing::ReadFile(Stem(reference) + extension)));
  }
  if (std::string(f.deviceType) == "TWL95") {
    ASSERT_GT(PT95::CConvert95data::InitializeTagMap(), 0);
    EXPECT_EQ(Convert95(path), Convert95(reference));
    PT95::CConvert95data::DestroyTagMap();
  }
  if (twl81) {
    EXPECT_EQ(driver.Dialogs().back(), "Convert raw data to engineering units");
    EXPECT_EQ(Controller()->WaitForLaunchUnitize(), 0) << Log();
    const std::string calls = tw::testing::ReadFile(tw::testing::SandboxDir() / "calls.txt");
    for (const std::string& file : {Stem(path) + ".xmlcon", Stem(path) + ".hex", std::string("cast.cnv")})
      EXPECT_NE(calls.find(file), std::string::npos) << file << "\n" << calls;
  } else {
    EXPECT_FALSE(Controller()->IsLaunchUnitizeRunning());
  }
}

INSTANTIATE_TEST_SUITE_P(Families, FamilyUpload, ::testing::ValuesIn(kFamilies),
                         [](const ::testing::TestParamInfo<SFamily>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace p232test
