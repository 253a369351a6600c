/*
 * Turns one value of a variable into the text of its display cell. CreateTextViewFormat picks the
 * formatter from the calculation's identifier, and Format can then be called for one value after
 * another, each time replacing the text in the caller's CString. Formatters keep nothing between
 * calls beyond what their constructor set. The angle and time formatters deal with undefined and
 * out-of-range values before they convert to an integer.
 */
#include "castview/displays/TextViewFormat.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "castview/hub/CastviewCalculator.h"
#include "platform/calc/Calc.h"
#include "platform/calc/VariableTable.h"
#include "platform/utility/DateTime.h"

namespace CV2004 {

namespace {

// The most decimals the cells show; a setting of more is shown with these.
constexpr int kMostDecimals = 31;
constexpr char kDegreeSign = static_cast<char>(176);
constexpr int kNmeaTimeUnit = 52;

int Decimals(int digits) { return std::clamp(digits, 0, kMostDecimals); }

// Truncated toward zero; a value beyond the range (or undefined) is held at its edge (0).
long long TruncateToInt64(double value) {
  // Only an undefined value differs from itself; std::clamp would pass it on, and its conversion
  // to an integer has no defined result.
  if (!(value == value)) return 0;
  // The edge of 9.0e18 lies just inside the 64-bit range (about 9.22e18), so the conversion stays
  // defined.
  return static_cast<long long>(std::clamp(value, -9.0e18, 9.0e18));
}

}  // namespace

void SplitDegreesAndMinutes(double value, int& degrees, double& minutes) {
  degrees = static_cast<int>(value);
  minutes = (value - degrees) * 60.0;
  // Minutes that round to 60.000 are the next degree.
  char shown[32];
  // The rounding is judged on the same %.3f that the cell prints: 47.999995 splits into 47 and
  // 59.9997, which prints as 60.000 and so becomes 48 and 0.
  std::snprintf(shown, sizeof shown, "%.3f", minutes);
  if (std::strtod(shown, nullptr) >= 60.0) {
    ++degrees;
    minutes = 0.0;
  }
}

CTextViewFormatTypical::CTextViewFormatTypical(const char* format) {
  std::snprintf(m_szFormat, sizeof m_szFormat, "%s", format ? format : "%g");
}

void CTextViewFormatTypical::Format(double value, CString& text) { text.Format(m_szFormat, value); }

void CTextViewFormatModuloWord::Format(double value, CString& text) {
  // The low 24 bits are shown, highest byte first: 0x010203 gives 1, 2 and 3, each padded to three
  // places.
  const int32_t n = CalcCTD::ModuloWordValue(value);
  text.Format("%3d %3d %3d", (n >> 16) & 0xFF, (n >> 8) & 0xFF, n & 0xFF);
}

void CTextViewFormatYesNo::Format(double value, CString& text) { text = value > 0.5 ? "yes" : "no"; }

void CTextViewFormatOnOff::Format(double value, CString& text) { text = value > 0.5 ? "on" : "off"; }

void CTextViewFormatLatLong::Format(double value, CString& text) {
  const double a = std::fabs(value);
  // The whole degrees above the limit (or no number at all) cannot be shown.
  if (!(a < m_dLimit + 1.0)) {
    text = "?";
    return;
  }
  int degrees = 0;
  double minutes = 0.0;
  SplitDegreesAndMinutes(a, degrees, minutes);
  // The letter follows the sign of the original value, because the angle is split from its
  // magnitude: -12.5 as a latitude gives 12 degrees 30.000' S. Zero takes the positive letter.
  text.Format("%3d%c %6.3f' %c", degrees, kDegreeSign, minutes, value < 0 ? m_cNegative : m_cPositive);
}

void CTextViewFormatNMEA_Y2K_Time::Format(double value, CString& text) {
  const auto seconds = static_cast<uint32_t>(TruncateToInt64(value));
  TWUtility::dateTime time;
  TWUtility::RTC_secondsToDateTime(time, seconds);
  char buffer[64];
  TWUtility::RTC_formatDateTimeStr(time, buffer, sizeof buffer);
  text = buffer;
}

void CTextViewFormatSystemTime::Format(double value, CString& text) {
  // The negated test also sends an undefined value to the blank cell.
  if (!(value >= 1.0)) {
    text = " ";
    return;
  }
  const TWUtility::dateTime time = TWUtility::SecondsToDateTime(TruncateToInt64(value), 1970);
  text.Format("%s %02d %d %02d:%02d:%02d", TWUtility::GetMonthName(time.month), time.day, time.year, time.hour,
              time.minute, time.second);
}

void CTextViewFormatNotSupported::Format(double /*value*/, CString& text) { text = "  "; }

CTextViewFormat* CreateTextViewFormat(CCalc* calc, int digits) {
  if (!CCastviewCalculator::IsSupported(calc)) return new (std::nothrow) CTextViewFormatNotSupported;
  char format[32];
  switch (calc->GetCalcID()) {
    case 9: case 43:
      return new (std::nothrow) CTextViewFormatYesNo;
    case 14: case 20: case 21: case 22: case 23: case 29: case 30: case 31: case 32: case 59: case 61: case 77:
    case 100:
      // With 3 digits this builds "%12.3e".
      std::snprintf(format, sizeof format, "%%12.%de", Decimals(digits));
      return new (std::nothrow) CTextViewFormatTypical(format);
    case 39:
      return new (std::nothrow) CTextViewFormatLatitude;
    case 40:
      return new (std::nothrow) CTextViewFormatLongitude;
    case 42:
      return new (std::nothrow) CTextViewFormatModuloWord;
    case 69:
      return new (std::nothrow) CTextViewFormatOnOff;
    case 85: case 117:
      return new (std::nothrow) CTextViewFormatSystemTime;
    case 125: case 126:
      if (calc->GetUnitID() == kNmeaTimeUnit) return new (std::nothrow) CTextViewFormatNMEA_Y2K_Time;
      break;
    default:
      break;
  }
  // Identifiers 125 and 126 with another unit end here too; 3 digits give "%-11.3f",
  // left-justified in 11 places.
  std::snprintf(format, sizeof format, "%%-11.%df", Decimals(digits));
  return new (std::nothrow) CTextViewFormatTypical(format);
}

}  // namespace CV2004
