// The header checks of input files, the .cnv header readers, the checks of
// a file list with their dialogs, and the Header View page.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/builddlg/StandardDialogs.h"
#include "platform/calc/Calc.h"
#include "platform/calc/CalcClasses.h"
#include "platform/mfc/TestDriver.h"
#include "platform/testing/Sandbox.h"
#include "processing/framework/FilePropPage.h"
#include "processing/framework/HeadPropPage.h"
#include "processing/framework/InputFileChecks.h"
#include "processing/framework/StepdeckPropSheet.h"
#include "processing/framework/tests/CnvHeaders.h"

namespace {

using fwtest::CnvHeader;
using fwtest::CnvHeaderLines;
using fwtest::JoinLines;
using tw::testing::SandboxDir;
using tw::testing::WriteFile;

// The good header with one line replaced (an empty replacement drops it) or
// two lines swapped.
std::string Edited(const std::string& prefix, const std::string& replacement) {
  // Each line that starts with the prefix is replaced, not just the first: Edited("# name", "#
  // nothing") takes out all the 'name' entries at once, which the cases without names depend on.
  std::vector<std::string> out;
  for (const std::string& line : CnvHeaderLines()) {
    // rfind with position 0 can match only at the start of the line, so a prefix that turns up
    // later in a line does not count.
    if (line.rfind(prefix, 0) != 0) out.push_back(line);
    else if (!replacement.empty()) out.push_back(replacement);
  }
  return JoinLines(out);
}

// Both arguments are line prefixes. If a prefix matches several lines the last one is taken, and
// if it matches none the index stays 0 and the first header line is swapped instead, so pass
// prefixes that the good header has.
std::string Swapped(const std::string& a, const std::string& b) {
  std::vector<std::string> lines = CnvHeaderLines();
  size_t ia = 0, ib = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].rfind(a, 0) == 0) ia = i;
    if (lines[i].rfind(b, 0) == 0) ib = i;
  }
  std::swap(lines[ia], lines[ib]);
  return JoinLines(lines);
}

struct HeaderCase {
  const char* what;
  std::string name;
  std::string bytes;
  // The order here is not the order of the call: CheckInputFileHeader takes xml first, then
  // rawInput and type15.
  int rawInput, type15, xml;
  int result;
  std::string error;  // the one error text expected, empty when none
};

