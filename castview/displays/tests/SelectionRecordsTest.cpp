// The variable selection records: their XML in the display and program
// setup files, their re-initialisation against a configuration, the
// output report and the text-size factors.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "castview/displays/SelCalcData.h"
#include "castview/displays/TextexportData.h"
#include "castview/hub/CastviewCalculator.h"
#include "castview/hub/ProgramSetupManager.h"
#include "libs/xml/TWLXML.h"
#include "platform/calc/Calc.h"
#include "platform/config/TW_ConfigCTD.h"
#include "platform/instruments/Calibration.h"
#include "platform/mfc/TestDriver.h"
#include "platform/testing/Sandbox.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace CV2004 {
namespace {

// The 264plus has a pressure of its own, 65. The strain gauge pressure, 64, is not on it and is
// replaced by 65 when a list is initialised.
constexpr int kTemperature = 81, kPressure = 65, kStrainGaugePressure = 64, kConductivity = 12;
constexpr int kITS90 = 6, kDecibars = 3;
// Neither sensor is on the 264plus of these tests, and nothing stands in for them.
constexpr int kAltimeter = 1, kChlorophyll = 21;

// The caller owns the result until it passes it to a row or an output variable through SetCalc.
CCalc* Variable(int calcID, int unitID, int ordinal = 0) {
  CCalc* calc = CreateCalcObject(calcID);
  calc->SetUnitID(unitID);
  calc->SetOrdinal(ordinal);
  return calc;
}

// A concrete list of a fixed display, as the fixed display's record is.
class CTestSelCalcData : public CSelCalcData {
 public:
  CTestSelCalcData() : CSelCalcData(kDisplayTypeFixed) {}
  CDisplaySettings* Clone() override { return new CTestSelCalcData(*this); }
  void CopyFrom(const CSelCalcData& other) override { CopySelCalcData(other); }
  BOOL IsEqual(const CSelCalcData& other) const override { return SelCalcDataEqual(other); }
  BOOL IsNotEqual(const CSelCalcData& other) const override { return !SelCalcDataEqual(other); }
};

// Differs only in the row class it makes. Reading a file creates its rows through NewRow, so this
// override is what gives the rows read back a column width.
class CTestScrolledData : public CTestSelCalcData {
 protected:
  CSelCalcRow* NewRow() const override { return new CSelCalcRow4ScrolledView; }
};

// An output's list, as the output settings records are.
class CTestTextexportData : public CTextexportData {
 public:
  // The 7 is the display type that MakeSelectVariablesData passes on to the dialog's list.
  CTestTextexportData() : CTextexportData(7) {}
  CTextexportData* Clone() const override { return new CTestTextexportData(*this); }
  int GetMaxVariables() const override { return 16; }
};

CSelCalcRow* Row(CCalc* calc, int digits, COLORREF text, COLORREF background) {
  auto* row = new CSelCalcRow;
  row->SetCalc(calc);
  row->m_nDecimalDigits = digits;
  row->m_crText = text;
  row->m_crBackground = background;
  return row;
}

// Leaves m_szFormat unmade. The tests that check a format thereby prove that reading, initialising
// or taking over a selection makes it.
CTextexportVariable* OutputVariable(CCalc* calc, int digits) {
  auto* variable = new CTextexportVariable;
  variable->SetCalc(calc);
  variable->m_nDecimalDigits = digits;
  return variable;
}

// Writes the record under the root "Test" and gives the file's text.
std::string WriteRecord(TWLXML::IDocObj* record, LONG* result = nullptr) {
  // Each call writes the same file again, so a text needed later has to be kept in a string.
  std::unique_ptr<TWLXML::CWriteDoc> doc(TWLXML::CDocFactory::CreateWriteDoc(0));
  EXPECT_EQ(doc->Open("record.xml"), 0);
  const LONG written = doc->AppendRootNode("Test", record);
  // Close has to repeat a failure: when the record could not be written, it returns XML_E_FAIL
  // even if closing itself went well.
  EXPECT_EQ(doc->Close(), written == 0 ? 0 : TWLXML::XML_E_FAIL);
  if (result) *result = written;
  // Read only after Close, when the document is complete on disk.
  return tw::testing::ReadFile("record.xml");
}

// Returns the record's own verdict: 0 when it was read in full, 1 when it is usable but something
// was missing or dropped, and XML_E_FAIL when it is not to be used.
LONG ReadRecord(const std::string& text, TWLXML::IDocObj* record) {
  tw::testing::WriteFile("fixture.xml", text);
  std::unique_ptr<TWLXML::CReadDoc> doc(TWLXML::CDocFactory::CreateReadDoc(1));
  EXPECT_EQ(doc->Open("fixture.xml"), 0);
  return doc->GetRootNode("Test", record);
}

// Changes the first occurrence only, so a fragment that stands in several rows affects the first
// of them. A fragment that is not found fails the test; otherwise a case would go on with the
// unchanged file and prove nothing.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// The instrument configuration of the calculator, for re-initialisation.
class SelectionRecords : public ::testing::Test {
 protected:
  // The calculator is given the configuration before its shared calculation is set up, and the
  // setup manager is created before both.
  void SetUp() override {
    m_ctd.reset(CreateCTDObject(CTD_264PLUS));
    tw::instruments::FillTypicalCalibration(*m_ctd);
    ASSERT_TRUE(CProgramSetupManager::Create());
    CCastviewCalculator::SetCTD(m_ctd.get());
    ASSERT_EQ(CCastviewCalculator::SetupSharedCalc(), 0u);
  }
  void TearDown() override {
    // The calculator holds a plain pointer to m_ctd, which is freed after TearDown, so the pointer
    // is cleared first.
    CCastviewCalculator::SetCTD(nullptr);
    CProgramSetupManager::Cleanup();
  }
  std::unique_ptr<CCTD> m_ctd;
};

// The sample list for the tests below. Its values are distinct so that a field read into the wrong
// place shows. Tests cut it by its text: row 0's colours appear in the file as 65280 and 128, row
// 1's as 16777215 and 0, and only row 1 has 4 digits.
CTestSelCalcData ThreeRows() {
  CTestSelCalcData data;
  data.m_rows.Add(Row(Variable(kPressure, kDecibars), 2, 0x00FF00, 0x000080));
  data.m_rows.Add(Row(Variable(kTemperature, kITS90), 4, 0xFFFFFF, 0));
  data.m_rows.Add(Row(Variable(kConductivity, 41), 5, 0x0000FF, 0xC0C0C0));
  data.m_dSecBetweenUpdate = 2.5;
  data.m_nPixelX = 7;
  data.m_nPixelY = 15;
  data.m_nMaxExtent = 123;
  data.m_rcPosition = RECT{10, 20, 310, 220};
  // 44 is the size of a WINDOWPLACEMENT: three 4-byte numbers, two points of 8 bytes and a
  // rectangle of 16.
  data.m_windowPlacement.length = 44;
  data.m_windowPlacement.showCmd = 1;
  data.m_windowPlacement.rcNormalPosition = RECT{10, 20, 310, 220};
  return data;
}

TEST_F(SelectionRecords, ASelCalcDataRoundTripsAndEveryFieldCounts) {
  CTestSelCalcData written = ThreeRows();
  // Starts at a value that is not success, so the check below holds only if WriteRecord has stored
  // a result.
  LONG result = -1;
  const std::string text = WriteRecord(&written, &result);
  ASSERT_EQ(result, 0);
  // Size is the number of rows, and the row index counts from 0, so the last of three rows has
  // index 2. The interval is written with six decimals.
  EXPECT_NE(text.find("<SelCalcData Size=\"3\" >"), std::string::npos) << text;
  EXPECT_NE(text.find("<SelCalcRow index=\"2\" >"), std::string::npos) << text;
  EXPECT_NE(text.find("<SecBetweenUpdate value=\"2.500000\" />"), std::string::npos) << text;

  CTestSelCalcData read;
  ASSERT_EQ(ReadRecord(text, &read), 0);
  EXPECT_TRUE(read.IsEqual(written));
  // Checked one by one, because the equality tests below do not show that IsEqual looks at these
  // three.
  EXPECT_EQ(read.m_nPixelX, 7);
  EXPECT_EQ(read.m_nPixelY, 15);
  EXPECT_EQ(read.m_nMaxExtent, 123);
  EXPECT_EQ(WriteRecord(&read), text) << "written again byte for byte";

  // Equality covers each row's colours and digits, the interval and the position.
  auto differs = [&](auto change) {
    CTestSelCalcData other(written);
    change(other);
    return other.IsNotEqual(written) && !other.IsEqual(written);
  };
  EXPECT_FALSE(differs([](CTestSelCalcData&) {}));
  EXPECT_TRUE(differs([](CTestSelCalcData& d) { d.m_rows[1]->m_crBackground = 1; }));
  EXPECT_TRUE(differs([](CTestSelCalcData& d) { d.m_rows[2]->m_nDecimalDigits = 1; }));
  EXPECT_TRUE(differs([](CTestSelCalcData& d) { d.m_dSecBetweenUpdate = 1; }));
  EXPECT_TRUE(differs([](CTestSelCalcData& d) { d.m_rcPosition.left = 0; }));
  EXPECT_TRUE(differs([](CTestSelCalcData& d) { d.SetDsaPath("/a/b.dsa"); }));
  // The array holds plain pointers, so the row is deleted before its place is removed.
  EXPECT_TRUE(differs([](CTestSelCalcData& d) { delete d.m_rows[2]; d.m_rows.RemoveAt(2); }));

  // A copy owns its rows: changing the original leaves it alone.
  CTestSelCalcData copy;
  copy.CopyFrom(written);
  // Row 0 of the original turns from pressure into temperature. If the copy shared its rows, it
  // would follow.
  written.m_rows[0]->SetCalc(Variable(kTemperature, kITS90));
  EXPECT_EQ(copy.GetCalc(0)->GetCalcID(), kPressure);
  EXPECT_THROW(
      {
        try {
          // Index 3 is one past the last row. The exception is thrown as a pointer in the MFC
          // manner and must be released with Delete, so it is caught here and an int is thrown in
          // its place for EXPECT_THROW to see.
          copy.GetCalc(3);
        } catch (CInvalidArgException* e) {
          e->Delete();
          throw 1;
        }
      },
      int);
}

// Breaks one part of a good file at a time. A damaged row costs that row alone, a missing interval
// or surplus Size gives 1, and a missing position, text size or Size makes the whole record fail.
TEST_F(SelectionRecords, ReadingASelCalcDataKeepsWhatIsUsable) {
  CTestSelCalcData three = ThreeRows();
  const std::string text = WriteRecord(&three);
  const std::string secondRow = text.substr(text.find("<SelCalcRow index=\"1\" >"));
  const std::string secondCalcID = "<CalcID value=\"81\" />";
  // The rows are compared only when the result is 0 or 1; after XML_E_FAIL the content does not
  // count.
  struct Case {
    const char* what;
    std::string file;
    LONG result;
    int rows;
  };
  // For example, CalcID 9999 in row 1 drops that row and leaves 2 with result 1, while Size 4 over
  // three rows keeps all 3 and also gives 1. Taking showCmd out of the window placement still
  // gives 0, so the placement is optional.
  const Case cases[] = {
      {"Size 0", Replace(text, "Size=\"3\"", "Size=\"0\""), TWLXML::XML_E_FAIL, 0},
      {"no Size", Replace(text, " Size=\"3\"", ""), TWLXML::XML_E_FAIL, 0},
      {"a Size beyond any list", Replace(text, "Size=\"3\"", "Size=\"2000000000\""), TWLXML::XML_E_FAIL, 0},
      {"an unknown CalcID", Replace(text, secondCalcID, "<CalcID value=\"9999\" />"), 1, 2},
      {"a row without CalcID", Replace(text, secondCalcID, ""), 1, 2},
      {"a Size above the rows present", Replace(text, "Size=\"3\"", "Size=\"4\""), 1, 3},
      {"no SecBetweenUpdate", Replace(text, "<SecBetweenUpdate value=\"2.500000\" />", ""), 1, 3},
      {"no Position", Replace(text, "<Position left=\"10\" top=\"20\" right=\"310\" bottom=\"220\" />", ""),
       TWLXML::XML_E_FAIL, 3},
      {"no PixelY", Replace(text, "<PixelY value=\"15\" />", ""), TWLXML::XML_E_FAIL, 3},
      {"no WindowPlacement", Replace(text, "<showCmd value=\"1\" />", ""), 0, 3},
      {"no SelCalcData", Replace(Replace(text, "<SelCalcData Size", "<Other Size"), "</SelCalcData>", "</Other>"),
       TWLXML::XML_E_FAIL, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CTestSelCalcData read;
    EXPECT_EQ(ReadRecord(c.file, &read), c.result);
    if (c.result != TWLXML::XML_E_FAIL) {
      EXPECT_EQ(read.GetCalcCount(), c.rows);
      // A row that could not be read is left out altogether; it does not stay behind as a row
      // without a variable.
      for (int i = 0; i < read.GetCalcCount(); ++i) EXPECT_NE(read.GetCalc(i), nullptr);
    }
  }

  // A row without its colours and digits is white on black with 0 digits.
  {
    // Row 1 loses its colours and its digits. Its colours were white on black already, so row 0
    // loses its colours too: there the change from green shows that the defaults were applied.
    std::string bare = Replace(text, "<Fore value=\"16777215\" />", "");
    bare = Replace(bare, "<Back value=\"0\" />", "");
    bare = Replace(bare, "<DecimalDigits value=\"4\" />", "");
    bare = Replace(Replace(bare, "<Fore value=\"65280\" />", ""), "<Back value=\"128\" />", "");
    CTestSelCalcData read;
    ASSERT_EQ(ReadRecord(bare, &read), 1);
    EXPECT_EQ(read.m_rows[0]->m_crText, 0xFFFFFFu);
    EXPECT_EQ(read.m_rows[0]->m_crBackground, 0u);
    // Row 0 kept its digits in the file, so losing the colours must not reset them.
    EXPECT_EQ(read.m_rows[0]->m_nDecimalDigits, 2);
    EXPECT_EQ(read.m_rows[1]->m_nDecimalDigits, 0);
  }
  // The placement's length is the structure's own whatever the file says.
  {
    CTestSelCalcData read;
    // A wrong length is put right without a complaint: the result is 0, and the rectangle after it
    // is still taken from the file.
    ASSERT_EQ(ReadRecord(Replace(text, "<length value=\"44\" />", "<length value=\"12\" />"), &read), 0);
    EXPECT_EQ(read.m_windowPlacement.length, 44u);
    EXPECT_EQ(read.m_windowPlacement.rcNormalPosition.right, 310);
  }
}

// Digits from a file are bounded by what the grids take (0 to 9): a number
// beyond is clamped with a warning naming the variable, for a display's row
// and an output's variable alike.
TEST_F(SelectionRecords, DecimalDigitsFromAFileStayWithinWhatTheGridsTake) {
  const std::string log = (tw::testing::SandboxDir() / "log.txt").string();
  // The log goes to the sandbox so that the warnings can be read back below.
  TWUtility::CDiagnostics::Initialize(log.c_str(), 3, 1);
  CTestSelCalcData three = ThreeRows();
  const std::string display = WriteRecord(&three);
  CTestTextexportData output;
  output.m_variables.Add(OutputVariable(Variable(kTemperature, kITS90), 4));
  const std::string outputs = WriteRecord(&output);
  // The limits 0 and 9 are there as well as values on either side of them, so a bound that is off
  // by one would show.
  const struct {
    const char* digits;
    int used;
  } cases[] = {{"2147483647", 9}, {"2000000000", 9}, {"10", 9}, {"-1", 0}, {"9", 9}, {"0", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.digits);
    const std::string digits = std::string("<DecimalDigits value=\"") + c.digits + "\" />";
    CTestSelCalcData row;
    // The result stays 0: a clamped number does not make the record incomplete. Only row 1 has 4
    // digits in this file, so it is the row that changes.
    ASSERT_EQ(ReadRecord(Replace(display, "<DecimalDigits value=\"4\" />", digits), &row), 0);
    EXPECT_EQ(row.m_rows[1]->m_nDecimalDigits, c.used);
    CTestTextexportData variable;
    ASSERT_EQ(ReadRecord(Replace(outputs, "<DecimalDigits value=\"4\" />", digits), &variable), 0);
    EXPECT_EQ(variable.m_variables[0]->m_nDecimalDigits, c.used);
    char format[32];
    // The expected format is built from the clamped digits: 9 gives "%20.9f" and 0 gives "%11.0f".
    // A format built from the number in the file would ask for a huge width.
    std::snprintf(format, sizeof format, "%%%d.%df", c.used + 11, c.used);
    EXPECT_STREQ(variable.m_variables[0]->m_szFormat, format);
  }
  const std::string warnings = tw::testing::ReadFile(log);
  EXPECT_NE(warnings.find("Warning: DecimalDigits = 2147483647 of Temperature [ITS-90, deg C] is outside 0 to 9; 9 is "
                          "used."),
            std::string::npos)
      << warnings;
  // A 9 in the file is within the range and must not be reported. The blank after the 9 ends the
  // number, so a longer one starting with 9 would not match.
  EXPECT_EQ(warnings.find("DecimalDigits = 9 "), std::string::npos);
  TWUtility::CDiagnostics::Cleanup();
}

// With nobody at the screen the log is not where a person looks: the
// setting not taken is said on standard error as well; with a person
// there, in the log alone.
TEST_F(SelectionRecords, AClampedDecimalDigitsIsToldOnStandardErrorWhenNobodyIsAtTheScreen) {
  CTestSelCalcData three = ThreeRows();
  // The file is prepared before the capture starts, so only what reading says on standard error is
  // compared.
  const std::string display =
      Replace(WriteRecord(&three), "<DecimalDigits value=\"4\" />", "<DecimalDigits value=\"2000000000\" />");
  const std::string told =
      "Warning: DecimalDigits = 2000000000 of Temperature [ITS-90, deg C] is outside 0 to 9; 9 is used.\n";
  for (const bool person : {false, true}) {
    SCOPED_TRACE(person ? "a person at the screen" : "nobody at the screen");
    // The driver stands for the person at the screen: with one alive, the message must stay off
    // standard error. It belongs to a single pass of the loop, so it is gone when the pass ends.
    std::optional<tw::mfc::TestDriver> driver;
    if (person) driver.emplace();
    CTestSelCalcData row;
    ::testing::internal::CaptureStderr();
    ASSERT_EQ(ReadRecord(display, &row), 0);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(row.m_rows[1]->m_nDecimalDigits, 9);
    // Compared as a whole, so the message has to come exactly once.
    EXPECT_EQ(err, person ? "" : told);
  }
}

TEST_F(SelectionRecords, AScrolledRowKeepsItsColumnWidth) {
  CTestSelCalcData data = ThreeRows();
  CTestScrolledData scrolled;
  for (const CSelCalcRow* row : data.m_rows) {
    auto* column = new CSelCalcRow4ScrolledView;
    // Assigns only the part both classes share: variable, digits and colours. The column width is
    // not touched, so rows 1 and 2 keep the 0 of a new row.
    static_cast<CSelCalcRow&>(*column) = *row;
    scrolled.m_rows.Add(column);
  }
  static_cast<CSelCalcRow4ScrolledView*>(scrolled.m_rows[0])->m_nColumnWidth = 12;
  const std::string text = WriteRecord(&scrolled);
  EXPECT_NE(text.find("<ColumnWidth value=\"12\" />"), std::string::npos);
  CTestScrolledData read;
  // Takes the first width of 0 out of the file, which is row 1's. Row 0 then has 12, row 1 has no
  // width and row 2 has 0, which covers the three cases checked below.
  ASSERT_EQ(ReadRecord(Replace(text, "<ColumnWidth value=\"0\" />", ""), &read), 0);
  // Gives null for a row of the plain class, so the check on row 0 also proves that the list read
  // back made scrolled rows.
  auto column = [&](int i) { return dynamic_cast<CSelCalcRow4ScrolledView*>(read.m_rows[i]); };
  ASSERT_NE(column(0), nullptr);
  EXPECT_EQ(column(0)->m_bColumnWidthSet, 1);
  EXPECT_EQ(column(0)->m_nColumnWidth, 12);
  EXPECT_EQ(column(1)->m_bColumnWidthSet, 0) << "missing";
  EXPECT_EQ(column(2)->m_bColumnWidthSet, 0) << "a width of 0";
  std::unique_ptr<CSelCalcRow> clone(read.m_rows[0]->Clone());
  EXPECT_NE(dynamic_cast<CSelCalcRow4ScrolledView*>(clone.get()), nullptr) << "a clone is of the row's own class";
}

// A display's row has a place on the screen, so a variable the instrument lacks keeps its row, and
// one with a counterpart on the instrument is replaced by it.
TEST_F(SelectionRecords, ADisplayListKeepsUnsupportedRowsAndTakesSubstitutes) {
  CTestSelCalcData data;
  data.m_rows.Add(Row(Variable(kStrainGaugePressure, kDecibars), 2, 0, 0));
  data.m_rows.Add(Row(CreateCalcObject(kAltimeter), 3, 0, 0));
  data.m_rows.Add(Row(Variable(kTemperature, kITS90), 4, 0, 0));
  // Starts at -1 so that a call that does not store its answer is noticed.
  int changed = -1;
  EXPECT_TRUE(data.InitializeAllCalcObjects(m_ctd.get(), &changed));
  // Pressure was replaced; the altimeter that stays in its row does not raise the number.
  EXPECT_EQ(changed, 1);
  ASSERT_EQ(data.GetCalcCount(), 3);
  EXPECT_EQ(data.GetCalc(0)->GetCalcID(), kPressure) << "the 264plus' own pressure sensor";
  EXPECT_EQ(data.GetCalc(1)->GetCalcID(), kAltimeter) << "kept, shown as 0.0";
  EXPECT_EQ(CCastviewCalculator::GetValue(data.GetCalc(1)), 0.0);

  // A second pass finds the pressure already replaced and reports 0, so initialising again does no
  // harm.
  data.InitializeAllCalcObjects(m_ctd.get(), &changed);
  EXPECT_EQ(changed, 0);
  CTestSelCalcData empty;
  // A list without rows has nothing to show and gives false.
  EXPECT_FALSE(empty.InitializeAllCalcObjects(m_ctd.get(), &changed));
}

// An output has no use for a variable that cannot be calculated, so here the row is dropped where
// a display would keep it. An empty place goes the same way.
TEST_F(SelectionRecords, AnOutputListDropsWhatCannotBeCalculated) {
  CTestTextexportData list;
  list.m_variables.Add(OutputVariable(CreateCalcObject(kAltimeter), 3));
  list.m_variables.Add(nullptr);
  list.m_variables.Add(OutputVariable(Variable(kStrainGaugePressure, kDecibars), 0));
  int changed = -1;
  EXPECT_TRUE(list.InitializeAllCalcObjects(m_ctd.get(), &changed));
  EXPECT_EQ(changed, 1);
  // Of the altimeter, the empty place and the strain gauge pressure only the last remains, as the
  // 264plus' own pressure and now at index 0.
  ASSERT_EQ(list.GetCalcCount(), 1);
  EXPECT_EQ(list.GetCalc(0)->GetCalcID(), kPressure);
  // The format is made along with the replacement: 0 digits give a width of 11.
  EXPECT_STREQ(list.m_variables[0]->m_szFormat, "%11.0f");

  CTestTextexportData unsupported;
  unsupported.m_variables.Add(OutputVariable(CreateCalcObject(kAltimeter), 3));
  unsupported.m_variables.Add(OutputVariable(CreateCalcObject(kChlorophyll), 3));
  // When every variable is dropped, the answer is false and the list is left empty.
  EXPECT_FALSE(unsupported.InitializeAllCalcObjects(m_ctd.get(), &changed));
  EXPECT_EQ(unsupported.GetCalcCount(), 0);
}

// The width is 11 plus the digits, so columns line up at any setting. The 11 includes the decimal
// point: with 3 digits a field of 14 has 3 decimals, the point and 10 places before it.
TEST(TextexportVariable, TheFormatGivesElevenCharactersBeforeTheDecimals) {
  const std::pair<int, const char*> cases[] = {{0, "%11.0f"}, {3, "%14.3f"}, {9, "%20.9f"}};
  for (const auto& [digits, format] : cases) {
    CTextexportVariable variable;
    variable.m_nDecimalDigits = digits;
    variable.MakeFormat();
    EXPECT_STREQ(variable.m_szFormat, format);
  }
  char text[64];
  std::snprintf(text, sizeof text, "%14.3f", 12.3456);
  // "12.346" has six characters, so a field of 14 puts eight blanks before it.
  EXPECT_EQ(std::string(text), "        12.346");
}

// Needs no instrument configuration, as nothing here is initialised or calculated. The steps share
// one list, and the empty place added near the end would alter the report if it came earlier.
TEST(TextexportData, XmlRoundTripReportAndSelectionList) {
  CTestTextexportData list;
  // The list takes the calc over; this pointer is kept to ask for its name in the report and is
  // valid as long as the variable stays in the list.
  CCalc* temperature = Variable(kTemperature, kITS90, 1);
  list.m_variables.Add(OutputVariable(temperature, 4));
  list.m_variables.Add(OutputVariable(Variable(kPressure, kDecibars), 1));
  const std::string text = WriteRecord(&list);
  EXPECT_NE(text.find("<ArrayOfVariables Size=\"2\" >"), std::string::npos) << text;
  EXPECT_NE(text.find("<Variable index=\"1\" >"), std::string::npos) << text;

  CTestTextexportData read;
  ASSERT_EQ(ReadRecord(text, &read), 0);
  EXPECT_TRUE(read == list);
  // The format is not taken for granted after reading: 4 digits must have given a width of 15.
  EXPECT_STREQ(read.m_variables[0]->m_szFormat, "%15.4f");
  EXPECT_EQ(read.GetCalc(0)->GetOrdinal(), 1);

  // The first broken variable ends the reading; its place and later ones stay empty.
  CTestTextexportData broken;
  EXPECT_EQ(ReadRecord(Replace(text, "<CalcID value=\"81\" />", "<CalcID value=\"9999\" />"), &broken),
            TWLXML::XML_E_FAIL);
  // Both places exist because Size says 2. The pressure after the broken variable is sound in the
  // file, yet it is not read.
  EXPECT_EQ(broken.GetCalcCount(), 2);
  EXPECT_EQ(broken.GetCalc(0), nullptr);
  EXPECT_EQ(broken.GetCalc(1), nullptr);
  CTestTextexportData negative;
  EXPECT_EQ(ReadRecord(Replace(text, "Size=\"2\"", "Size=\"-1\""), &negative), TWLXML::XML_E_FAIL);

  std::ostringstream report;
  // The 3 is the indent in blanks before each line.
  list.WriteReport(report, 3);
  EXPECT_EQ(report.str(),
            "   Variables:\n"
            "   Digits   Variable Name [units]\n"
            "   ------   ---------------------\n"
            "    4       " + temperature->FullName() + "\n"
            "    1       " + list.GetCalc(1)->FullName() + "\n");
  std::ostringstream empty;
  CTestTextexportData().WriteReport(empty, 0);
  EXPECT_EQ(empty.str(), "No variables are selected.\n");

  // The dialog's list and back: identifiers, units, ordinals and digits kept.
  list.m_variables.Add(nullptr);
  std::unique_ptr<CSelectVariablesData> selection(list.MakeSelectVariablesData());
  ASSERT_NE(selection, nullptr);
  // The dialog's list carries the output's 7 and is given white as text colour, though an output
  // has no colours of its own.
  EXPECT_EQ(selection->GetDisplayType(), 7);
  ASSERT_EQ(selection->GetCalcCount(), 3);
  EXPECT_EQ(selection->m_rows[0]->m_nDecimalDigits, 4);
  EXPECT_EQ(selection->m_rows[0]->m_crText, 0xFFFFFFu);
  // The empty place is passed on as an empty row, so the positions in both lists still agree.
  EXPECT_EQ(selection->m_rows[2], nullptr);
  EXPECT_EQ(selection->WriteXML(nullptr), TWLXML::XML_E_FAIL);
  CTestTextexportData back;
  back.SetFromSelectVariablesData(*selection);
  // The empty third place must survive the way back too, or the lists would differ in length.
  EXPECT_TRUE(back == list);
  EXPECT_STREQ(back.m_variables[1]->m_szFormat, "%12.1f");
  // One changed number of digits is enough to make two lists unequal.
  back.m_variables[0]->m_nDecimalDigits = 3;
  EXPECT_FALSE(back == list);
}

// Size 0 leaves the text as it is, and 1 and 2 enlarge it. A size below 0 counts as 0 and one
// above 2 as 2, so an odd setting still gives a usable factor.
TEST(TextSizeFactors, ScaleWidthsAndHeights) {
  const struct {
    int size;
    double x, y;
  } cases[] = {{-1, 1.0, 1.0}, {0, 1.0, 1.0}, {1, 1.4, 1.5}, {2, 1.8, 2.0}, {5, 1.8, 2.0}};
  for (const auto& c : cases) {
    // Compared exactly, so the functions have to give these very values and not a rounded result.
    EXPECT_EQ(GetTextSizeXFactor(c.size), c.x) << c.size;
    EXPECT_EQ(GetTextSizeYFactor(c.size), c.y) << c.size;
  }
}

}  // namespace
}  // namespace CV2004

