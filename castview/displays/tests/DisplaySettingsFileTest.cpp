// The display settings file: the fixed and scrolled displays' records
// written to the byte and read back, the refusals, and the remembered folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "castview/displays/DisplaySettingsFile.h"
#include "castview/displays/FixedViewData.h"
#include "castview/displays/ScrollViewData.h"
#include "castview/hub/ProgramSetupManager.h"
#include "platform/calc/Calc.h"
#include "platform/os/KnownFolders.h"
#include "platform/os/Profile.h"
#include "platform/testing/Sandbox.h"

namespace CV2004 {
namespace {

// Expected files come from the source tree, whereas the tests write under bare names in the
// current folder, so a run does not overwrite what it compares with.
std::string Golden(const std::string& name) {
  return tw::testing::ReadFile(std::string(TW_TEST_SOURCE_DIR) + "/golden/" + name);
}

// The caller supplies the row because the two displays use different row classes; the variable is
// created here and handed to the row, and neither is deleted in this function.
void AddVariable(CSelCalcData& data, CSelCalcRow* row, int calcID, int unitID, int ordinal, int digits,
                 COLORREF text, COLORREF back) {
  CCalc* calc = CreateCalcObject(calcID);
  calc->SetUnitID(unitID);
  calc->SetOrdinal(ordinal);
  row->SetCalc(calc);
  row->m_nDecimalDigits = digits;
  row->m_crText = text;
  row->m_crBackground = back;
  data.m_rows.Add(row);
}

// Fills what both kinds of display share. The expected files are compared byte for byte, so a
// changed value here that is written out needs both of them changed too.
void FillCommon(CSelCalcData& data) {
  data.m_dSecBetweenUpdate = 0.5;
  data.m_nPixelX = 6;
  data.m_nPixelY = 13;
  data.m_nMaxExtent = 96;
  data.m_rcPosition = RECT{40, 60, 400, 260};
  // 44 is the size of a WINDOWPLACEMENT: three 4-byte fields, two points of 8 bytes and a
  // rectangle of 16. The length test below expects the same number.
  data.m_windowPlacement.length = 44;
  data.m_windowPlacement.showCmd = 1;
  data.m_windowPlacement.ptMinPosition = POINT{-1, -1};
  data.m_windowPlacement.ptMaxPosition = POINT{-1, -1};
  data.m_windowPlacement.rcNormalPosition = RECT{40, 60, 400, 260};
}

// Three variables, which the refusal test relies on when it looks for Size="3" in the expected
// file.
CFixedViewData FixedSettings() {
  CFixedViewData data;
  AddVariable(data, new CSelCalcRow, 65, 3, 0, 2, 0xFFFFFF, 0);
  AddVariable(data, new CSelCalcRow, 81, 6, 1, 4, 0x00FFFF, 0x800000);
  AddVariable(data, new CSelCalcRow, 70, 49, 0, 4, 0, 0xFFFFFF);
  FillCommon(data);
  data.m_bTwoColumns = 1;
  data.m_nFontSize = 2;
  // Only these three sizes are set; the others keep their initial state, so the round trip covers
  // listed and unlisted sizes.
  data.SetSize(CFixedViewData::kRowHeight, 18);
  data.SetSize(CFixedViewData::kHeaderColumn1Width, 150);
  data.SetSize(CFixedViewData::kDataColumn2Width, 84);
  return data;
}

CScrollViewData ScrolledSettings() {
  CScrollViewData data;
  auto* pressure = new CSelCalcRow4ScrolledView;
  // The first column has a width of its own and the second does not, so both states pass through
  // the file.
  pressure->m_bColumnWidthSet = 1;
  pressure->m_nColumnWidth = 72;
  AddVariable(data, pressure, 65, 3, 0, 1, 0, 0xFFFFFF);
  AddVariable(data, new CSelCalcRow4ScrolledView, 81, 6, 0, 4, 0xFF, 0xFFFFFF);
  FillCommon(data);
  data.m_nDisplayRows = 10;
  data.m_nTotalRows = 20;
  data.m_nCellWidth = 14;
  data.m_nFontSize = 1;
  return data;
}

// Takes ownership of the record the reader returns; a refused file shows up as a null pointer.
std::unique_ptr<CDisplaySettings> Read(const std::string& path) {
  return std::unique_ptr<CDisplaySettings>(CDisplaySettingsImportExport().ReadDsaFile(path.c_str()));
}

// Changes the first match only, in a copy, so the caller's text stays whole. A missing match fails
// the test; otherwise a case could pass on an unaltered file after the expected one had changed.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

TEST(DisplaySettingsFile, FixedAndScrolledDisplaysRoundTripToTheByte) {
  CFixedViewData fixed = FixedSettings();
  CScrollViewData scrolled = ScrolledSettings();
  const std::pair<CDisplaySettings*, const char*> cases[] = {{&fixed, "fixed.dsa"}, {&scrolled, "scrolled.dsa"}};
  for (const auto& [settings, name] : cases) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(CDisplaySettingsImportExport().WriteDsaFile(settings, name));
    const std::string written = tw::testing::ReadFile(name);
    EXPECT_EQ(written, Golden(name));
    std::unique_ptr<CDisplaySettings> read = Read(name);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetDisplayType(), settings->GetDisplayType());
    EXPECT_TRUE(DisplaySettingsAreEqual(read.get(), settings));
    // Writing the record once more also catches a value lost in reading that
    // DisplaySettingsAreEqual does not compare.
    ASSERT_TRUE(CDisplaySettingsImportExport().WriteDsaFile(read.get(), "again.dsa"));
    EXPECT_EQ(tw::testing::ReadFile("again.dsa"), written);
  }
  // Settings of different kinds are unequal, two null pointers are equal, and a null pointer never
  // equals a record.
  EXPECT_FALSE(DisplaySettingsAreEqual(&fixed, &scrolled));
  EXPECT_TRUE(DisplaySettingsAreEqual(nullptr, nullptr));
  EXPECT_FALSE(DisplaySettingsAreEqual(&fixed, nullptr));
  CFixedViewData moved(fixed);
  moved.m_windowPlacement.rcNormalPosition.left += 10;
  EXPECT_FALSE(DisplaySettingsAreEqual(&moved, &fixed)) << "the placement counts";
  CFixedViewData dragged(fixed);
  // SizeOfColumn returns a reference into m_sizes, so this changes the copy itself, from 84 to 90.
  // Index -1 is the side header and 0 the first header column, as the address checks below show.
  dragged.SizeOfColumn(3).value = 90;
  EXPECT_FALSE(DisplaySettingsAreEqual(&dragged, &fixed)) << "column 3 is the second pair's values";
  EXPECT_EQ(&dragged.SizeOfColumn(-1), &dragged.m_sizes[CFixedViewData::kSideHeaderWidth]);
  EXPECT_EQ(&dragged.SizeOfColumn(0), &dragged.m_sizes[CFixedViewData::kHeaderColumn1Width]);
}

