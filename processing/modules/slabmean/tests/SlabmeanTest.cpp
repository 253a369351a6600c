// The bin average module: its setup files, its run as a batch line runs it
// (created by class identifier), and its pages driven through the headless
// renderer.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/mfc/Archive.h"
#include "platform/mfc/TestDriver.h"
#include "processing/framework/ExStringArray.h"
#include "processing/framework/FilePropPage.h"
#include "processing/modules/slabmean/Slabmean.h"
#include "processing/modules/slabmean/SlabmeanPages.h"
#include "processing/modules/testsupport/ModuleTests.h"

namespace {

namespace fs = std::filesystem;
using D = CSlabmeanDataPage;
using moduletest::Name;
using tw::mfc::TestDriver;
using tw::testing::ReadFile;
using tw::testing::WriteFile;

// Paths are relative to the working directory. Existing folders are no error, and the cast file is
// written anew before each test.
struct SlabmeanFiles : ::testing::Test {
  SlabmeanFiles() {
    fs::create_directories("in");
    fs::create_directories("out");
    moduletest::WriteCast("in/cast.cnv");
  }
};

// Without a change function the file holds the defaults. The helper must return void because it
// uses ASSERT_EQ, which on failure leaves only this function and not the calling test.
void WriteSetup(const std::string& path, const std::function<void(CSlabmeanPsu&)>& change = {}) {
  CSlabmean module(nullptr, nullptr);
  if (change) change(module.Setup());
  ASSERT_EQ(module.WritePsaFileXML(path), 1);
}

// Writes a changed setup, reads it into a second module and writes it again, so that both the
// values and the bytes are compared.
TEST_F(SlabmeanFiles, SetupDefaultsAndItsFileRoundTrip) {
  CSlabmeanPsu defaults;
  EXPECT_EQ(defaults.m_BinType, 0);
  EXPECT_EQ(defaults.m_BinSize, 1.0);
  EXPECT_EQ(defaults.m_ExcludeMarkedBad, 1);
  EXPECT_EQ(defaults.m_CastToProcess.GetValue(), 0);
  EXPECT_EQ(defaults.GetModuleKind(), 3);
  EXPECT_EQ(defaults.GetDefaultFileName(), "Slabmean.psa");

  // The values set here differ from the defaults, such as type 4 against 0 and size 2.5 against
  // 1.0, so a field that was not read back would show.
  WriteSetup("bin.psa", [](CSlabmeanPsu& s) {
    s.m_BinType = 4;
    s.m_BinSize = 2.5;
    s.m_ScansToSkip = 12;
    s.m_CastToProcess.SetValue(1);
    s.m_IncludeSurfaceBin = 1;
    s.m_SurfaceBinMaxVal = 3.0;
  });
  const std::string text = ReadFile("bin.psa");
  // Doubles are written with six decimals. 2.5 is exact in that form, so the plain equality check
  // below holds.
  EXPECT_NE(text.find("<BinSize value=\"2.500000\""), std::string::npos) << text;
  CSlabmean reader(nullptr, nullptr);
  ASSERT_EQ(reader.ReadPsuFile("bin.psa", 0), 1);
  const CSlabmeanPsu& s = reader.Setup();
  EXPECT_EQ(s.m_BinType, 4);
  EXPECT_EQ(s.m_BinSize, 2.5);
  EXPECT_EQ(s.m_ScansToSkip, 12);
  EXPECT_EQ(s.m_CastToProcess.GetValue(), 1);
  EXPECT_EQ(s.m_SurfaceBinMaxVal, 3.0);
  ASSERT_EQ(reader.WritePsaFileXML("again.psa"), 1);
  EXPECT_EQ(ReadFile("again.psa"), text) << "the file round-trips byte for byte";

  // What the page refuses does not come in from the file either.
  std::string bad = text;
  const std::string from = "<BinSize value=\"2.500000\"";
  // Only the size is spoiled. Reading still succeeds as a whole, and the size keeps its default of
  // 1.0 because the rule asks for more than 0.
  bad.replace(bad.find(from), from.size(), "<BinSize value=\"0\"");
  WriteFile("bad.psa", bad);
  // Answers a message box that the refused size may raise, so the test does not wait for a user.
  tw::os::MessageBoxAnswerer quiet([](const std::string&, const std::string&, UINT) { return IDOK; });
  CSlabmean badReader(nullptr, nullptr);
  ASSERT_EQ(badReader.ReadPsuFile("bad.psa", 0), 1);
  EXPECT_EQ(badReader.Setup().m_BinSize, 1.0);
}

TEST_F(SlabmeanFiles, AnOlderBinarySetupIsRead) {
  moduletest::WriteOldSetup("old.psu", "Bin Average", [](CArchive& archive) {
    // Follows the order in which SerializeData reads: version 1, type 3, size 24.0, scan count on,
    // bad scans kept, then the skip count.
    archive << int32_t{1} << int32_t{3} << 24.0 << int32_t{1} << int32_t{0} << int32_t{-5};  // -5 scans refused
    StoreRangeArchive(archive, CRange<int>(2, 0, 2));
    // The surface flag comes first, then minimum, maximum and value, three different numbers so
    // that a swap would be seen.
    archive << int32_t{1} << 0.5 << 1.5 << 1.0;
  });
  tw::os::MessageBoxAnswerer quiet([](const std::string&, const std::string&, UINT) { return 0; });
  CSlabmean reader(nullptr, nullptr);
  ASSERT_EQ(reader.ReadPsuFile("old.psu", 0), 1);
  const CSlabmeanPsu& s = reader.Setup();
  EXPECT_EQ(s.m_BinType, 3);
  EXPECT_EQ(s.m_BinSize, 24.0);
  EXPECT_EQ(s.m_IncludeNumberScans, 1);
  EXPECT_EQ(s.m_ExcludeMarkedBad, 0);
  // One refused number does not spoil the rest: the values before and after it in the archive are
  // still taken.
  EXPECT_EQ(s.m_ScansToSkip, 0) << "kept: the page refuses a negative count";
  EXPECT_EQ(s.m_CastToProcess.GetValue(), 2);
  EXPECT_EQ(s.m_IncludeSurfaceBin, 1);
  EXPECT_EQ(s.m_SurfaceBinMinVal, 0.5);
  EXPECT_EQ(s.m_SurfaceBinMaxVal, 1.5);
  EXPECT_EQ(s.m_SurfaceBinVal, 1.0);
  // This comes from the part that the helper writes around the module's own data, so it shows that
  // the base class's file setup is read too.
  EXPECT_EQ(s.m_InputDir, "/old/in");
}

// The size goes from the setup file through the record to the output header; 2.0 differs from the
// default, so the header line proves that the file was used. The 3 is the module kind under which
// the server registers the object.
TEST_F(SlabmeanFiles, ABatchLineRunsTheModuleByItsClassIdentifier) {
  WriteSetup("bin.psa", [](CSlabmeanPsu& s) { s.m_BinSize = 2.0; });
  TestDriver driver;
  EXPECT_EQ(moduletest::RunAsBatchLine(driver, 3, "bin.psa"), 1);
  EXPECT_EQ(moduletest::HeaderLine("out/cast.cnv", "# slabmean_binsize"), "# slabmean_binsize = 2");
}

TEST_F(SlabmeanFiles, TheBinTypesFollowTheInputAndTheSurfaceBinTheType) {
  // Holds variable 17, which CheckInputFile looks for as depth, and no pressure, so types 0 and 1
  // must be missing from the list.
  moduletest::WriteCast("in/depth.cnv", {Name(17, 31), Name(81, 6), Name(20)});
  WriteSetup("bin.psa");  // pressure bins, which this file cannot give
  TestDriver driver;
  // Turns a dialog that the test did not foresee into a failure that names it.
  driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << what; };
  CSlabmean module(nullptr, nullptr);
  ASSERT_EQ(module.GetInterface()->SetProgramSetupFile("bin.psa", 1), 1);
  ASSERT_EQ(module.GetInterface()->SetInputFiles("in/depth.cnv"), 1);
  // Only registered here; the body runs inside the Run call at the end, while the sheet is open.
  // It therefore captures locals that live until that call returns.
  driver.OnDialog("Bin Average", [&](HWND sheet) {
    ASSERT_TRUE(driver.SelectTab(sheet, 1));
    HWND page = moduletest::ActivePage(sheet);
    auto* list = static_cast<CComboBox*>(CWnd::FromHandle(TestDriver::Control(page, D::IDC_BIN_TYPE)));
    ASSERT_NE(list, nullptr);
    std::vector<std::string> offered;
    for (int i = 0; i < list->GetCount(); ++i) {
      CString text;
      list->GetLBText(i, text);
      offered.emplace_back(text);
    }
    // Types 2, 6, 3, 4, 5 in that order: the list order with the pressure types left out.
    EXPECT_EQ(offered, (std::vector<std::string>{"Depth", "Depth, no interpolation", "Scan number",
                                                 "Time, seconds", "Time, hours"}));
    // The saved type 0 is not on offer, so the first entry is shown instead.
    EXPECT_EQ(TestDriver::Text(page, D::IDC_BIN_TYPE), "Depth");
    EXPECT_TRUE(driver.Click(page, D::IDC_INCLUDE_SURFACE));
    EXPECT_TRUE(IsWindowEnabled(TestDriver::Control(page, D::IDC_SURFACE_MIN)));
    // Moving from a depth to a time type must clear the checked box, disable it and disable its
    // edits, all through the selection change notification.
    EXPECT_TRUE(driver.SelectCombo(page, D::IDC_BIN_TYPE, "Time, seconds"));
    EXPECT_FALSE(IsWindowEnabled(TestDriver::Control(page, D::IDC_INCLUDE_SURFACE)));
    EXPECT_EQ(CWnd::FromHandle(page)->IsDlgButtonChecked(D::IDC_INCLUDE_SURFACE), static_cast<UINT>(BST_UNCHECKED));
    EXPECT_FALSE(IsWindowEnabled(TestDriver::Control(page, D::IDC_SURFACE_MIN)));

    EXPECT_TRUE(driver.SetText(page, D::IDC_BIN_SIZE, "0"));
    driver.AnswerBox("", "Bin size must be greater than 0.", IDOK);
    driver.onUnexpected = nullptr;  // the refused tab change is the point
    // Leaving the tab makes the page read its controls. A size of 0 is refused with the box
    // answered above, and the sheet stays on Data Setup.
    EXPECT_FALSE(driver.SelectTab(sheet, 0));
    EXPECT_TRUE(driver.SetText(page, D::IDC_BIN_SIZE, "0.5"));
    EXPECT_TRUE(driver.SelectTab(sheet, 0));
    // Type 4 is the table index, though the entry stands at position 3 in this list. The setup
    // already holds it before the sheet is cancelled.
    EXPECT_EQ(module.Setup().m_BinType, 4);
    EXPECT_EQ(module.Setup().m_BinSize, 0.5);
    EXPECT_TRUE(driver.Click(sheet, IDCANCEL));
  });
  module.GetInterface()->Run(0, 0, 0);
}