TEST(InputFileHeader, TableOfGoodAndDamagedHeaders) {
  const std::string longLine = "# " + std::string(511, 'x');  // 513 characters
  // The case that uses this cuts it to 511 characters, so that the CR before the line feed brings
  // the line to 512.
  const std::string fitLine = "# " + std::string(510, 'x');   // 512 characters
  // Raw headers are looser than .cnv headers: the indented and the blank line before *END* are
  // accepted here, while an indented line in h.cnv ends the check with an error.
  const std::string rawHeader = "* TWL 72plus Data File:\r\n* status\r\n# comment\r\n  indented\r\n\r\n*END*\r\n0A1B2C\r\n";
  // The entries are checked in sequence: with 'nvalues' moved ahead of 'nquan' the error says that
  // 'nquan' is not found, although it stands further down. \x91 and \x92 are the Windows-1252
  // single quotation marks, so the expected texts are bytes and not UTF-8. The literal before
  // "Collect" is split because C is a hex digit and would otherwise be read as part of the \x91
  // escape.
  const std::vector<HeaderCase> cases = {
      {"good cnv", "a.cnv", CnvHeader() + "data\r\n", 0, 0, 0, 1, ""},
      {"extension case ignored", "a.CNV", CnvHeader(), 0, 0, 0, 1, ""},
      {"nvalues before nquan", "b.cnv", Swapped("# nquan", "# nvalues"), 0, 0, 0, 0,
       "Header entry 'nquan' not found in b.cnv."},
      {"nquan 0", "c.cnv", Edited("# nquan", "# nquan = 0"), 0, 0, 0, 0, "Header entry 'nquan' must be > 0 in c.cnv."},
      {"nquan -3", "c.cnv", Edited("# nquan", "# nquan = -3"), 0, 0, 0, 0, "Header entry 'nquan' must be > 0 in c.cnv."},
      {"nquan unreadable", "c.cnv", Edited("# nquan", "# nquan = x"), 0, 0, 0, 0,
       "Header entry 'nquan' must be > 0 in c.cnv."},
      {"nvalues 0", "d.cnv", Edited("# nvalues", "# nvalues = 0"), 0, 0, 0, 0,
       "Header entry 'nvalues' must be > 0 in d.cnv."},
      {"units missing", "e.cnv", Edited("# units", ""), 0, 0, 0, 0, "Header entry 'units' not found in e.cnv."},
      {"interval missing", "e.cnv", Edited("# interval", ""), 0, 0, 0, 0, "Header entry 'interval' not found in e.cnv."},
      {"start_time missing", "e.cnv", Edited("# start_time", ""), 0, 0, 0, 0,
       "Header entry 'start_time' not found in e.cnv."},
      {"bad_flag missing", "e.cnv", Edited("# bad_flag", ""), 0, 0, 0, 0, "Header entry 'bad_flag' not found in e.cnv."},
      {"file_type missing", "f.cnv", Edited("# file_type", ""), 0, 0, 0, 0,
       "Header entry 'file_type' not found in f.cnv."},
      {"file_type missing, not a cnv", "f.asc", Edited("# file_type", ""), 0, 0, 0, 1, ""},
      {"no *END*", "g.cnv", Edited("*END*", ""), 0, 0, 0, 0, "Unexpected end of file in g.cnv."},
      {"data line in header", "h.cnv", Edited("# bad_flag", "  12.5  3.4\r\nx") , 0, 0, 0, 0,
       "Required header *END* line not found in h.cnv."},
      {"line of 513", "i.cnv", longLine + "\r\n" + CnvHeader(), 0, 0, 0, 0,
       "Header line length exceeds buffer length in i.cnv."},
      {"line of 512 with CR", "i.cnv", fitLine.substr(0, 511) + "\r\n" + CnvHeader(), 0, 0, 0, 1, ""},
      {"empty file", "j.cnv", "", 0, 0, 0, 0, "Unexpected end of file in j.cnv."},
      {"raw header", "r.hex", rawHeader, 1, 0, 0, 1, ""},
      {"raw without header", "r.hex", "0A1B2C\r\n", 1, 0, 0, 0, "Required header *END* line not found in r.hex."},
      {"72plus hex without header", "s.hex", "0A1B2C\r\n", 1, 1, 0, 0,
       "File 's.hex' is not a valid .HEX data  file. It may be missing *END*."},
      {"72plus wrong extension", "s.dat", "0A1B2C\r\n", 1, 1, 0, 0,
       "The input file 's.dat' has the wrong extension - '.hex' is required."},
      {"72plus xml without XML upload", "s.xml", "<?xml?>\r\n", 1, 1, 0, 0,
       "To process \x91s.xml\x92 select \x91Process .XML file uploaded from CTD memory\x92 in the .xmlcon file."},
      {"72plus hex with XML upload", "t.HEX", rawHeader, 1, 1, 1, 0,
       "To process \x91t.HEX\x92 select \x91"
       "Collect real-time data with Castview and/or process real-time .HEX file\x92 in the .xmlcon file."},
      {"72plus xml with XML upload", "t.xml", "<?xml?>\r\n<a/>\r\n*END*\r\n", 1, 1, 1, 1, ""},
  };
  for (const HeaderCase& c : cases) {
    const std::string path = (SandboxDir() / c.name).string();
    WriteFile(path, c.bytes);
    std::vector<std::string> couldNotOpen, errors;
    // The path goes in whole, but the error texts name only the file, as "c.cnv".
    EXPECT_EQ(CheckInputFileHeader(path, couldNotOpen, errors, c.xml, c.rawInput, c.type15), c.result) << c.what;
    // A file that opens but has a bad header belongs in errors only; the two lists are kept apart
    // because they are reported in different ways.
    EXPECT_TRUE(couldNotOpen.empty()) << c.what;
    // Comparing the whole vector also proves that the check stops at the first fault and adds no
    // second text.
    EXPECT_EQ(errors, c.error.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.error}) << c.what;
    // Several cases share a name, such as c.cnv, and a.cnv and a.CNV differ only in case, so each
    // case starts without the file of the one before.
    std::filesystem::remove(path);
  }
  // A missing file gives result 0 as a damaged one does, but it is recorded as a full path in
  // couldNotOpen, without an error text.
  std::vector<std::string> couldNotOpen, errors;
  EXPECT_EQ(CheckInputFileHeader((SandboxDir() / "none.cnv").string(), couldNotOpen, errors, 0, 0, 0), 0);
  EXPECT_EQ(couldNotOpen, std::vector<std::string>{(SandboxDir() / "none.cnv").string()});
  EXPECT_TRUE(errors.empty());
}