TEST(DisplaySettingsFile, WhatIsReadAndWhatIsRefused) {
  const std::string fixed = Golden("fixed.dsa");
  const std::string scrolled = Golden("scrolled.dsa");
  // When record is true the reader must still return settings, even if incomplete; when false it
  // must return null.
  struct Case {
    const char* what;
    std::string file;
    bool record;
  };
  // The cases are edits of a good file, so one difference decides the outcome. Renaming the root
  // takes two replacements, since the opening and closing tags must still match for the text to
  // stay well-formed.
  const Case cases[] = {
      {"type 3", Replace(fixed, "Type=\"1\"", "Type=\"3\""), false},
      {"a record that fails", Replace(fixed, "Size=\"3\"", "Size=\"0\""), false},
      {"another root", Replace(Replace(fixed, "<DisplaySetup", "<Other"), "</DisplaySetup>", "</Other>"), false},
      {"not XML", "DisplaySetup", false},
      {"a record read in part", Replace(scrolled, "<TotalRows value=\"20\" />", ""), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tw::testing::WriteFile("case.dsa", c.file);
    EXPECT_EQ(Read("case.dsa") != nullptr, c.record);
  }
  EXPECT_EQ(Read("missing.dsa"), nullptr);

  // The placement's length is the structure's, whatever the file says.
  tw::testing::WriteFile("length.dsa", Replace(fixed, "<length value=\"44\" />", "<length value=\"7\" />"));
  // The file said 7, but the record must come back with 44.
  std::unique_ptr<CDisplaySettings> read = Read("length.dsa");
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->m_windowPlacement.length, 44u);

  // Sizes the file does not list are computed afresh.
  tw::testing::WriteFile("sizing.dsa", Replace(Replace(fixed, "<HeaderColumn1Width>150</HeaderColumn1Width>", ""),
                                               "<DataColumn2Width>84</DataColumn2Width>", ""));
  read = Read("sizing.dsa");
  // This pointer looks into the record that read owns, so it is valid only until read is assigned
  // again in the loop below.
  auto* sized = dynamic_cast<CFixedViewData*>(read.get());
  ASSERT_NE(sized, nullptr);
  EXPECT_EQ(sized->m_sizes[CFixedViewData::kRowHeight].set, 1);
  EXPECT_EQ(sized->m_sizes[CFixedViewData::kRowHeight].value, 18);
  EXPECT_EQ(sized->m_sizes[CFixedViewData::kHeaderColumn1Width].set, 0);

  // A cell width or row counts beyond what the setup dialog takes are brought into its ranges.
  const std::pair<std::string, int> widths[] = {{"50", 30}, {"2", 5}, {"-7", 5}, {"17", 17}};
  // The pairs give the text in the file and the width expected: 50 comes down to 30, 2 and -7 go
  // up to 5, and 17 passes unchanged.
  for (const auto& [text, width] : widths) {
    tw::testing::WriteFile("width.dsa", Replace(scrolled, "<CellWidth value=\"14\" />",
                                                "<CellWidth value=\"" + text + "\" />"));
    read = Read("width.dsa");
    auto* scroll = dynamic_cast<CScrollViewData*>(read.get());
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(scroll->m_nCellWidth, width) << text;
  }
  // Two thousand million still fits a 32-bit int, so it is the limit on rows that is tested here
  // and not an overflow while parsing.
  tw::testing::WriteFile("rows.dsa", Replace(scrolled, "<TotalRows value=\"20\" />", "<TotalRows value=\"2000000000\" />"));
  read = Read("rows.dsa");
  ASSERT_NE(dynamic_cast<CScrollViewData*>(read.get()), nullptr);
  EXPECT_EQ(dynamic_cast<CScrollViewData*>(read.get())->m_nTotalRows, CScrollViewData::kMaxTotalRows);
}

