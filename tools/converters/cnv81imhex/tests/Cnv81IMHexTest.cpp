// Cnv81IMHex through the headless driver, on format 0 files the tests
// write: both firmware classes, with and without pressure and time, the
// header's messages, the stops and what they leave.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/mfc/TestDriver.h"
#include "platform/testing/Sandbox.h"
#include "tools/converters/cnv81imhex/Cnv81IMHexDlg.h"

namespace {

using tw::mfc::TestDriver;
using D = CCnv81IMHexDlg;
namespace fs = std::filesystem;

// OnDialog is given this text to pick the converter's window; the leading space belongs to it.
constexpr char kCaption[] = " TWL 81-SM format 0 to ascii converter V 1.0";

std::string Header(const std::string& firmware, bool pressure, bool time, bool end = true) {
  std::string text = "* Tarnwell TWL 81 format 0\r\n" + firmware + "\r\n";
  if (pressure) text += "* pressure sensor: strain gauge, range = 1014.7\r\n";
  if (time) text += "* store time with each sample\r\n";
  if (end) text += "*END*\r\n";
  return text + "line 1\r\nline 2\r\nstart sample number = 1\r\n";
}

// Drives the real dialog through TestDriver, with the input and output files in the sandbox
// folder. The helpers return the status texts the window showed, which the tests compare with the
// texts CFormat0File produces.
class Cnv81IMHex : public ::testing::Test {
 protected:
  void SetUp() override {
    // Whatever the driver reports as unexpected fails the running test.
    driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << "unexpected: " << what; };
  }
  static fs::path Path(const std::string& name) { return tw::testing::SandboxDir() / name; }
  // Selects `file` and converts it; the status shown at the end.
  std::string SelectAndConvert(const fs::path& file, std::string* afterSelect = nullptr) {
    return SelectAndConvertInTurn({file}, afterSelect).back();
  }
  // Selects and converts each file in turn in one dialog; the status shown
  // after each conversion.
  std::vector<std::string> SelectAndConvertInTurn(const std::vector<fs::path>& files,
                                                  std::string* afterSelect = nullptr) {
    std::vector<std::string> statuses;
    D dialog;
    // The handler has to be in place before DoModal, because it does the clicking and finally
    // closes the window; `statuses` is complete only after DoModal returns.
    driver.OnDialog(kCaption, [&](HWND d) {
      EXPECT_EQ(TestDriver::Text(d, D::IDC_PATH), "no file selected");
      EXPECT_EQ(TestDriver::Text(d, D::IDC_STATUS), "waiting for file selection");
      for (const fs::path& file : files) {
        // The answer is queued before the click that opens the file dialog.
        driver.AnswerFileDialog(file.string());
        EXPECT_TRUE(driver.Click(d, D::IDC_SELECT_FILE));
        // Overwritten for each file, so after several files it holds the text shown for the last
        // one selected.
        if (afterSelect) *afterSelect = TestDriver::Text(d, D::IDC_STATUS);
        EXPECT_TRUE(driver.Click(d, D::IDC_CONVERT_FILE));
        statuses.push_back(TestDriver::Text(d, D::IDC_STATUS));
      }
      EXPECT_TRUE(driver.Click(d, IDCANCEL));
    });
    dialog.DoModal();
    return statuses;
  }
  std::string Output(const std::string& name) { return tw::testing::ReadFile(Path(name)); }

  TestDriver driver;
};

TEST_F(Cnv81IMHex, FirmwareClassesAndTheStoredFields) {
  // `line` is the data line written after the header and `converted` the text expected for it. In
  // the pressure cases the digits 0080 are low byte first, 0x8000 = 32768; in the first time case
  // 00000080 is 0x80000000 = 2^31 seconds. Lower-case digits appear in one case, so both spellings
  // are covered.
  struct SCase {
    std::string firmware;
    bool pressure, time;
    std::string line, converted;
  } cases[] = {
      // Counts 0: -10 degrees and -0.5 S/m.
      {"* TWL81-SM V 2.0", false, false, "0000000000", " -10.0000, -0.50000"},
      {"* TWL81-IM V 1.2", false, false, "186A0186A0", "   0.0000,  0.50000"},
      // Pressure 32768 counts of a 1000 dbar sensor (above the atmosphere),
      // class 1 and class 2 scales.
      {"* TWL81-SM V 2.0", true, false, "186A0186A00080", "   0.0000,  0.50000,  278.924"},
      {"* TWL81-SM V 2.1", true, false, "186A0186A00080", "   0.0000,  0.50000,  371.100"},
      // Time: 2^31 seconds after 1980 is in 2048, read unsigned.
      {"* TWL81-SM V 2.0", false, true, "186a0186a000000080", "   0.0000,  0.50000, 19 Jan 2048, 03:14:08"},
      {"* TWL81-SM V 2.0", true, true, "186A0186A0008000000000", "   0.0000,  0.50000,  278.924, 01 Jan 1980, 00:00:00"},
  };
  int n = 0;
  for (const SCase& c : cases) {
    // A name of its own for each case, so that no case can pass on the output of the one before.
    const std::string name = "up" + std::to_string(++n);
    // The additional line end makes a blank line, which the conversion skips: the expected output
    // has no trace of it.
    const std::string input = Header(c.firmware, c.pressure, c.time) + c.line + "\r\n\r\n";
    tw::testing::WriteFile(Path(name + ".asc"), input);
    EXPECT_EQ(SelectAndConvert(Path(name + ".asc")), "finished conversion") << c.firmware;
    // The header comes back byte for byte, because it already ends its lines with the "\r\n" that
    // Convert writes.
    EXPECT_EQ(Output(name + "_hta.asc"), Header(c.firmware, c.pressure, c.time) + c.converted + "\r\n") << c.firmware;
  }
}