TEST(CnvReaders, VariablesAndInterval) {
  WriteFile("v.cnv", CnvHeader({"timeS", "sal00", "upoly0"}));
  CCalcArray list;
  // The list starts with one entry to show that reading appends: 1 already there plus 3 variables
  // read gives 4, and the first variable read is at index 1.
  list.Add(CreateCalcObject(70));
  std::string error;
  ASSERT_EQ(ReadCnvVariables("v.cnv", list, nullptr, error), 1) << error;
  ASSERT_EQ(list.GetSize(), 4);
  EXPECT_EQ(list[1]->GetCalcName(), "timeS");
  EXPECT_EQ(list[2]->GetCalcName(), "sal00");
  // upoly0 is the third variable, index 2 counted from zero, which is the number in the sensor
  // name; it sits at list[3] because of the entry added beforehand.
  auto* user = dynamic_cast<CUserPolynomialCalc*>(list[3]);
  ASSERT_NE(user, nullptr);
  EXPECT_EQ(user->GetSensorName(), "variable 2");

  // The excluded calculations are passed as a plain array without a length, so -1 has to close it.
  // Number 70 is what sal00 is read as: leaving it out keeps 2 of the 3 variables, and a file with
  // sal00 alone then yields none.
  const int excluded[] = {70, -1};
  CCalcArray some;
  ASSERT_EQ(ReadCnvVariables("v.cnv", some, excluded, error), 1);
  EXPECT_EQ(some.GetSize(), 2);
  // A file none of whose variables a module takes names them, but gives it nothing.
  WriteFile("s.cnv", CnvHeader({"sal00"}));
  CCalcArray none;
  EXPECT_EQ(ReadCnvVariables("s.cnv", none, excluded, error), 0);
  EXPECT_EQ(error, "None of the variables of the 'name' header entries can be processed in s.cnv.");

  // Failures leave the list as it was.
  struct Bad {
    std::string bytes, error;
  };
  // Each entry breaks one rule: 'units' must come before *END*, there must be 'name' entries, at
  // least one name must be known, and the header must be closed by *END* before the file ends or a
  // data line appears. Missing names and unknown names have different texts.
  const std::vector<Bad> bad = {
      {"# nquan = 1\r\n# name 0 = sal: Salinity\r\n*END*\r\n", "Header entry 'units' not found in w.cnv."},
      {Edited("# name", "# nothing"), "'name' header entries were not found in w.cnv."},
      {CnvHeader({"nonesuch", "unknown"}), "None of the variables of the 'name' header entries can be processed in w.cnv."},
      {"# units = specified\r\n# name 0 = sal: x\r\n", "Unexpected end of file in w.cnv."},
      {"# units = specified\r\ndata\r\n", "Required header *END* line not found in w.cnv."},
  };
  // The list filled from v.cnv is passed in again each time, so its 4 entries must survive every
  // failure.
  for (const Bad& b : bad) {
    WriteFile("w.cnv", b.bytes);
    ASSERT_EQ(ReadCnvVariables("w.cnv", list, nullptr, error), 0) << b.error;
    EXPECT_EQ(error, b.error);
    EXPECT_EQ(list.GetSize(), 4);
  }
  EXPECT_EQ(ReadCnvVariables("none.cnv", list, nullptr, error), 0);
  EXPECT_EQ(error, "none.cnv could not be opened.");

  // Unit and value come back as separate strings; the value is compared as text, so no rounding
  // takes part.
  std::string unit, value;
  ASSERT_EQ(ReadCnvInterval("v.cnv", unit, value, error), 1);
  EXPECT_EQ(unit, "seconds");
  EXPECT_EQ(value, "0.0416667");
  // This reader has its own wording: the same missing entry gives "Header entry 'interval' not
  // found" in CheckInputFileHeader.
  WriteFile("n.cnv", Edited("# interval", ""));
  EXPECT_EQ(ReadCnvInterval("n.cnv", unit, value, error), 0);
  EXPECT_EQ(error, "Interval is missing in n.cnv.");
  // 602 characters before the line end, well over the limit of the header line buffer.
  WriteFile("n.cnv", "# " + std::string(600, 'x') + "\r\n");
  EXPECT_EQ(ReadCnvInterval("n.cnv", unit, value, error), 0);
  EXPECT_EQ(error, "Header line exceeds buffer length in n.cnv.");
}