TEST(DisplaySettingsFile, TheFolderOfTheLastFileIsRemembered) {
  const std::string ini = CProgramSetupHost().GetIniFilePath();
  ASSERT_FALSE(ini.empty());
  const std::string profile = tw::os::UserProfileFolder();
  EXPECT_EQ(GetDsaFolder(), profile) << "no key";
  for (const char* value : {"", "<untitled DSA file>", "<UNTITLED DSA FILE> and more"}) {
    // The placeholder counts as no folder in either letter case and with text after it, so the
    // profile folder is the answer again.
    WritePrivateProfileString("DisplaySettings", "dsafolder", value, ini.c_str());
    EXPECT_EQ(GetDsaFolder(), profile) << value;
  }
  const std::string folder = (tw::testing::SandboxDir() / "displays").string();
  CFixedViewData fixed = FixedSettings();
  // The folder must exist before the file can be written into it.
  std::filesystem::create_directories(folder);
  ASSERT_TRUE(CDisplaySettingsImportExport().WriteDsaFile(&fixed, (folder + "/one.dsa").c_str()));
  // Writing the file was enough to store its folder; RememberDsaFolder was not called here.
  EXPECT_EQ(GetDsaFolder(), folder);
  RememberDsaFolder("plain.dsa");
  EXPECT_EQ(GetDsaFolder(), folder) << "a path without a folder leaves it";
}

}  // namespace
}  // namespace CV2004
