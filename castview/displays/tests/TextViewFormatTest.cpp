// The text displays' value formatters as one table, and the formatter each
// variable gets.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>

#include "castview/displays/TextViewFormat.h"
#include "castview/hub/CastviewCalculator.h"
#include "castview/hub/ProgramSetupManager.h"
#include "platform/calc/Calc.h"
#include "platform/config/TW_ConfigCTD.h"
#include "platform/instruments/Calibration.h"

namespace CV2004 {
namespace {

// The degree sign is the single byte 176 (0xB0), because the expected cells are compared byte for
// byte. A UTF-8 degree sign in a literal would be two bytes and would not match.
const std::string kDeg(1, static_cast<char>(176));

// Binds to an rvalue so that each row can pass a temporary formatter of its own class.
std::string Text(CTextViewFormat&& format, double value) {
  CString text;
  format.Format(value, text);
  return text.GetString();
}

TEST(TextViewFormat, EachFormatterTurnsAValueIntoItsCell) {
  struct Case {
    const char* what;
    // The cell is made only when the loop calls the lambda, so formatters of unrelated classes fit
    // in one table.
    std::function<std::string()> text;
    std::string expected;
  };
  // The rows fix the edges. 10.9999999 has 59.999994 minutes, which three decimals would round to
  // 60.000, so 11 degrees are expected. Longitude -180.5 still prints while 181 gives "?". The
  // time rows drop the fraction instead of rounding it: 86400.9 on a clock that starts in 2000 is
  // 2 January, 00:00:00.
  const Case cases[] = {
      {"general, 3 digits", [] { return Text(CTextViewFormatTypical("%-11.3f"), 12.3456); }, "12.346     "},
      {"exponent (three exponent digits, as the suite writes them)", [] { return Text(CTextViewFormatTypical("%12.3e"), 12345.6); }, "  1.235e+004"},
      {"yes", [] { return Text(CTextViewFormatYesNo(), 0.51); }, "yes"},
      {"exactly 0.5 is no", [] { return Text(CTextViewFormatYesNo(), 0.5); }, "no"},
      {"on", [] { return Text(CTextViewFormatOnOff(), 1.0); }, "on"},
      {"exactly 0.5 is off", [] { return Text(CTextViewFormatOnOff(), 0.5); }, "off"},
      {"modulo word", [] { return Text(CTextViewFormatModuloWord(), 0x0A0B0C + 0.7); }, " 10  11  12"},
      {"latitude 45.5", [] { return Text(CTextViewFormatLatitude(), 45.5); }, " 45" + kDeg + " 30.000' N"},
      {"latitude -12.25", [] { return Text(CTextViewFormatLatitude(), -12.25); }, " 12" + kDeg + " 15.000' S"},
      {"longitude 181", [] { return Text(CTextViewFormatLongitude(), 181.0); }, "?"},
      {"longitude -180.5", [] { return Text(CTextViewFormatLongitude(), -180.5); }, "180" + kDeg + " 30.000' W"},
      {"latitude 91", [] { return Text(CTextViewFormatLatitude(), 91.0); }, "?"},
      {"no number", [] { return Text(CTextViewFormatLatitude(), std::nan("")); }, "?"},
      // Minutes that would show as 60.000 are the next degree.
      {"carry into the degrees", [] { return Text(CTextViewFormatLatitude(), 10.9999999); }, " 11" + kDeg + "  0.000' N"},
      {"carry, west", [] { return Text(CTextViewFormatLongitude(), -179.99999999); }, "180" + kDeg + "  0.000' W"},
      {"system time below 1 s", [] { return Text(CTextViewFormatSystemTime(), 0.5); }, " "},
      {"system time", [] { return Text(CTextViewFormatSystemTime(), 1700000000.7); }, "Nov 14 2023 22:13:20"},
      {"instrument clock time", [] { return Text(CTextViewFormatNMEA_Y2K_Time(), 86400.9); }, "02 Jan 2000 00:00:00"},
      {"not supported", [] { return Text(CTextViewFormatNotSupported(), 1.0); }, "  "},
  };
  for (const Case& c : cases) EXPECT_EQ(c.text(), c.expected) << c.what;
}

class TextViewFormats : public ::testing::Test {
 protected:
  // The order matters: SetupSharedCalc answers kNoConfiguration unless SetCTD has run before it.
  void SetUp() override {
    m_ctd.reset(CreateCTDObject(CTD_264PLUS));
    tw::instruments::FillTypicalCalibration(*m_ctd);
    ASSERT_TRUE(CProgramSetupManager::Create());
    CCastviewCalculator::SetCTD(m_ctd.get());
    ASSERT_EQ(CCastviewCalculator::SetupSharedCalc(), 0u);
  }
  // The calculator's state is static and holds a bare pointer, so it has to let go of the
  // configuration before the fixture destroys m_ctd.
  void TearDown() override {
    CCastviewCalculator::SetCTD(nullptr);
    CProgramSetupManager::Cleanup();
  }
  // A unitID of -1 keeps the unit the new object came with. The calculation object is destroyed on
  // return, so the tests use the formatter without it.
  std::unique_ptr<CTextViewFormat> For(int calcID, int digits, int unitID = -1) {
    std::unique_ptr<CCalc> calc(CreateCalcObject(calcID));
    if (unitID >= 0) calc->SetUnitID(unitID);
    return std::unique_ptr<CTextViewFormat>(CreateTextViewFormat(calc.get(), digits));
  }
  std::unique_ptr<CCTD> m_ctd;
};

// Digits are limited at both ends: 40 gives 31 decimals and -3 gives none. 1.0 then takes 33
// characters, "1." and 31 zeros, more than the field width of 11. Comparing typeid demands the
// exact class, where dynamic_cast would also accept a derived one.
TEST_F(TextViewFormats, TheVariableChoosesItsFormatter) {
  auto general = For(65, 40);
  auto* typical = dynamic_cast<CTextViewFormatTypical*>(general.get());
  ASSERT_NE(typical, nullptr);
  EXPECT_STREQ(typical->GetFormat(), "%-11.31f") << "40 digits give 31 decimals";
  CString text;
  typical->Format(1.0, text);
  EXPECT_EQ(text.GetLength(), 33);
  auto negative = For(65, -3);
  EXPECT_STREQ(dynamic_cast<CTextViewFormatTypical*>(negative.get())->GetFormat(), "%-11.0f");
  EXPECT_EQ(typeid(*For(1, 2)), typeid(CTextViewFormatNotSupported)) << "no altimeter here";
  EXPECT_EQ(typeid(*For(42, 0)), typeid(CTextViewFormatModuloWord));
  EXPECT_EQ(typeid(*For(69, 0)), typeid(CTextViewFormatOnOff));
}

}  // namespace
}  // namespace CV2004
