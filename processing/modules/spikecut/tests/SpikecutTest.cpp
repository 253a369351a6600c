// The wild edit module: its setup files, its run as a batch line runs it
// (created by class identifier, driven through its interface), and its
// pages driven through the headless renderer.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/mfc/Archive.h"
#include "platform/mfc/TestDriver.h"
#include "platform/os/MessageBox.h"
#include "processing/algorithms/frame/CnvPass.h"
#include "processing/framework/FilePropPage.h"
#include "processing/framework/StepdeckPropSheet.h"
#include "processing/framework/XMLErrorHandler.h"
#include "processing/modules/spikecut/Spikecut.h"
#include "processing/modules/spikecut/SpikecutPages.h"
#include "processing/modules/testsupport/ModuleTests.h"

namespace {

namespace fs = std::filesystem;
using D = CSpikecutDataPage;
using moduletest::Name;
using tw::mfc::TestDriver;
using tw::testing::ReadFile;
using tw::testing::WriteFile;

// A setup over the cast's editable variables, the primary temperature selected.
void WriteSetup(const std::string& path, const std::function<void(CSpikecutPsu&)>& change = {}) {
  CSpikecut module(nullptr, nullptr);
  CSpikecutPsu& s = module.Setup();
  CCalcArray list;
  std::string error;
  // A fatal assertion leaves only this helper, so after a failure here the calling test carries on
  // without the setup file.
  ASSERT_EQ(ReadCnvVariables("in/cast.cnv", list, kUnfilterableVariables, error), 1) << error;
  s.m_CalcArray = list;
  // The flags run parallel to the list, one per variable, so they are sized from it before one is
  // set.
  s.m_SelectArray.assign(static_cast<std::size_t>(list.GetSize()), 0);
  s.m_SelectArray[1] = 1;
  // The callback runs last, so it can override the defaults, the list and the selection alike.
  if (change) change(s);
  ASSERT_EQ(module.WritePsaFileXML(path), 1);
}

// Prepares the relative directories and the one input cast that the tests share; its editable
// variables number six, which the expected list sizes and flag vectors rely on. Existing
// directories are accepted and not emptied.
struct SpikecutFiles : ::testing::Test {
  SpikecutFiles() {
    fs::create_directories("in");
    fs::create_directories("out");
    moduletest::WriteCast("in/cast.cnv");
  }
};

TEST_F(SpikecutFiles, SetupDefaultsAndItsFileRoundTrip) {
  CSpikecutPsu defaults;
  EXPECT_EQ(defaults.m_StdDevPassOne, 2.0);
  EXPECT_EQ(defaults.m_StdDevPassTwo, 20.0);
  EXPECT_EQ(defaults.m_ScansPerBlock, 100);
  EXPECT_EQ(defaults.m_MinDelta, 0.0);
  EXPECT_EQ(defaults.m_ExcludeMarkedBad, 1);
  EXPECT_EQ(defaults.GetModuleKind(), 18);
  EXPECT_EQ(defaults.GetDefaultFileName(), "Spikecut.psa");

  // An empty variable list writes no selection.
  CSpikecut empty(nullptr, nullptr);
  // The list is empty by default, so a module with nothing changed is enough for this case.
  ASSERT_EQ(empty.WritePsaFileXML("empty.psa"), 1);
  EXPECT_EQ(ReadFile("empty.psa").find("SelectArray"), std::string::npos);

  // Each value set here differs from its default (2.0, 100, 0.0 and 1), so a reader that skipped
  // one of them would be caught by the checks below.
  WriteSetup("edit.psa", [](CSpikecutPsu& s) {
    s.m_StdDevPassOne = 3.5;
    s.m_ScansPerBlock = 48;
    s.m_MinDelta = 0.25;
    s.m_ExcludeMarkedBad = 0;
  });
  const std::string text = ReadFile("edit.psa");
  // Doubles are written with six decimals. The values 3.5 and 0.25 survive that text exactly,
  // which lets the checks after reading compare without a tolerance.
  EXPECT_NE(text.find("<StdDevPassOne value=\"3.500000\""), std::string::npos) << text;
  EXPECT_NE(text.find("<SelectArray"), std::string::npos);
  CSpikecut reader(nullptr, nullptr);
  ASSERT_EQ(reader.ReadPsuFile("edit.psa", 0), 1);
  CSpikecutPsu& s = reader.Setup();
  EXPECT_EQ(s.m_StdDevPassOne, 3.5);
  EXPECT_EQ(s.m_ScansPerBlock, 48);
  EXPECT_EQ(s.m_MinDelta, 0.25);
  EXPECT_EQ(s.m_ExcludeMarkedBad, 0);
  EXPECT_EQ(s.m_CalcArray.GetSize(), 6);
  EXPECT_EQ(s.m_SelectArray, (std::vector<int>{0, 1, 0, 0, 0, 0}));
  // Writing what was just read and comparing the whole text also covers the settings that have no
  // check of their own here, such as the second pass.
  ASSERT_EQ(reader.WritePsaFileXML("again.psa"), 1);
  EXPECT_EQ(ReadFile("again.psa"), text) << "the file round-trips byte for byte";
}

TEST_F(SpikecutFiles, ASetupFileCannotBringInWhatThePageRefuses) {
  WriteSetup("edit.psa");
  std::string text = ReadFile("edit.psa");
  // The search must succeed: if the writer's format changed, the test fails here instead of
  // reading an unaltered file and proving nothing.
  const auto replace = [&](const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
  };
  // Both new values break a rule. The originals equal the defaults, so the reader is expected to
  // end with 100 scans and 20.0 deviations, not 0 and -1.
  replace("<ScansPerBlock value=\"100\"", "<ScansPerBlock value=\"0\"");
  replace("<StdDevPassTwo value=\"20.000000\"", "<StdDevPassTwo value=\"-1\"");
  WriteFile("bad.psa", text);
  std::vector<std::pair<std::string, std::string>> boxes;
  // The recorder must exist before the file is read, as the box comes up during the read.
  tw::os::MessageBoxAnswerer record([&](const std::string& caption, const std::string& text, UINT) {
    boxes.emplace_back(caption, text);
    return IDOK;
  });
  CSpikecut reader(nullptr, nullptr);
  // Refused values do not make the read fail: it still returns 1, and the box is what tells the
  // user.
  ASSERT_EQ(reader.ReadPsuFile("bad.psa", 1), 1);
  EXPECT_EQ(reader.Setup().m_ScansPerBlock, 100);
  EXPECT_EQ(reader.Setup().m_StdDevPassTwo, 20.0);
  // Two refused values share one box. It names them in the order ReadDataXML reads them, pass two
  // before the block size, not in the order they were altered above.
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].first, "Program Setup File Serialization Error");
  EXPECT_NE(boxes[0].second.find("StdDevPassTwo, ScansPerBlock"), std::string::npos) << boxes[0].second;
}

