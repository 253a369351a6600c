#include "platform/mfc/DataExchange.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <algorithm>
#include <cerrno>

#include "platform/mfc/Exception.h"
#include "platform/mfc/Controls.h"
#include "platform/mfc/MessageBoxes.h"
#include "platform/mfc/WindowModel.h"
#include "platform/os/NumberFormat.h"

namespace {

CString ControlText(CDataExchange* dx, int id) {
  CString text;
  CWnd::FromHandle(dx->PrepareEditCtrl(id))->GetWindowText(text);
  return text;
}

void SetControlText(CDataExchange* dx, int id, const std::string& text) {
  ::SetWindowText(dx->PrepareEditCtrl(id), text.c_str());
}

[[noreturn]] void FailWith(CDataExchange* dx, const std::string& message) {
  AfxMessageBox(message.c_str(), MB_ICONEXCLAMATION);
  dx->Fail();
}

bool Blank(char c) { return c == ' ' || c == '\t'; }

// A whole number with blanks around it and nothing else.
bool ParseInteger(const CString& text, long long& value) {
  const char* p = text;
  while (Blank(*p)) ++p;
  char* end = nullptr;
  errno = 0;
  value = std::strtoll(p, &end, 10);
  if (end == p || errno == ERANGE) return false;
  while (Blank(*end)) ++end;
  return *end == '\0';
}

bool ParseReal(const CString& text, double& value) {
  const char* p = text;
  while (Blank(*p)) ++p;
  char* end = nullptr;
  value = std::strtod(p, &end);
  if (end == p) return false;
  while (Blank(*end)) ++end;
  return *end == '\0' && std::isfinite(value);
}

template <class T>
void ExchangeInteger(CDataExchange* dx, int id, T& value, bool isSigned) {
  if (dx->m_bSaveAndValidate) {
    long long parsed = 0;
    const bool ok = ParseInteger(ControlText(dx, id), parsed) &&
                    parsed >= static_cast<long long>(std::numeric_limits<T>::min()) &&
                    parsed <= static_cast<long long>(std::numeric_limits<T>::max()) && (isSigned || parsed >= 0);
    if (!ok) FailWith(dx, "Please enter an integer.");
    value = static_cast<T>(parsed);
  } else {
    SetControlText(dx, id, isSigned ? std::to_string(static_cast<long long>(value))
                                     : std::to_string(static_cast<unsigned long long>(value)));
  }
}

template <class T>
void ExchangeReal(CDataExchange* dx, int id, T& value, int digits) {
  if (dx->m_bSaveAndValidate) {
    double parsed = 0;
    if (!ParseReal(ControlText(dx, id), parsed)) FailWith(dx, "Please enter a number.");
    value = static_cast<T>(parsed);
  } else {
    SetControlText(dx, id, tw::os::CrtFormat("%.*g", digits, static_cast<double>(value)));
  }
}

template <class T>
void CheckRange(CDataExchange* dx, T value, T minValue, T maxValue, bool integer) {
  if (!dx->m_bSaveAndValidate || (value >= minValue && value <= maxValue)) return;
  if (integer)
    FailWith(dx, "Please enter an integer between " + std::to_string(static_cast<long long>(minValue)) + " and " +
                     std::to_string(static_cast<long long>(maxValue)) + ".");
  FailWith(dx, "Please enter a number between " + tw::os::CrtFormat("%.*g", DBL_DIG, static_cast<double>(minValue)) +
                   " and " + tw::os::CrtFormat("%.*g", DBL_DIG, static_cast<double>(maxValue)) + ".");
}

}  // namespace

HWND CDataExchange::PrepareCtrl(int id) {
  HWND control = ::GetDlgItem(m_pDlgWnd->m_hWnd, id);
  if (!control) AfxThrowNotSupportedException();
  m_idLastControl = id;
  m_bEditLastControl = FALSE;
  return control;
}

HWND CDataExchange::PrepareEditCtrl(int id) {
  HWND control = PrepareCtrl(id);
  m_bEditLastControl = TRUE;
  return control;
}

void CDataExchange::Fail() {
  if (!m_bSaveAndValidate) AfxThrowUserException();
  if (HWND control = ::GetDlgItem(m_pDlgWnd->m_hWnd, m_idLastControl)) {
    ::SetFocus(control);
    if (m_bEditLastControl) ::SendMessage(control, EM_SETSEL, 0, -1);
  }
  AfxThrowUserException();
}

void DDX_Control(CDataExchange* dx, int id, CWnd& control) {
  if (control.m_hWnd) return;
  control.SubclassWindow(dx->PrepareCtrl(id));
}

void DDX_Text(CDataExchange* dx, int id, int& value) { ExchangeInteger(dx, id, value, true); }
void DDX_Text(CDataExchange* dx, int id, UINT& value) { ExchangeInteger(dx, id, value, false); }
void DDX_Text(CDataExchange* dx, int id, long& value) { ExchangeInteger(dx, id, value, true); }
void DDX_Text(CDataExchange* dx, int id, short& value) { ExchangeInteger(dx, id, value, true); }
void DDX_Text(CDataExchange* dx, int id, double& value) { ExchangeReal(dx, id, value, DBL_DIG); }
void DDX_Text(CDataExchange* dx, int id, float& value) { ExchangeReal(dx, id, value, FLT_DIG); }

