/*
 * Checks and converts edit texts, parses dates, fills the line-type list, browses for a folder and
 * answers small questions for the shell's windows. The functions hold no state of their own
 * between calls. ValidateNumberEdit rests on IsNumberText, and the two quiet readers share a guard
 * that changes the utility library's error modes for the length of one call. Where the number
 * check, the date parser or the folder browser returns false, the caller's output value is left as
 * it was.
 */
#include "castview/hub/ShellHelpers.h"

#include <cstdio>
#include <cstring>
#include <strings.h>

#include "platform/config/CTD.h"
#include "platform/mfc/CommonDialogs.h"
#include "platform/os/DebugOutput.h"
#include "platform/os/Shell.h"
#include "platform/utility/EditHelpers.h"

namespace CV2004 {

bool IsNumberText(const std::string& text, bool allowMinus) {
  // An empty text has to pass here, since the digit count below would refuse it.
  if (text.empty()) return true;
  int points = 0, digits = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c >= '0' && c <= '9')
      ++digits;
    else if (c == '.')
      ++points;
    else if (!(c == '-' && allowMinus && i == 0))
      return false;
  }
  // "12.5" counts one point and three digits and passes; "1.2.3" fails on its points, and "." or a
  // lone "-" fails for want of a digit.
  return points <= 1 && digits >= 1;
}

bool ValidateNumberEdit(CWnd* window, CString& text) {
  if (!window) return false;
  CString now;
  window->GetWindowText(now);
  if (IsNumberText(static_cast<const char*>(now), false)) {
    text = now;
    return true;
  }
  // `text` still holds the last accepted value, so writing it back undoes the edit in the window.
  window->SetWindowText(text);
  return false;
}

namespace {

// Error exceptions off and messages on for one conversion.
class CQuietEditModes {
 public:
  // The modes are read in the initialisers, before the body changes them, so the destructor can
  // put the caller's settings back.
  CQuietEditModes() : m_bException(TWUtility::IsEditErrorException()), m_bMessage(TWUtility::IsEditErrorMsg()) {
    TWUtility::SetEditErrorException(FALSE);
    TWUtility::SetEditErrorMsg(TRUE);
  }
  ~CQuietEditModes() {
    TWUtility::SetEditErrorException(m_bException);
    TWUtility::SetEditErrorMsg(m_bMessage);
  }
  // A copy would restore the modes a second time, at the end of its own life.
  CQuietEditModes(const CQuietEditModes&) = delete;
  CQuietEditModes& operator=(const CQuietEditModes&) = delete;

 private:
  BOOL m_bException, m_bMessage;
};

}  // namespace

bool EditToDoubleQuiet(CWnd* edit, double& value, const char* fieldName) {
  // The guard needs a name: an unnamed temporary would end with this statement and restore the
  // modes before the conversion ran.
  CQuietEditModes quiet;
  return TWUtility::EditToDouble(edit, value, fieldName) != FALSE;
}

bool EditToDoubleTestQuiet(CWnd* edit, double& value, const char* fieldName, int test, double limit) {
  CQuietEditModes quiet;
  return TWUtility::EditToDoubleTest(edit, value, test, limit, fieldName) != FALSE;
}

void FillLineTypeCombo(CWnd* combo, int selected) {
  static const TWUtility::SComboItem kLineTypes[] = {
      {"Thin Solid", 0},      {"Dash", 1},         {"Dot", 2},
      {"Dash Dot", 3},        {"Dash Dot Dot", 4}, {"Medium Solid", 5},
      {"Thick Solid", 6},     {"Medium Thin Solid", 9}, {"Medium Thick Solid", 10},
      {"Extra Thick Solid", 11},
  };
  // The 10 must follow the length of the table. Values are not list positions: 7 and 8 are
  // skipped, so "Medium Thin Solid" stands at index 7 with the value 9.
  TWUtility::FillCombo(combo, kLineTypes, 10, selected);
}

double Clamp(double value, double minimum, double maximum) {
  if (value < minimum) return minimum;
  if (value > maximum) return maximum;
  return value;
}

