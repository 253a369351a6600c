/*
 * Moves numbers between edit boxes and variables, and fills combo boxes from value tables. The
 * EditTo functions all end in EditToTest or EditToRange, which read the box through ReadEdit,
 * parse it with StringToDouble or StringToInt, check the limits and only then store the value.
 * Text or numbers that do not pass go to Refuse, which obeys two flags shared by the whole
 * process: show a message, and throw. CEditErrorModes changes both flags for the length of a
 * scope.
 */
#include "platform/utility/EditHelpers.h"

#include <atomic>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/os/NumberFormat.h"

namespace TWUtility {

namespace {

// Both modes start on. Each flag is atomic by itself, but the pair is not changed as one step, and
// a change reaches every thread.
std::atomic<BOOL> g_exception{TRUE};
std::atomic<BOOL> g_message{TRUE};

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The text without the blanks around it.
std::string_view Trimmed(LPCTSTR text) {
  // The result points into the caller's text, which must outlive it; null counts as empty.
  std::string_view s = text ? text : "";
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// from_chars takes no leading '+', which people do type.
std::string_view WithoutPlus(std::string_view s) {
  // "+5" becomes "5". "+-5" keeps its plus and is refused later; without the look at the second
  // character it would be read as -5.
  if (s.size() > 1 && s.front() == '+' && s[1] != '-' && s[1] != '+') s.remove_prefix(1);
  return s;
}

const char* FieldName(LPCTSTR name) { return name && *name ? name : "Field"; }

// %g shows six significant digits, so a limit of 0.1234567 appears as 0.123457 while the
// comparison uses the full value.
std::string Limit(double limit) { return tw::os::CrtFormat("%g", limit); }
std::string Limit(int limit) { return std::to_string(limit); }

// Tells the user (when messages are on), puts them back in the box and,
// in exception mode, throws; otherwise FALSE.
BOOL Refuse(CWnd* edit, const std::string& message) {
  // The message comes before the focus change, and the handle is tested after it, because a
  // message box runs a message loop in which the window may be destroyed.
  if (g_message) AfxMessageBox(message.c_str(), MB_OK | MB_ICONEXCLAMATION);
  if (edit->GetSafeHwnd()) {
    edit->SetFocus();
    edit->SendMessage(EM_SETSEL, 0, -1);
  }
  // Thrown last, when the user has been told and the text is selected. In this mode the caller
  // gets no FALSE from here.
  if (g_exception) AfxThrowUserException();
  return FALSE;
}

template <class T>
bool Passes(T value, int test, T limit) {
  // Codes outside 1 to 5 accept every value; EditToDouble and EditToInt pass 0 for this reason.
  switch (test) {
    case 1: return value > limit;
    case 2: return value >= limit;
    case 3: return value < limit;
    case 4: return value <= limit;
    case 5: return value != limit;
    default: return true;
  }
}

template <class T>
std::string TestMessage(const char* name, int test, T limit) {
  static const char* const kDemands[] = {" must be greater than ", " must be greater than or equal to ",
                                         " must be less than ", " must be less than or equal to ",
                                         " must not be equal to "};
  // Needs a code from 1 to 5, or the index leaves the table. EditToTest gets here only after
  // Passes has failed, which only those codes can do; Refusal checks the code itself.
  return std::string(name) + kDemands[test - 1] + Limit(limit) + ".";
}

template <class T>
std::string RangeMessage(const char* name, T low, T high) {
  return std::string(name) + " must be between " + Limit(low) + " and " + Limit(high) + ".";
}

// Reads the box into `parsed`; on a refused text it has told the user.
template <class T>
BOOL ReadEdit(CWnd* edit, T& parsed, LPCTSTR name) {
  // Without a window there is nobody to ask: FALSE, with neither message nor exception.
  if (!edit->GetSafeHwnd()) return FALSE;
  CString text;
  edit->GetWindowText(text);
  const char* field = FieldName(name);
  if (Trimmed(text).empty()) return Refuse(edit, std::string(field) + " must not be blank.");
  // Chosen at compile time, since each parser takes a reference to its own number type.
  if constexpr (std::is_same_v<T, double>) {
    if (!StringToDouble(text, parsed)) return Refuse(edit, std::string(field) + " requires a decimal value.");
  } else {
    if (!StringToInt(text, parsed)) return Refuse(edit, std::string(field) + " requires an integer value.");
  }
  return TRUE;
}

template <class T>
BOOL EditToTest(CWnd* edit, T& value, int test, T limit, LPCTSTR name) {
  // Parsed into a local, so that a refusal or an exception leaves the caller's value as it was.
  T parsed{};
  if (!edit || !ReadEdit(edit, parsed, name)) return FALSE;
  if (!Passes(parsed, test, limit)) return Refuse(edit, TestMessage(FieldName(name), test, limit));
  value = parsed;
  return TRUE;
}

template <class T>
BOOL EditToRange(CWnd* edit, T& value, T low, T high, LPCTSTR name) {
  T parsed{};
  if (!edit || !ReadEdit(edit, parsed, name)) return FALSE;
  // Both ends belong to the range: with 1 and 10, both 1 and 10 pass.
  if (parsed < low || parsed > high) return Refuse(edit, RangeMessage(FieldName(name), low, high));
  value = parsed;
  return TRUE;
}

}  // namespace

BOOL StringToDouble(LPCTSTR text, double& value) {
  const std::string_view s = WithoutPlus(Trimmed(text));
  double parsed = 0.0;
  // from_chars ignores the locale: the decimal sign is a point, and "1,5" stops at the comma and
  // is refused by the end check. It does read "inf" and "nan", which the isfinite test turns away.
  const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), parsed, std::chars_format::general);
  if (s.empty() || error != std::errc() || end != s.data() + s.size() || !std::isfinite(parsed)) return FALSE;
  value = parsed;
  return TRUE;
}