// The smallest setup object that the File Setup page can be built on; it has no data of its own,
// so there is nothing to default and any two are equal.
class CChkPsu final : public CStepdeckPsu {
 public:
  void SetDefaultData() override {}
  int GetModuleKind() const override { return 2; }
  std::string GetDefaultFileName() const override { return "Textexport.psa"; }
  // This overrides nothing, so it can be called only by code that knows the concrete type, as the
  // page template instantiated with CChkPsu does.
  bool DataEquals(const CChkPsu&) const { return true; }
};

// A module that does no processing; it exists to give a page its owner and its setup object.
class CChkStepdeck final : public CStepdeck {
 public:
  CChkStepdeck() : CStepdeck(nullptr, nullptr) {
    // The setup object has to be in place before a page is built on the module, hence in the
    // constructor.
    m_pPsu = std::make_unique<CChkPsu>();
    m_pPsu->SetDefaults();
  }
  int Run(int, int, int) override { return 0; }
  SStepdeckData* CreateData() override { return new SStepdeckData(); }
  void FillData(SStepdeckData* record) override { FillCommonData(record); }
  int ProcessFile(SStepdeckData*, int) override { return 1; }
};

// Names count from zero: Names(3) gives f0.cnv, f1.cnv and f2.cnv.
std::vector<std::string> Names(int n, const char* stem = "f") {
  std::vector<std::string> names;
  for (int i = 0; i < n; ++i) names.push_back(stem + std::to_string(i) + ".cnv");
  return names;
}