TEST_F(Cnv81IMHex, TheHeaderMessages) {
  // V 1.0 sets firmware class 0, the one case where Convert replaces the text of CheckHeader by
  // its own. That is why the status after selecting differs from the one after converting.
  tw::testing::WriteFile(Path("old.asc"), Header("* TWL81-IM V 1.0", false, false) + "0000000000\r\n");
  std::string afterSelect;
  EXPECT_EQ(SelectAndConvert(Path("old.asc"), &afterSelect), "not a vaild file");
  EXPECT_EQ(afterSelect, "did not find valid firmware version in header");
  EXPECT_FALSE(fs::exists(Path("old_hta.asc")));

  // No *END*: said, and converted all the same.
  tw::testing::WriteFile(Path("noend.asc"), Header("* TWL81-SM V 2.0", false, false, false) + "0000000000\r\n");
  // The missing *END* is a mere warning when the file is selected. On converting, the copy loop
  // runs to the end of the file, so no start sample number line is left to find and the conversion
  // stops there.
  EXPECT_EQ(SelectAndConvert(Path("noend.asc"), &afterSelect), "did not find start sample number line in file");
  EXPECT_EQ(afterSelect, "did not find *END* in header");

}

TEST_F(Cnv81IMHex, AHeaderWithoutThePressureRangeIsRefusedWhateverWasConvertedBefore) {
  // Pressure stored, its range missing or unreadable: no pressure could be
  // right, so nothing is written, also after a file with a range in the
  // same window.
  const std::string data = "186A0186A00080\r\n";
  // Converted first in the same window, so that a range of 1014.7 has been read when the two files
  // without one follow.
  tw::testing::WriteFile(Path("ranged.asc"), Header("* TWL81-SM V 2.0", true, false) + data);
  const std::string noRange = "* TWL81-SM V 2.0\r\n* pressure sensor: strain gauge\r\n*END*\r\n"
                              "line 1\r\nline 2\r\nstart sample number = 1\r\n";
  tw::testing::WriteFile(Path("norange.asc"), noRange + data);
  // Here " range =" is present but no number follows it, which takes the other way to a range not
  // found.
  tw::testing::WriteFile(Path("badrange.asc"), "* TWL81-SM V 2.0\r\n* pressure sensor, range = psia\r\n*END*\r\n"
                                               "line 1\r\nline 2\r\nstart sample number = 1\r\n" + data);
  std::string afterSelect;
  EXPECT_EQ(SelectAndConvertInTurn({Path("ranged.asc"), Path("norange.asc"), Path("badrange.asc")}, &afterSelect),
            (std::vector<std::string>{"finished conversion", "could not find pressure sensor range in header",
                                      "could not find pressure sensor range in header"}));
  // This is the text for badrange.asc, the last file selected: the refusal is already shown before
  // converting.
  EXPECT_EQ(afterSelect, "could not find pressure sensor range in header");
  EXPECT_TRUE(fs::exists(Path("ranged_hta.asc")));
  EXPECT_FALSE(fs::exists(Path("norange_hta.asc")));
  EXPECT_FALSE(fs::exists(Path("badrange_hta.asc")));
}

TEST_F(Cnv81IMHex, AStoppedConversionLeavesNoOutput) {
  // The first two cases begin with a valid data line, so the stop comes after a sample was
  // converted. In the second, 00000000 has 8 digits where 10 are needed; in the third, G is no
  // hexadecimal digit.
  const std::pair<std::string, std::string> cases[] = {
      {"0000000000\r\n  0.0000, 0.50000\r\n", "found unexpected comma while converting data"},
      {"0000000000\r\n00000000\r\n", "invalid hexadecimal data in line 8"},
      {"00000G0000\r\n", "invalid hexadecimal data in line 7"},
  };
  for (const auto& [data, status] : cases) {
    tw::testing::WriteFile(Path("stop.asc"), Header("* TWL81-SM V 2.0", false, false) + data);
    EXPECT_EQ(SelectAndConvert(Path("stop.asc")), status);
    // All cases share one file name, so an output left by one would also show up in the next.
    EXPECT_FALSE(fs::exists(Path("stop_hta.asc"))) << status;
  }
}

TEST_F(Cnv81IMHex, APathWithoutADotGetsTheSuffixAppended) {
  // The dot in the folder name a.b must not be taken for the start of an extension.
  EXPECT_EQ(CFormat0File::OutputPath("/data/a.b/upload"), "/data/a.b/upload_hta.asc");
  EXPECT_EQ(CFormat0File::OutputPath("/data/upload.asc"), "/data/upload_hta.asc");
  const std::string input = Header("* TWL81-SM V 2.0", false, false) + "0000000000\r\n";
  tw::testing::WriteFile(Path("plain"), input);
  EXPECT_EQ(SelectAndConvert(Path("plain")), "finished conversion");
  // The input has to survive unchanged, which would fail if the output were written under the
  // input's own name.
  EXPECT_EQ(Output("plain"), input);
  EXPECT_TRUE(fs::exists(Path("plain_hta.asc")));
}

}  // namespace