TEST_F(SlabmeanFiles, AnAveragedFileIsRefused) {
  cnvtest::SCnvFile averaged;
  averaged.names = {Name(67, 3), Name(20)};
  // The unit alone causes the refusal, before the variables are read.
  averaged.intervalUnit = "decibars";
  averaged.interval = 1.0;
  averaged.scans = {{1.0, 0.0}, {2.0, 0.0}};
  WriteFile("in/averaged.cnv", averaged.Bytes());
  TestDriver driver;
  CSlabmean module(nullptr, nullptr);
  // The check needs no open sheet, so the page is used directly.
  CSlabmeanFilePropPage page(&module);
  driver.AnswerBox("Cannot Select Input File", "averaged.cnv does not have an interval type of 'seconds'.", IDOK);
  EXPECT_EQ(page.CheckInputFile("in/averaged.cnv"), 0);
  // The same page then accepts a time-based file, so a refusal does not linger. Both flags start
  // at 1, and the depth flag's 0 shows that this check set it.
  EXPECT_EQ(page.CheckInputFile("in/cast.cnv"), 1);
  EXPECT_EQ(page.m_PressureAvailable, 1);
  EXPECT_EQ(page.m_DepthAvailable, 0);
}

TEST_F(SlabmeanFiles, AHeaderItsReaderCannotFollowRefusesTheFile) {
  const std::string name = "# name 0 = " + Name(67, 3) + "\r\n";
  const std::string interval = "# interval = seconds: 0.0416667\r\n";
  // Each header fails in its own way. The first puts units after the name line, the second has a
  // line without "#", the third a line of over 600 characters, and the last ends without *END*.
  const std::pair<std::string, std::string> cases[] = {
      {"# nquan = 1\r\n" + name + "# units = metric\r\n" + interval + "*END*\r\n",
       "Header entry 'units' not found in bad.cnv."},
      {"# nquan = 1\r\n# units = metric\r\n" + interval + "stray line\r\n" + name + "*END*\r\n",
       "Required header *END* line not found in bad.cnv."},
      {"# nquan = 1\r\n# units = metric\r\n" + interval + "# " + std::string(600, 'x') + "\r\n*END*\r\n",
       "Header line length exceeds buffer length in bad.cnv."},
      {"# nquan = 1\r\n# units = metric\r\n" + interval + name, "Unexpected end of file in bad.cnv."},
  };
  TestDriver driver;
  CSlabmean module(nullptr, nullptr);
  CSlabmeanFilePropPage page(&module);
  for (const auto& [header, message] : cases) {
    WriteFile("in/bad.cnv", header);
    // The answer must be registered before the check, which raises the box while it runs.
    driver.AnswerBox("Input File Error", message, IDOK);
    EXPECT_EQ(page.CheckInputFile("in/bad.cnv"), 0) << message;
    // Stops here if no box was shown, since back() on an empty list is undefined.
    ASSERT_FALSE(driver.Boxes().empty());
    EXPECT_EQ(driver.Boxes().back().text, message);
  }
}

}  // namespace