TEST(InputFileList, TenFilesTwoMissingOneDamagedGiveOneDialogAndOneBox) {
  const std::vector<std::string> names = Names(10);
  for (int i = 0; i < 10; ++i) {
    if (i == 3 || i == 7) continue;  // never written: cannot be opened
    // File 5 can be opened but has no 'file_type', so 10 files less 2 missing and 1 damaged leave
    // the 7 expected below.
    WriteFile(SandboxDir() / names[i], i == 5 ? Edited("# file_type", "") : CnvHeader());
  }
  tw::mfc::TestDriver driver;
  // A dialog or box that was not announced to the driver fails the test, which is how an extra
  // message would be noticed.
  driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << what; };
  const std::string dir = SandboxDir().string();
  // Filled while the dialog is open and compared after the check has returned, when the dialog's
  // controls are gone.
  std::vector<std::string> shownPaths;
  driver.OnDialog("Input File Error", [&](HWND dialog) {
    EXPECT_EQ(tw::mfc::TestDriver::Text(dialog, TWBuildDlg::CMultipleMessagesDlg::kHeading),
              "The following files could not be opened:");
    shownPaths = tw::mfc::TestDriver::Items(dialog, TWBuildDlg::CMultipleMessagesDlg::kList);
    // The dialog has to be closed here for CheckInputFiles to go on to the box for the damaged
    // file.
    driver.Click(dialog, IDOK);
  });
  driver.AnswerBox("Input File Error", "Header entry 'file_type' not found in f5.cnv.", IDOK);
  CChkStepdeck module;
  CFilePropPageOf<CChkPsu> page(&module);
  // The check edits the list in place, so it gets a copy and the names stay usable.
  std::vector<std::string> list = names;
  EXPECT_EQ(page.CheckInputFiles(dir, list), 7);
  // The files kept stay in their former order and as bare names, while the dialog lists full
  // paths.
  EXPECT_EQ(list, (std::vector<std::string>{"f0.cnv", "f1.cnv", "f2.cnv", "f4.cnv", "f6.cnv", "f8.cnv", "f9.cnv"}));
  EXPECT_EQ(shownPaths, (std::vector<std::string>{dir + "/f3.cnv", dir + "/f7.cnv"}));
  EXPECT_EQ(driver.Dialogs().size(), 1u);
  // Stops the test here if there is no box, since the next line reads the first one.
  ASSERT_EQ(driver.Boxes().size(), 1u);
  // The type also holds the button bits; the mask leaves the icon alone to compare.
  EXPECT_EQ(driver.Boxes()[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONWARNING));

  // A list of which nothing is kept stays as it was; one missing file is one box.
  driver.AnswerBox("Input File Error", dir + "/gone.cnv could not be opened.", IDOK);
  std::vector<std::string> none = {"gone.cnv"};
  EXPECT_EQ(page.CheckInputFiles(dir, none), 0);
  EXPECT_EQ(none, std::vector<std::string>{"gone.cnv"});
}

TEST(InputFileList, SameVariablesQuestionNamesTenAndItsAnswers) {
  const std::vector<std::string> names = Names(12);
  for (int i = 0; i < 12; ++i) {
    // Files 1 to 11 agree with each other but not with f0.cnv. Every file is measured against the
    // first, so all eleven are rejected although they are the majority.
    WriteFile(SandboxDir() / names[i], CnvHeader(i == 0 ? std::vector<std::string>{"timeS", "sal00"}
                                                        : std::vector<std::string>{"timeS", "lat"}));
  }
  std::string expected = "The following input file selections do not have the same set of data variables\nas the first "
                         "input file, f0.cnv, and will not be included on the list:\n\nf1.cnv";
  // f1.cnv is already in the text and the loop adds f2 to f10, which makes ten names; f11.cnv is
  // covered by the line about other files.
  for (int i = 2; i <= 10; ++i) expected += ",\nf" + std::to_string(i) + ".cnv";
  expected += ",\nand other files not shown\n\nDo you want to accept the edited list?";
  CChkStepdeck module;
  CFilePropPageOf<CChkPsu> page(&module);
  const std::string caption = std::string(module.DisplayName()) + ": Different Data Variables";
  // No leaves all 12 names in the list and returns 0; Yes cuts the list to f0.cnv and returns 1.
  // Zero therefore means that the edited list was refused, not that the list is empty.
  for (int answer : {IDNO, IDYES}) {
    // A new driver for each answer, so that the count of boxes starts from zero.
    tw::mfc::TestDriver driver;
    driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << what; };
    driver.AnswerBox(caption, expected, answer);
    std::vector<std::string> list = names;
    EXPECT_EQ(page.CheckInputFilesSameVariables(SandboxDir().string(), list), answer == IDYES ? 1 : 0);
    EXPECT_EQ(list, answer == IDYES ? std::vector<std::string>{"f0.cnv"} : names);
    ASSERT_EQ(driver.Boxes().size(), 1u);
    EXPECT_EQ(driver.Boxes()[0].type, static_cast<UINT>(MB_YESNO | MB_ICONWARNING));
  }
  // A file whose variables cannot be read is dropped after its text was shown.
  {
    WriteFile(SandboxDir() / "nonames.cnv", Edited("# name", "# nothing"));
    tw::mfc::TestDriver driver;
    driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << what; };
    driver.AnswerBox("Input File Error", "'name' header entries were not found in nonames.cnv.", IDOK);
    // The unreadable file stands first on purpose: once it is dropped, f1.cnv becomes the file the
    // others are compared with. f2.cnv has the same variables, so no question may follow, and one
    // would be reported as unexpected.
    std::vector<std::string> list = {"nonames.cnv", "f1.cnv", "f2.cnv"};
    EXPECT_EQ(page.CheckInputFilesSameVariables(SandboxDir().string(), list), 2);
    EXPECT_EQ(list, (std::vector<std::string>{"f1.cnv", "f2.cnv"}));
  }
  // Files with the same variables pass without a question.
  tw::mfc::TestDriver driver;
  driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << what; };
  std::vector<std::string> same = {"f1.cnv", "f2.cnv"};
  EXPECT_EQ(page.CheckInputFilesSameVariables(SandboxDir().string(), same), 2);
  EXPECT_TRUE(driver.Boxes().empty());
}

