#pragma once
// Numbers in edit boxes and tables in combo boxes, the way every dialog and
// page of the suite shows and takes them.
//
// A taking function (EditTo...) reads the box's text. When the text passes it
// stores the value and returns TRUE; the value is left alone otherwise. A
// refused text is told to the user in a message box (the application's name
// as caption, the warning icon), the box then gets the focus with its text
// selected, and in exception mode a CUserException is thrown, which the window
// layer takes as "the user was told": the dialog or page stays open. Both are
// process-wide modes, on by default; code that wants a plain FALSE switches
// the exception off around its calls (CEditErrorModes).
//
// Test kinds of the ...Test readers (value against the limit):
//   1 greater than, 2 greater than or equal to, 3 less than,
//   4 less than or equal to, 5 not equal to; any other kind tests nothing.
#include <string>

#include "platform/mfc/Afx.h"

namespace TWUtility {

// The whole text, blanks around it allowed, as a finite decimal number
// ("12abc", "inf" and numbers beyond a double are refused); the value is
// stored only when it passes.
BOOL StringToDouble(LPCTSTR text, double& value);
// The whole text, blanks around it allowed, as a decimal integer of int's range.
BOOL StringToInt(LPCTSTR text, int& value);

// Shows `value` in `edit` with a printf format of one double ("%g" when
// null), as the suite's C library writes it. A selection start of 0 or
// more selects from there to `selectEnd` (-1: to the end) afterwards.
void DoubleToEdit(double value, CWnd* edit, LPCTSTR format = "%g", int selectStart = -1, int selectEnd = -1);
void IntToEdit(int value, CWnd* edit);

// `name` names the field in the messages; "Field" when null or empty.
BOOL EditToDouble(CWnd* edit, double& value, LPCTSTR name = nullptr);
BOOL EditToDoubleTest(CWnd* edit, double& value, int test, double limit, LPCTSTR name = nullptr);
// low <= value <= high.
BOOL EditToDoubleRange(CWnd* edit, double& value, double low, double high, LPCTSTR name = nullptr);
BOOL EditToInt(CWnd* edit, int& value, LPCTSTR name = nullptr);
BOOL EditToIntTest(CWnd* edit, int& value, int test, int limit, LPCTSTR name = nullptr);
BOOL EditToIntRange(CWnd* edit, int& value, int low, int high, LPCTSTR name = nullptr);

// A rule that a setting keeps whichever way it comes in: typed into a page,
// read from a setup file or handed to an algorithm library in its record.
// Each way checks the same rule, so none can bring in a value that another
// refuses. Either a test kind against `limit` or, with `range`, the bounds
// `limit` to `high`.
struct SValueRule {
  LPCTSTR name;  // the field in messages
  int test;
  double limit;
  bool range = false;
  double high = 0.0;

  bool Accepts(double value) const;
  // What a refused value must be: "<name> must be greater than 0.".
  std::string Refusal() const;
};
inline constexpr SValueRule RangeRule(LPCTSTR name, double low, double high) { return {name, 0, low, true, high}; }

// The box's number by the rule, as the ...Test and ...Range readers take it.
BOOL EditToDoubleRule(CWnd* edit, double& value, const SValueRule& rule);
BOOL EditToIntRule(CWnd* edit, int& value, const SValueRule& rule);

BOOL IsEditErrorException();
void SetEditErrorException(BOOL on);
BOOL IsEditErrorMsg();
void SetEditErrorMsg(BOOL on);

// Sets both modes for its lifetime and puts the previous ones back.
class CEditErrorModes {
 public:
  CEditErrorModes(BOOL exception, BOOL message);
  ~CEditErrorModes();
  CEditErrorModes(const CEditErrorModes&) = delete;
  CEditErrorModes& operator=(const CEditErrorModes&) = delete;

 private:
  BOOL m_bException, m_bMessage;
};

// One entry of a combo box table: its text and its item data.
struct SComboItem {
  LPCTSTR text;
  int value;
};

// Empties the combo box, adds the table's texts in order with their values
// as item data and selects the entry whose value is `select` (entry 0 when
// none is). FALSE for a missing combo box or table.
BOOL FillCombo(CWnd* combo, const SComboItem* items, int count, int select);
// The same, selecting entry 0.
BOOL FillCombo(CWnd* combo, const SComboItem* items, int count);

// The position of `text` in a table of texts (exact match), -1 when absent.
int FindItem(const LPCTSTR* items, int count, LPCTSTR text);

}  // namespace TWUtility