BOOL StringToInt(LPCTSTR text, int& value) {
  const std::string_view s = WithoutPlus(Trimmed(text));
  int parsed = 0;
  // "12.0" stops at the point and "2147483648" is out of range for a 32-bit int; both give FALSE.
  const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), parsed, 10);
  if (s.empty() || error != std::errc() || end != s.data() + s.size()) return FALSE;
  value = parsed;
  return TRUE;
}

void DoubleToEdit(double value, CWnd* edit, LPCTSTR format, int selectStart, int selectEnd) {
  if (!edit || !edit->GetSafeHwnd()) return;
  edit->SetWindowText(tw::os::CrtFormat(format ? format : "%g", value).c_str());
  // A negative start leaves the selection alone; 0 with an end of -1 selects the whole text.
  if (selectStart >= 0) edit->SendMessage(EM_SETSEL, static_cast<WPARAM>(selectStart), selectEnd);
}

void IntToEdit(int value, CWnd* edit) {
  if (edit && edit->GetSafeHwnd()) edit->SetWindowText(std::to_string(value).c_str());
}

BOOL EditToDouble(CWnd* edit, double& value, LPCTSTR name) { return EditToTest(edit, value, 0, 0.0, name); }
BOOL EditToDoubleTest(CWnd* edit, double& value, int test, double limit, LPCTSTR name) {
  return EditToTest(edit, value, test, limit, name);
}
BOOL EditToDoubleRange(CWnd* edit, double& value, double low, double high, LPCTSTR name) {
  return EditToRange(edit, value, low, high, name);
}
BOOL EditToInt(CWnd* edit, int& value, LPCTSTR name) { return EditToTest(edit, value, 0, 0, name); }
BOOL EditToIntTest(CWnd* edit, int& value, int test, int limit, LPCTSTR name) {
  return EditToTest(edit, value, test, limit, name);
}
BOOL EditToIntRange(CWnd* edit, int& value, int low, int high, LPCTSTR name) {
  return EditToRange(edit, value, low, high, name);
}