TEST(HeaderView, TextsAndLimits) {
  struct Case {
    const char* what;
    std::string name, bytes, text;
  };
  std::string thousand;
  for (int i = 0; i < 1000; ++i) thousand += "# line\r\n";
  const std::vector<Case> cases = {
      {"header up to *END*", "a.cnv", "* one\r\n# two\r\n*END* here\r\ndata\r\n", "* one\r\n# two\r\n*END* here\r\n"},
      {"no header", "b.cnv", "data\r\n*END*\r\n", "Error, header is missing or invalid."},
      {"xml without a lead", "c.XML", "<?xml?>\r\n*END*\r\n", "<?xml?>\r\n*END*\r\n"},
      {"line of 513", "d.cnv", "# " + std::string(511, 'x') + "\r\n*END*\r\n", "Error, header line exceeds buffer length."},
      {"1000 lines then *END*", "e.cnv", thousand + "*END*\r\n", thousand + "*END*\r\n"},
      {"1001 lines", "f.cnv", thousand + "# more\r\n*END*\r\n", "Error, '*END*' is missing from the header."},
  };
  for (const Case& c : cases) {
    WriteFile(c.name, c.bytes);
    EXPECT_EQ(CHeadPropPage::HeaderText(c.name), c.text) << c.what;
  }
  // Failures come back as the text to show instead of the header, so a caller can't tell them from
  // a header by a return code.
  EXPECT_EQ(CHeadPropPage::HeaderText("none.cnv"), "Error, file could not be opened.");
}

// Unlike CChkStepdeck, this module opens a real property sheet in Run, so that the Header View
// page can be worked through its controls.
class CHeadStepdeck final : public CStepdeck {
 public:
  CHeadStepdeck() : CStepdeck(nullptr, nullptr) {
    m_pPsu = std::make_unique<CChkPsu>();
    m_pPsu->SetDefaults();
  }
  int Run(int, int, int) override {
    CStepdeckPropSheet sheet(DisplayName(), this);
    // Both pages are locals that must live until DoModal returns, and the file page comes first
    // because the header page is built on its template.
    CFilePropPageOf<CChkPsu> page(this);
    CHeadPropPage head(m_pPsu.get(), page.GetTemplate());
    // The order of adding sets the tab numbers: File Setup is tab 0 and Header View is tab 1,
    // which the tests select.
    sheet.AddPage(&page);
    sheet.AddPage(&head);
    sheet.DoModal();
    return 0;
  }
  SStepdeckData* CreateData() override { return new SStepdeckData(); }
  void FillData(SStepdeckData* record) override { FillCommonData(record); }
  int ProcessFile(SStepdeckData*, int) override { return 1; }
};