TEST_F(SpikecutFiles, AnOlderBinarySetupIsRead) {
  CCalcArray list;
  std::string error;
  ASSERT_EQ(ReadCnvVariables("in/cast.cnv", list, kUnfilterableVariables, error), 1);
  moduletest::WriteOldSetup("old.psu", "Wild Edit", [&](CArchive& archive) {
    // The fields follow the order in which SerializeData extracts them: version, pass one, pass
    // two, scans, distance, bad scan flag. The integers need their fixed 32-bit width to match the
    // reader.
    archive << int32_t{1} << 1.5 << 12.0 << int32_t{0} << 0.5 << int32_t{0};  // a block of 0 scans is refused
    list.Serialize(archive);
    // One 32-bit flag per variable, with only index 2 set, gives {0, 0, 1, 0, 0, 0}. The reader
    // takes the number of flags from the list, so the list has to come first.
    for (int i = 0; i < list.GetSize(); ++i) archive << int32_t{i == 2 ? 1 : 0};
  });
  // Answers any box raised during the read, so that the test does not wait for a user.
  tw::os::MessageBoxAnswerer quiet([](const std::string&, const std::string&, UINT) { return 0; });
  CSpikecut reader(nullptr, nullptr);
  ASSERT_EQ(reader.ReadPsuFile("old.psu", 0), 1);
  const CSpikecutPsu& s = reader.Setup();
  EXPECT_EQ(s.m_StdDevPassOne, 1.5);
  EXPECT_EQ(s.m_StdDevPassTwo, 12.0);
  EXPECT_EQ(s.m_ScansPerBlock, 100) << "kept: the page refuses 0";
  EXPECT_EQ(s.m_MinDelta, 0.5);
  EXPECT_EQ(s.m_ExcludeMarkedBad, 0);
  EXPECT_TRUE(s.m_CalcArray.IsEqual(list));
  EXPECT_EQ(s.m_SelectArray, (std::vector<int>{0, 0, 1, 0, 0, 0}));
  // The directory is not written by the lambda above; it comes from the file setup that
  // WriteOldSetup puts ahead of the module's own data.
  EXPECT_EQ(s.m_InputDir, "/old/in");
  // Reading the old .psu also leaves a .psa of the same name beside it.
  EXPECT_TRUE(fs::exists("old.psa"));
}