const char* YesNoText(int flag) { return flag ? "YES" : "NO"; }

bool InstrumentSupportsWaterSampler(int type) {
  switch (type) {
    case 2: case 3: case 5: case 7: case 8: case 11: case 15:
      return true;
    default:
      return false;
  }
}

bool ParseDateTimeText(const std::string& text, struct tm* out) {
  if (!out) return false;
  static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  char monthWord[64] = {}, dayWord[64] = {};
  int year = 0, hour = 0, minute = 0, second = 0;
  // "03/05/13 14:07:59" fills just the two words here, which makes the count 2 and leads on to the
  // slash form below.
  if (std::sscanf(text.c_str(), "%63s %63s %d %d:%d:%d", monthWord, dayWord, &year, &hour, &minute, &second) == 6) {
    const int day = std::atoi(dayWord);
    for (int month = 0; month < 12; ++month) {
      // Three letters decide, in either case, so "March" and "MAR" both give month 2, counted from
      // 0 as struct tm does.
      if (strncasecmp(monthWord, kMonths[month], 3) != 0) continue;
      if (day < 1 || day > 31 || hour < 0 || hour > 23 || minute < 0 || minute > 59) return false;
      out->tm_sec = second;
      out->tm_min = minute;
      out->tm_hour = hour;
      out->tm_mday = day;
      out->tm_mon = month;
      out->tm_year = year - 1900;
      return true;
    }
  }
  int month = 0, day = 0;
  if (std::sscanf(text.c_str(), "%d/%d/%d %d:%d:%d", &month, &day, &year, &hour, &minute, &second) != 6) return false;
  if (month < 1 || month > 12 || year < 0 || day < 1 || day > 31 || hour < 0 || hour > 23 || minute < 0 ||
      minute > 59)
    return false;
  // Two-digit years turn at 78: 13 becomes 2013 and 78 becomes 2078, but 79 becomes 1979. Years
  // from 100 to 1978 are refused; later ones stay as typed.
  if (year <= 78)
    year += 2000;
  else if (year <= 99)
    year += 1900;
  else if (year <= 1978)
    return false;
  out->tm_sec = second;
  out->tm_min = minute;
  out->tm_hour = hour;
  out->tm_mday = day;
  out->tm_mon = month - 1;
  out->tm_year = year - 1900;
  return true;
}

int OpenInNotepad(const std::string& path) {
  tw::os::StartTextViewer(path);  // a failed start is not reported, as before
  return 1;
}

bool BrowseForFolderPath(std::string& path, CWnd* owner, const char* title) {
  char display[MAX_PATH] = {};
  BROWSEINFO info;
  info.hwndOwner = owner ? owner->GetSafeHwnd() : nullptr;
  info.pszDisplayName = display;
  info.lpszTitle = title;
  info.lpfn = [](HWND hwnd, UINT message, LPARAM, LPARAM) -> int {
    if (message == BFFM_INITIALIZED) ::SendMessage(hwnd, BFFM_SETSELECTION, TRUE, reinterpret_cast<LPARAM>(""));
    return 0;
  };
  LPITEMIDLIST chosen = SHBrowseForFolder(&info);
  if (!chosen) return false;
  char folder[MAX_PATH] = {};
  const bool ok = SHGetPathFromIDList(chosen, folder) != FALSE;
  // Freed before the result is tested, so that the failing path releases the list too.
  ILFree(chosen);
  if (!ok) return false;
  // 259 is MAX_PATH less the terminating NUL.
  path.assign(folder, strnlen(folder, 259));
  return true;
}

bool HasPressureSensor(const CCTD* configuration) {
  bool present = false;
  if (configuration) {
    for (int type = 44; type <= 49 && !present; ++type) present = configuration->FindSensor(type, 0) >= 0;
  }
  OutputDebugString(present ? "-->>Pressure Sensor PRESENT!!!\n" : "-->>Pressure Sensor NOT present!!!\n");
  return present;
}

}  // namespace CV2004