void DDX_Text(CDataExchange* dx, int id, CString& value) {
  if (dx->m_bSaveAndValidate) value = ControlText(dx, id);
  else SetControlText(dx, id, value.str());
}

void DDX_Check(CDataExchange* dx, int id, int& value) {
  HWND control = dx->PrepareCtrl(id);
  if (dx->m_bSaveAndValidate) value = static_cast<int>(::SendMessage(control, BM_GETCHECK, 0, 0));
  else ::SendMessage(control, BM_SETCHECK, static_cast<WPARAM>(value), 0);
}

void DDX_Radio(CDataExchange* dx, int id, int& value) {
  HWND first = dx->PrepareCtrl(id);
  tw::mfc::WindowData* parent = tw::mfc::FindWindowData(dx->m_pDlgWnd->m_hWnd);
  if (!parent) return;
  if (dx->m_bSaveAndValidate) value = -1;
  auto it = std::find(parent->children.begin(), parent->children.end(), first);
  int index = 0;
  for (; it != parent->children.end(); ++it) {
    tw::mfc::WindowData* w = tw::mfc::FindWindowData(*it);
    if (!w) continue;
    if (*it != first && (w->style & WS_GROUP)) break;
    const DWORD type = w->style & BS_TYPEMASK;
    if (w->windowClass->name != WC_BUTTON || (type != BS_RADIOBUTTON && type != BS_AUTORADIOBUTTON)) continue;
    if (dx->m_bSaveAndValidate) {
      if (w->check == BST_CHECKED) value = index;
    } else {
      ::SendMessage(*it, BM_SETCHECK, index == value ? BST_CHECKED : BST_UNCHECKED, 0);
    }
    ++index;
  }
}

void DDX_CBIndex(CDataExchange* dx, int id, int& index) {
  HWND control = dx->PrepareCtrl(id);
  if (dx->m_bSaveAndValidate) index = static_cast<int>(::SendMessage(control, CB_GETCURSEL, 0, 0));
  else ::SendMessage(control, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void DDX_CBString(CDataExchange* dx, int id, CString& value) {
  HWND control = dx->PrepareCtrl(id);
  if (dx->m_bSaveAndValidate) {
    CWnd::FromHandle(control)->GetWindowText(value);
  } else if (::SendMessage(control, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(value.GetString())) ==
             CB_ERR) {
    ::SetWindowText(control, value);
  }
}

void DDX_CBStringExact(CDataExchange* dx, int id, CString& value) {
  HWND control = dx->PrepareCtrl(id);
  if (dx->m_bSaveAndValidate) {
    CWnd::FromHandle(control)->GetWindowText(value);
    return;
  }
  const LRESULT i = ::SendMessage(control, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(value.GetString()));
  if (i == CB_ERR) ::SetWindowText(control, value);
  else ::SendMessage(control, CB_SETCURSEL, static_cast<WPARAM>(i), 0);
}

void DDX_LBIndex(CDataExchange* dx, int id, int& index) {
  HWND control = dx->PrepareCtrl(id);
  if (dx->m_bSaveAndValidate) index = static_cast<int>(::SendMessage(control, LB_GETCURSEL, 0, 0));
  else ::SendMessage(control, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void DDX_LBString(CDataExchange* dx, int id, CString& value) {
  HWND control = dx->PrepareCtrl(id);
  if (dx->m_bSaveAndValidate) {
    const int i = static_cast<int>(::SendMessage(control, LB_GETCURSEL, 0, 0));
    value.Empty();
    if (i >= 0) static_cast<CListBox*>(CWnd::FromHandle(control))->GetText(i, value);
  } else {
    ::SendMessage(control, LB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(value.GetString()));
  }
}

void DDV_MinMaxInt(CDataExchange* dx, int value, int minValue, int maxValue) { CheckRange(dx, value, minValue, maxValue, true); }
void DDV_MinMaxUInt(CDataExchange* dx, UINT value, UINT minValue, UINT maxValue) {
  CheckRange(dx, value, minValue, maxValue, true);
}
void DDV_MinMaxLong(CDataExchange* dx, long value, long minValue, long maxValue) {
  CheckRange(dx, value, minValue, maxValue, true);
}
void DDV_MinMaxShort(CDataExchange* dx, short value, short minValue, short maxValue) {
  CheckRange(dx, value, minValue, maxValue, true);
}
void DDV_MinMaxDWord(CDataExchange* dx, DWORD value, DWORD minValue, DWORD maxValue) {
  CheckRange(dx, value, minValue, maxValue, true);
}
void DDV_MinMaxDouble(CDataExchange* dx, const double& value, double minValue, double maxValue) {
  CheckRange(dx, value, minValue, maxValue, false);
}
void DDV_MinMaxFloat(CDataExchange* dx, const float& value, float minValue, float maxValue) {
  CheckRange(dx, value, minValue, maxValue, false);
}

void DDV_MaxChars(CDataExchange* dx, const CString& value, int maxChars) {
  if (dx->m_bSaveAndValidate && value.GetLength() > maxChars)
    FailWith(dx, "Please enter no more than " + std::to_string(maxChars) + " characters.");
  if (!dx->m_bSaveAndValidate && dx->m_idLastControl && dx->m_bEditLastControl)
    ::SendMessage(::GetDlgItem(dx->m_pDlgWnd->m_hWnd, dx->m_idLastControl), EM_LIMITTEXT, static_cast<WPARAM>(maxChars), 0);
}
