// The data conversion setup in its .psa file and in the older binary file.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/calc/StaticData.h"
#include "platform/mfc/Archive.h"
#include "platform/os/MessageBox.h"
#include "platform/testing/Sandbox.h"
#include "processing/framework/tests/SetupBytes.h"
#include "processing/modules/unitize/Unitize.h"
#include "processing/modules/unitize/tests/UnitizeFixture.h"

namespace {

using tw::testing::ReadFile;
using tw::testing::WriteFile;

TEST(UnitizeSetup, DefaultsAreTheTableOfTheSetupFile) {
  CUnitizePsu setup;
  EXPECT_EQ(setup.m_ProcessScansToEnd, 1);
  EXPECT_EQ(setup.m_ScansToSkip, 0);
  EXPECT_EQ(setup.m_ScansToProcess, 1);
  EXPECT_EQ(setup.m_MergeHeaderFile, 0);
  // The arguments are the initial value, the low bound and the high bound. The scan range source
  // below therefore starts at 3 within 0 to 3.
  EXPECT_EQ(setup.m_OutputFormat, CRange<int>(0, 0, 1));
  EXPECT_EQ(setup.m_CreateFile, CRange<int>(0, 0, 2));
  EXPECT_EQ(setup.m_ScanRangeSource, CRange<int>(3, 0, 3));
  EXPECT_EQ(setup.m_ScanRangeOffset, 0.0);
  EXPECT_EQ(setup.m_ScanRangeDuration, 2.0);
  EXPECT_EQ(setup.m_StartTimeOption, 0);
  EXPECT_EQ(setup.GetDefaultFileName(), "Unitize.psa");
  EXPECT_EQ(setup.GetModuleKind(), 6);
}

// Gives the round-trip tests values that differ from the defaults checked above, so a setting that
// is dropped on the way shows up as a mismatch. Values passed to SetValue have to lie within the
// range of the setting, because the setter refuses others.
void Fill(CUnitizePsu& s) {
  s.m_InstrumentPath = "/cfg/deck.xmlcon";
  s.m_ProcessScansToEnd = 0;
  s.m_ScansToSkip = 12;
  s.m_ScansToProcess = 3000;
  s.m_MergeHeaderFile = 1;
  s.m_OutputFormat.SetValue(1);
  s.m_FromCast.SetValue(1);
  s.m_CreateFile.SetValue(2);
  s.m_ScanRangeSource.SetValue(1);
  s.m_ScanRangeOffset = -1.5;
  s.m_ScanRangeDuration = 4.25;
  s.m_StartTimeOption = 2;
  s.m_PromptForNoteAndOrStartTime = 1;
  unitizetest::AddStandardVariables(s.m_CalcArray);
  s.m_CalcStaticData.m_dLatitude = 54.25;
  s.m_CalcStaticData.m_dOxygenWindowSize = 3.5;
}

TEST(UnitizeSetup, PsaRoundTripsEveryFieldAndTheCalculationSettings) {
  CUnitize writer(nullptr, nullptr);
  Fill(writer.Setup());
  // The calculation settings also live in the library, as one set shared by the modules in the
  // process. This puts latitude 54.25 there before the file is written.
  writer.Setup().m_CalcStaticData.SetCalcLibraryStaticData();
  ASSERT_EQ(writer.WritePsaFileXML("u.psa"), 1);
  const std::string text = ReadFile("u.psa");
  EXPECT_NE(text.find("<ScanRangeSource value=\"1\" high=\"3\" low=\"0\" initialValue=\"3\""), std::string::npos)
      << text;
  EXPECT_NE(text.find("<MiscellaneousDataForCalculations"), std::string::npos);
  // Another module reads it back with the library's settings reset in between.
  CalcCTD::SCalcStaticData defaults;
  // Without this reset the latitude check below would pass on the value the writer left in the
  // library, even if reading the file restored nothing.
  defaults.SetDefault();
  defaults.SetCalcLibraryStaticData();
  CUnitize reader(nullptr, nullptr);
  ASSERT_EQ(reader.ReadPsuFile("u.psa", 0), 1);
  EXPECT_TRUE(reader.Setup().DataEquals(writer.Setup()));
  EXPECT_TRUE(reader.Setup().FileSetupEquals(writer.Setup()));
  EXPECT_EQ(CalcCTD::LibraryStaticData().m_dLatitude, 54.25);
  // And writes the same bytes.
  ASSERT_EQ(reader.WritePsaFileXML("v.psa"), 1);
  // Comparing the text also catches a difference in the file that the two equality methods do not
  // look at.
  EXPECT_EQ(ReadFile("v.psa"), text);
}

// A .psa with one element replaced.
std::string Edited(const std::string& text, const std::string& element, const std::string& replacement) {
  // The trailing space keeps a name from matching a longer one that starts with it. The element
  // must be present and close with "/>", since the cut runs from its "<" to just past that mark.
  // An empty replacement removes the element.
  const std::size_t at = text.find("<" + element + " ");
  const std::size_t end = text.find("/>", at) + 2;
  return text.substr(0, at) + replacement + text.substr(end);
}

TEST(UnitizeSetup, OutOfRangeValuesOfTheFileAreNotTaken) {
  CUnitize writer(nullptr, nullptr);
  ASSERT_EQ(writer.WritePsaFileXML("u.psa"), 1);
  const std::string text = ReadFile("u.psa");
  // One edit of the file and the three values expected after reading it; settings the edit leaves
  // alone keep their defaults 0, 3 and 0.
  struct Case {
    const char* element;
    const char* replacement;
    int startTime, source, create;
  };
  // The two kinds of setting treat bad values differently. A start time option is clamped, so 7
  // becomes 3 and -2 becomes 0, while a range refuses the value and stays at its default, so
  // source 5 leaves 3.
  const Case cases[] = {
      {"StartTimeOption", "<StartTimeOption value=\"7\"/>", 3, 3, 0},
      {"StartTimeOption", "<StartTimeOption value=\"-2\"/>", 0, 3, 0},
      {"StartTimeOption", "", 0, 3, 0},
      {"ScanRangeSource", "<ScanRangeSource value=\"5\" high=\"3\" low=\"0\" initialValue=\"3\"/>", 0, 3, 0},
      {"ScanRangeSource", "<ScanRangeSource value=\"1\" high=\"3\" low=\"0\" initialValue=\"2\"/>", 0, 1, 0},
      // Bounds beyond the setting's own would let a file choose a kind of output that does not exist.
      {"CreateFile", "<CreateFile value=\"7\" high=\"9\" low=\"0\" initialValue=\"0\"/>", 0, 3, 0},
      {"CreateFile", "<CreateFile value=\"1\" high=\"2\" low=\"0\" initialValue=\"0\"/>", 0, 3, 1},
      // An initial value outside the bounds would be kept when the setter refuses the value.
      {"CreateFile", "<CreateFile value=\"9\" high=\"2\" low=\"0\" initialValue=\"9\"/>", 0, 3, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.replacement);
    WriteFile("e.psa", Edited(text, c.element, c.replacement));
    CUnitize reader(nullptr, nullptr);
    // No case expects 1, so a reader that left the old value in place when the element is missing
    // would fail.
    reader.Setup().m_StartTimeOption = 1;
    ASSERT_EQ(reader.ReadPsuFile("e.psa", 0), 1);
    EXPECT_EQ(reader.Setup().m_StartTimeOption, c.startTime);
    EXPECT_EQ(reader.Setup().m_ScanRangeSource.GetValue(), c.source);
    EXPECT_EQ(reader.Setup().m_CreateFile.GetValue(), c.create);
    // The bound is checked as well as the value, because a file with high 9 must not widen the
    // range for later calls.
    EXPECT_LE(reader.Setup().m_CreateFile.GetHigh(), 2);
  }
}

using stepdecktest::Bytes;

TEST(UnitizeSetup, OldBinarySetupIsReadAndConvertedToAPsa) {
  CUnitizePsu original;
  Fill(original);
  {
    // The inner block ends before part.bin is read back. The archive is destroyed first and
    // flushes its buffer, then the file closes.
    CFile file;
    ASSERT_TRUE(file.Open("part.bin", CFile::modeCreate | CFile::modeWrite | CFile::typeBinary));
    CArchive archive(&file, CArchive::store);
    original.StoreData(archive);
  }
  Bytes head;
  // The older file is a common head followed by the module's own data. StoreData writes only the
  // second part, so the head is built here field by field, in the order the reader takes it.
  head.i32(1).str("Data Conversion").str("/cfg/deck.xmlcon").i32(0);
  head.str("/old/in").u16(1).str("Cast1.hex").str("/old/out").str("").str("").i32(0);
  const std::string module = ReadFile("part.bin");
  WriteFile("old.psu", head.b + module);
  // Answers message boxes with 0 until the test ends, so neither read below can wait for a user.
  tw::os::MessageBoxAnswerer quiet([](const std::string&, const std::string&, UINT) { return 0; });
  CUnitize reader(nullptr, nullptr);
  ASSERT_EQ(reader.ReadPsuFile("old.psu", 0), 1);
  CUnitizePsu& s = reader.Setup();
  EXPECT_EQ(s.m_ScansToSkip, 12);
  EXPECT_EQ(s.m_ScansToProcess, 3000);
  EXPECT_EQ(s.m_ScanRangeSource.GetValue(), 1);
  EXPECT_EQ(s.m_ScanRangeDuration, 4.25);
  EXPECT_TRUE(s.m_CalcArray.IsEqual(original.m_CalcArray));
  EXPECT_EQ(s.m_StartTimeOption, 0) << "the start time is not part of the older format";
  EXPECT_EQ(reader.m_strSetupFilePath, "old.psa");
  EXPECT_TRUE(std::filesystem::exists("old.psa"));

  // A file cut short leaves the setup as it was.
  WriteFile("short.psu", head.b + module.substr(0, module.size() / 2));
  CUnitize cut(nullptr, nullptr);
  // 77 is neither the default 0 nor the 12 in the file, so both a reset and a partly loaded setup
  // would be noticed.
  cut.Setup().m_ScansToSkip = 77;
  EXPECT_EQ(cut.ReadPsuFile("short.psu", 0), 0);
  EXPECT_EQ(cut.Setup().m_ScansToSkip, 77);
}

}  // namespace