TEST(HeaderView, PriorAndNextWrapAndASingleFileDisablesThem) {
  // The file's own name is added after the header as data, so a page that read past *END* would
  // show it and fail the text comparison.
  for (const char* name : {"a.cnv", "b.cnv", "c.cnv"}) WriteFile(SandboxDir() / name, CnvHeader() + name);
  tw::mfc::TestDriver driver;
  driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << what; };
  driver.AnswerBox("Default program settup file", "", IDOK);
  using H = CHeadPropPage;
  // The handler is only stored here and runs while the sheet is open, inside Run further down. The
  // title it waits for is the module's DisplayName().
  driver.OnDialog("ASCII Out", [&](HWND sheet) {
    ASSERT_TRUE(driver.SelectTab(sheet, 1));
    // The control is looked up from the sheet and its parent is the page window, which the calls
    // below address directly.
    HWND page = GetParent(tw::mfc::TestDriver::Control(sheet, H::IDC_FILE_LIST));
    EXPECT_EQ(tw::mfc::TestDriver::Items(page, H::IDC_FILE_LIST), (std::vector<std::string>{"a.cnv", "b.cnv", "c.cnv"}));
    EXPECT_EQ(tw::mfc::TestDriver::Text(page, H::IDC_HEADER_TEXT), CnvHeader());
    // The first file, index 0, is selected at the start, so Prior wraps to index 2, the last of
    // three, and Next then wraps back to 0.
    EXPECT_TRUE(driver.Click(page, H::IDC_PRIOR));
    EXPECT_EQ(tw::mfc::TestDriver::Selection(page, H::IDC_FILE_LIST), 2);
    EXPECT_TRUE(driver.Click(page, H::IDC_NEXT));
    EXPECT_EQ(tw::mfc::TestDriver::Selection(page, H::IDC_FILE_LIST), 0);
    // From b.cnv, index 1, Next takes the plain step to 2; this shows that the buttons go on from
    // a choice made in the list.
    EXPECT_TRUE(driver.SelectCombo(page, H::IDC_FILE_LIST, "b.cnv"));
    EXPECT_TRUE(driver.Click(page, H::IDC_NEXT));
    EXPECT_EQ(tw::mfc::TestDriver::Selection(page, H::IDC_FILE_LIST), 2);
    EXPECT_EQ(tw::mfc::TestDriver::Text(page, H::IDC_HEADER_TEXT), CnvHeader());
    // The File Setup page empties the list: the page follows at once.
    ASSERT_TRUE(driver.ChooseCommand(sheet, ID_SD_DEFAULT_FILE));
    EXPECT_TRUE(tw::mfc::TestDriver::Items(page, H::IDC_FILE_LIST).empty());
    EXPECT_FALSE(tw::mfc::TestDriver::IsEnabled(page, H::IDC_NEXT));
    EXPECT_EQ(tw::mfc::TestDriver::Text(page, H::IDC_HEADER_TEXT), "");
    // Cancel ends DoModal, without which Run would not return.
    driver.Click(sheet, IDCANCEL);
  });
  CHeadStepdeck module;
  // The result 1 means success and is no count: the pattern matches three files.
  ASSERT_EQ(module.GetInterface()->SetInputFiles((SandboxDir() / "*.cnv").c_str()), 1);
  module.GetInterface()->Run(0, 0, 0);

  tw::mfc::TestDriver single;
  single.onUnexpected = [](const std::string& what) { ADD_FAILURE() << what; };
  // With one file Prior and Next could only lead back to it, so both must be disabled from the
  // start.
  single.OnDialog("ASCII Out", [&](HWND sheet) {
    ASSERT_TRUE(single.SelectTab(sheet, 1));
    HWND page = GetParent(tw::mfc::TestDriver::Control(sheet, H::IDC_FILE_LIST));
    EXPECT_FALSE(tw::mfc::TestDriver::IsEnabled(page, H::IDC_PRIOR));
    EXPECT_FALSE(tw::mfc::TestDriver::IsEnabled(page, H::IDC_NEXT));
    single.Click(sheet, IDCANCEL);
  });
  CHeadStepdeck one;
  ASSERT_EQ(one.GetInterface()->SetInputFiles((SandboxDir() / "b.cnv").c_str()), 1);
  one.GetInterface()->Run(0, 0, 0);
}

}  // namespace