bool SValueRule::Accepts(double value) const {
  // In a range rule `limit` is the lower end, and `test` is not looked at.
  return range ? value >= limit && value <= high : Passes(value, test, limit);
}

std::string SValueRule::Refusal() const {
  if (range) return RangeMessage(FieldName(name), limit, high);
  if (test < 1 || test > 5) return std::string();
  return TestMessage(FieldName(name), test, limit);
}

BOOL EditToDoubleRule(CWnd* edit, double& value, const SValueRule& rule) {
  return rule.range ? EditToRange(edit, value, rule.limit, rule.high, rule.name)
                    : EditToTest(edit, value, rule.test, rule.limit, rule.name);
}

BOOL EditToIntRule(CWnd* edit, int& value, const SValueRule& rule) {
  // The rule holds doubles, so its limits are cut toward zero to fit an int box: 10.0 becomes 10.
  return rule.range ? EditToRange(edit, value, static_cast<int>(rule.limit), static_cast<int>(rule.high), rule.name)
                    : EditToTest(edit, value, rule.test, static_cast<int>(rule.limit), rule.name);
}

BOOL IsEditErrorException() { return g_exception; }
void SetEditErrorException(BOOL on) { g_exception = on ? TRUE : FALSE; }
BOOL IsEditErrorMsg() { return g_message; }
void SetEditErrorMsg(BOOL on) { g_message = on ? TRUE : FALSE; }

// The old modes are read in the initializer list, before the body overwrites them.
CEditErrorModes::CEditErrorModes(BOOL exception, BOOL message)
    : m_bException(IsEditErrorException()), m_bMessage(IsEditErrorMsg()) {
  SetEditErrorException(exception);
  SetEditErrorMsg(message);
}

// Also runs when an exception from Refuse unwinds the scope. Nested objects must end in reverse
// order to bring back the outermost modes.
CEditErrorModes::~CEditErrorModes() {
  SetEditErrorException(m_bException);
  SetEditErrorMsg(m_bMessage);
}

namespace {

// `select` null: entry 0.
BOOL Fill(CWnd* combo, const SComboItem* items, int count, const int* select) {
  if (!combo || !combo->GetSafeHwnd() || !items || count < 0) return FALSE;
  combo->SendMessage(CB_RESETCONTENT);
  for (int i = 0; i < count; ++i) {
    const LRESULT at = combo->SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(items[i].text ? items[i].text : ""));
    // The box reports errors as negative numbers; the entries added so far stay in it.
    if (at < 0) return FALSE;
    // Uses the position the box returned, not `i`, because a sorted box may insert the text
    // elsewhere.
    combo->SendMessage(CB_SETITEMDATA, static_cast<WPARAM>(at), static_cast<LPARAM>(items[i].value));
  }
  // Looked up after filling: a sorted box moves entries as texts are added.
  int selected = count > 0 ? 0 : -1;
  for (int i = 0; select && i < count; ++i) {
    // Cut back to int so that negative values, widened when stored, compare equal. If no entry
    // matches, entry 0 stays selected; an empty list gives -1, which clears the selection.
    if (static_cast<int>(combo->SendMessage(CB_GETITEMDATA, static_cast<WPARAM>(i))) == *select) {
      selected = i;
      break;
    }
  }
  combo->SendMessage(CB_SETCURSEL, static_cast<WPARAM>(selected));
  return TRUE;
}

}  // namespace

BOOL FillCombo(CWnd* combo, const SComboItem* items, int count, int select) {
  return Fill(combo, items, count, &select);
}

BOOL FillCombo(CWnd* combo, const SComboItem* items, int count) { return Fill(combo, items, count, nullptr); }

int FindItem(const LPCTSTR* items, int count, LPCTSTR text) {
  if (!items || !text) return -1;
  // Null entries are skipped but keep their index. Case matters, and the first of equal texts
  // wins.
  for (int i = 0; i < count; ++i)
    if (items[i] && std::strcmp(items[i], text) == 0) return i;
  return -1;
}

}  // namespace TWUtility