TEST_F(SpikecutFiles, ABatchLineRunsTheModuleByItsClassIdentifier) {
  WriteSetup("edit.psa");
  TestDriver driver;
  // The kind 18 must agree with GetModuleKind and with the number the module's server is
  // registered under.
  EXPECT_EQ(moduletest::RunAsBatchLine(driver, 18, "edit.psa"), 1);
  // The 100 is the default block size, so finding it in the output header shows that the setup
  // reached the processing.
  EXPECT_EQ(moduletest::HeaderLine("out/cast.cnv", "# spikecut_npoint"), "# spikecut_npoint = 100");
}

TEST_F(SpikecutFiles, NothingSelectedRefusesTheStartAndTheRunReportsFailure) {
  // The flags are cleared but their number is kept, so the list still has its variables and only
  // the selection is missing.
  WriteSetup("edit.psa", [](CSpikecutPsu& s) { s.m_SelectArray.assign(s.m_SelectArray.size(), 0); });
  TestDriver driver;
  // The answers are registered ahead of Run, because the box and both dialogs appear while that
  // call is still in progress.
  driver.AnswerBox("Nothing To Do", "Wild edit variables have not been selected.", IDOK);
  driver.OnDialog("Select Wild Edit Variables", [&](HWND dialog) { EXPECT_TRUE(driver.Click(dialog, IDCANCEL)); });
  CSpikecut module(nullptr, nullptr);
  ASSERT_EQ(module.GetInterface()->SetProgramSetupFile("edit.psa", 1), 1);
  ASSERT_EQ(module.GetInterface()->SetInputFiles("in/cast.cnv"), 1);
  ASSERT_EQ(module.GetInterface()->SetOutputDirectory("out"), 1);
  driver.OnDialog("Wild Edit", [&](HWND sheet) {
    // Handles the waiting messages first, so that the automatic start has been tried and refused
    // before the checks look at its effects.
    TestDriver::PumpPending();
    EXPECT_EQ(driver.Dialogs().back(), "Select Wild Edit Variables");
    // The label belongs to the Data Setup page, so its parent is that page's window.
    HWND page = GetParent(TestDriver::Control(sheet, D::IDC_PASS_ONE_LABEL));
    EXPECT_TRUE(page != nullptr && IsWindowVisible(page)) << "the Data Setup page is active";
    EXPECT_TRUE(driver.Click(sheet, IDCANCEL));
  });
  // With automatic start on, the refusal leaves the sheet open; the handler's Cancel ends it, and
  // the result is 0.
  EXPECT_EQ(module.GetInterface()->Run(1, 0, 1), 0);
  EXPECT_FALSE(fs::exists("out/cast.cnv"));
}

TEST_F(SpikecutFiles, TheDataSetupPageRefusesWhatTheLibraryRefuses) {
  WriteSetup("edit.psa");
  TestDriver driver;
  driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << what; };
  CSpikecut module(nullptr, nullptr);
  ASSERT_EQ(module.GetInterface()->SetProgramSetupFile("edit.psa", 1), 1);
  ASSERT_EQ(module.GetInterface()->SetInputFiles("in/cast.cnv"), 1);
  driver.OnDialog("Wild Edit", [&](HWND sheet) {
    ASSERT_TRUE(driver.SelectTab(sheet, 1));
    HWND page = GetParent(TestDriver::Control(sheet, D::IDC_PASS_ONE_LABEL));
    // The edit box shows the stored 20.0 without decimals.
    EXPECT_EQ(TestDriver::Text(page, D::IDC_PASS_TWO), "20");
    const std::pair<int, std::string> refused[] = {
        {D::IDC_SCANS_PER_BLOCK, "Scans per block must be greater than 0."},
        {D::IDC_PASS_ONE, "Standard deviations for pass one must be greater than 0."},
        {D::IDC_MIN_DELTA, "Keep data within this distance of the mean must be greater than or equal to 0."},
    };
    for (const auto& [id, message] : refused) {
      const std::string before = TestDriver::Text(page, id);
      // The distance may be 0, so only a negative number is refused there, while the other two
      // fields already refuse 0.
      EXPECT_TRUE(driver.SetText(page, id, id == D::IDC_MIN_DELTA ? "-0.5" : "0"));
      driver.AnswerBox("", message, IDOK);
      // The handler that turns surprises into failures is lifted for this one call and put back
      // straight after, so the rest of the loop stays strict.
      driver.onUnexpected = nullptr;  // the refused tab change is the point
      EXPECT_FALSE(driver.SelectTab(sheet, 0)) << message;
      driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << what; };
      EXPECT_EQ(driver.Boxes().back().text, message);
      // The valid text goes back in, otherwise this field would still be refused when the next one
      // is tested.
      EXPECT_TRUE(driver.SetText(page, id, before));
    }
    // With all fields valid again the tab change succeeds, and it is this change that moves 64
    // from the edit box into the setup.
    EXPECT_TRUE(driver.SetText(page, D::IDC_SCANS_PER_BLOCK, "64"));
    EXPECT_TRUE(driver.SelectTab(sheet, 0));
    EXPECT_EQ(module.Setup().m_ScansPerBlock, 64);
    EXPECT_TRUE(driver.Click(sheet, IDCANCEL));
  });
  // The handler above runs inside this call, so none of its checks happen until here.
  module.GetInterface()->Run(0, 0, 0);
}

TEST_F(SpikecutFiles, ANewFirstInputFileKeepsEachSelectionWithItsVariable) {
  WriteSetup("edit.psa");  // the primary temperature selected
  // The same variables in another order, without the secondary sensors.
  moduletest::WriteCast("in/other.cnv", {Name(81, 6), Name(70, 49), Name(67, 3), Name(12, 58), Name(20)});
  TestDriver driver;
  driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << what; };
  CSpikecut module(nullptr, nullptr);
  ASSERT_EQ(module.GetInterface()->SetProgramSetupFile("edit.psa", 1), 1);
  ASSERT_EQ(module.GetInterface()->SetInputFiles("in/cast.cnv"), 1);
  driver.OnDialog("Wild Edit", [&](HWND sheet) {
    HWND file = GetParent(TestDriver::Control(sheet, CFilePropPage::IDC_STATUS));
    const std::string missing = "The following variables are included in the data setup,\nbut are missing from the "
                                "input files:\n\n*";
    // No keeps the list and the old selection (the setup's files came first).
    driver.AnswerBox("Data Setup Has Become Inconsistent", missing, IDNO);
    // The same file is chosen twice, first with No and then with Yes, so the user's answer alone
    // accounts for the different outcomes.
    driver.AnswerFileDialog((fs::current_path() / "in/other.cnv").string());
    EXPECT_TRUE(driver.Click(file, CFilePropPage::IDC_INPUT_SELECT));
    EXPECT_EQ(module.Setup().m_CalcArray.GetSize(), 6);
    // No turns down the new file as well as its variables: the input list still starts with the
    // old name.
    EXPECT_EQ(module.Setup().m_InputFileArray.front(), "cast.cnv");
    driver.AnswerBox("Data Setup Has Become Inconsistent", missing, IDYES);
    driver.AnswerFileDialog((fs::current_path() / "in/other.cnv").string());
    EXPECT_TRUE(driver.Click(file, CFilePropPage::IDC_INPUT_SELECT));
    const CSpikecutPsu& s = module.Setup();
    // Of the five variables in the new file, four enter the editable list.
    ASSERT_EQ(s.m_CalcArray.GetSize(), 4);
    EXPECT_EQ(s.m_CalcArray.GetAt(0)->GetCalcID(), 81);
    // The flag follows the variable and not the index: {0, 1, 0, 0, 0, 0} becomes {1, 0, 0, 0},
    // since the temperature moved from place 1 to place 0. Keeping flags by position would have
    // marked a different variable.
    EXPECT_EQ(s.m_SelectArray, (std::vector<int>{1, 0, 0, 0})) << "the temperature keeps its mark at its new place";
    EXPECT_EQ(s.m_InputFileArray.front(), "other.cnv");
    EXPECT_TRUE(driver.Click(sheet, IDCANCEL));
  });
  module.GetInterface()->Run(0, 0, 0);
}

}  // namespace
