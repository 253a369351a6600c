// Numbers typed into edit boxes as a user types them: what each reader takes,
// what it tells the user, where it leaves the focus, how the exception mode
// keeps a dialog open, and the combo box tables.
#include <gtest/gtest.h>

#include <functional>

#include "platform/mfc/TestDriver.h"
#include "platform/utility/EditHelpers.h"

namespace {

using namespace TWUtility;
using D = tw::mfc::TestDriver;

// Template gives these ids to its controls, and IDOK to the button. The second edit is there so
// that the focus can rest somewhere other than on the edit under test.
constexpr int kEditId = 501;
constexpr int kOtherId = 502;
constexpr int kComboId = 503;
constexpr int kSortedId = 504;

// Builds the dialog in memory, so no resource script is needed. The fixture and CIntervalDlg both
// use it and so share the same ids. The lambda fixes x, width and height, leaving id, class, style
// and y to differ.
DLGTEMPLATE Template(const char* caption) {
  DLGTEMPLATE t;
  t.caption = caption;
  t.cx = 200;
  t.cy = 100;
  auto add = [&](WORD id, const char* className, DWORD style, short y) {
    DLGITEMTEMPLATE item;
    item.className = className;
    item.id = id;
    item.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | style;
    item.x = 7;
    item.y = y;
    item.cx = 80;
    item.cy = 12;
    t.items.push_back(item);
  };
  add(kEditId, WC_EDIT, WS_BORDER | ES_AUTOHSCROLL, 7);
  add(kOtherId, WC_EDIT, WS_BORDER | ES_AUTOHSCROLL, 22);
  add(kComboId, WC_COMBOBOX, CBS_DROPDOWNLIST, 37);
  // CBS_SORT makes this box order its texts itself, so an entry's index in the box can differ from
  // its index in the table that filled it.
  add(kSortedId, WC_COMBOBOX, CBS_DROPDOWNLIST | CBS_SORT, 52);
  add(IDOK, WC_BUTTON, BS_DEFPUSHBUTTON, 80);
  return t;
}

class EditHelpers : public ::testing::Test {
 protected:
  // The hook is set before the dialog exists, so whatever the driver reports as unexpected from
  // creation onwards fails the test. WS_VISIBLE is needed because CreateIndirect does not show a
  // modeless dialog without it.
  void SetUp() override {
    driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << what; };
    t.style |= WS_VISIBLE;
    ASSERT_TRUE(dialog.CreateIndirect(&t));
  }
  void TearDown() override { tw::mfc::DestroyThreadWindows(); }
  CWnd* Edit() { return dialog.GetDlgItem(kEditId); }
  // Types `text` into the edit (the focus then on the other edit) and reads it.
  BOOL Read(const std::string& text, const std::function<BOOL(CWnd*)>& reader) {
    // The focus has to start away from the edit; otherwise the GetFocus checks could not tell a
    // reader that moved it from one that left it alone.
    EXPECT_TRUE(driver.SetText(dialog.m_hWnd, kEditId, text, kOtherId));
    return reader(Edit());
  }

  D driver;
  // Members are destroyed in reverse order, so the dialog goes before the template it was created
  // from, and both go before the driver.
  DLGTEMPLATE t = Template("Numbers");
  CDialog dialog;
};

// One row of the table below. A null message means the text must be accepted and yield value; with
// a message the text must be refused and value is not looked at.
struct SReadCase {
  const char* what;
  std::function<BOOL(CWnd*, double&)> reader;
  const char* text;
  double value;         // the value taken
  const char* message;  // or the message shown
};

TEST_F(EditHelpers, ReadersTakeWhatPassesAndTellTheRestByTheFieldsName) {
  // The first flag is the exception mode, the second the message mode. With exceptions off a
  // refusal comes back as FALSE, so the loop can go on to the next case.
  const CEditErrorModes modes(FALSE, TRUE);
  auto plain = [](CWnd* e, double& v) { return EditToDouble(e, v); };
  auto latitude = [](CWnd* e, double& v) { return EditToDouble(e, v, "Latitude"); };
  // The inner lambda copies kind and limit, because it is stored in the table and called long
  // after this call has returned.
  auto test = [](int kind, double limit) {
    return [=](CWnd* e, double& v) { return EditToDoubleTest(e, v, kind, limit, "Interval"); };
  };
  auto percent = [](CWnd* e, double& v) { return EditToDoubleRange(e, v, 0.0, 100.0, "Label position %"); };
  // Fits an int reader to the table's double signature. The number is copied on success alone, so
  // a refusal leaves the caller's -99.0. A double holds every 32-bit int exactly, which lets
  // -2147483648 be compared with ==.
  auto ints = [](std::function<BOOL(CWnd*, int&)> r) {
    return [=](CWnd* e, double& v) {
      int i = -99;
      const BOOL ok = r(e, i);
      if (ok) v = i;
      return ok;
    };
  };
  auto digits = ints([](CWnd* e, int& v) { return EditToIntRange(e, v, 0, 10, "Significant digits"); });
  auto skip = ints([](CWnd* e, int& v) { return EditToIntTest(e, v, 2, 0, "Scans to skip"); });
  auto count = ints([](CWnd* e, int& v) { return EditToInt(e, v); });

  // Kinds 1 to 5 ask for greater, greater or equal, less, less or equal, and not equal. With limit
  // 0 the text "0" is refused by kind 1 and taken by kind 2. Blank text, bad numbers and failed
  // limits each have a message of their own, and the number is checked before the limit: "x" under
  // kind 1 gets the decimal message.
  const SReadCase cases[] = {
      {"blanks round a number", plain, "  -12.5 ", -12.5, nullptr},
      {"a plus sign", plain, "+3", 3.0, nullptr},
      {"an exponent", plain, "1.5e3", 1500.0, nullptr},
      {"a leading point", plain, ".25", 0.25, nullptr},
      {"empty", plain, "", 0, "Field must not be blank."},
      {"only blanks", latitude, "   ", 0, "Latitude must not be blank."},
      {"trailing letters", latitude, "12abc", 0, "Latitude requires a decimal value."},
      {"a comma for the point", latitude, "12,5", 0, "Latitude requires a decimal value."},
      {"hexadecimal", latitude, "0x10", 0, "Latitude requires a decimal value."},
      {"infinity", latitude, "inf", 0, "Latitude requires a decimal value."},
      {"beyond a double", latitude, "1e999", 0, "Latitude requires a decimal value."},
      {"two signs", latitude, "+-1", 0, "Latitude requires a decimal value."},
      {"1: above", test(1, 0.0), "0.001", 0.001, nullptr},
      {"1: at the limit", test(1, 0.0), "0", 0, "Interval must be greater than 0."},
      {"2: at the limit", test(2, 0.0), "0", 0.0, nullptr},
      {"2: below", test(2, 0.0), "-0.5", 0, "Interval must be greater than or equal to 0."},
      {"3: at the limit", test(3, 2.5), "2.5", 0, "Interval must be less than 2.5."},
      {"4: at the limit", test(4, 2.5), "2.5", 2.5, nullptr},
      {"4: above", test(4, 2.5), "2.6", 0, "Interval must be less than or equal to 2.5."},
      {"5: equal", test(5, 1e-5), "0.00001", 0, "Interval must not be equal to 1e-005."},
      {"5: other", test(5, 1e-5), "0", 0.0, nullptr},
      {"an unknown kind tests nothing", test(9, 0.0), "-7", -7.0, nullptr},
      {"a test still wants a number", test(1, 0.0), "x", 0, "Interval requires a decimal value."},
      {"range: the high end", percent, "100", 100.0, nullptr},
      {"range: the low end", percent, "0", 0.0, nullptr},
      {"range: above", percent, "100.5", 0, "Label position % must be between 0 and 100."},
      {"int range: in", digits, "10", 10.0, nullptr},
      {"int range: above", digits, "11", 0, "Significant digits must be between 0 and 10."},
      {"int range: a fraction", digits, "2.5", 0, "Significant digits requires an integer value."},
      {"int range: beyond int", digits, "99999999999", 0, "Significant digits requires an integer value."},
      {"int test 2: zero", skip, " 0 ", 0.0, nullptr},
      {"int test 2: below", skip, "-1", 0, "Scans to skip must be greater than or equal to 0."},
      {"int: blank", count, "", 0, "Field must not be blank."},
      {"int: most negative", count, "-2147483648", -2147483648.0, nullptr},
  };
  for (const SReadCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The driver keeps its boxes over the whole loop, so each case compares with the count taken
    // before its own read.
    const std::size_t boxes = driver.Boxes().size();
    // The answer has to be queued first, since the box opens and closes inside the reader's call.
    if (c.message) driver.AnswerBox(AfxGetAppName(), c.message, IDOK);
    // No row expects -99, so finding it afterwards shows that the reader wrote nothing.
    double value = -99.0;
    EXPECT_EQ(Read(c.text, [&](CWnd* e) { return c.reader(e, value); }), c.message ? FALSE : TRUE);
    if (c.message) {
      ASSERT_EQ(driver.Boxes().size(), boxes + 1);
      EXPECT_EQ(driver.Boxes().back().type & MB_ICONMASK, static_cast<UINT>(MB_ICONEXCLAMATION));
      EXPECT_EQ(value, -99.0) << "a refused text leaves the value";
      EXPECT_EQ(GetFocus(), Edit()->m_hWnd) << "the user is put back in the box";
      // EM_GETSEL packs the start into the low word and the end into the high word: "12abc" gives
      // 0 and 5, an empty text 0 and 0.
      EXPECT_EQ(Edit()->SendMessage(EM_GETSEL), MAKELRESULT(0, static_cast<WORD>(std::string(c.text).size()))) << "with its text selected";
    } else {
      EXPECT_EQ(driver.Boxes().size(), boxes);
      EXPECT_EQ(value, c.value);
      EXPECT_EQ(GetFocus(), D::Control(dialog.m_hWnd, kOtherId)) << "the focus stays where it was";
    }
  }
}

TEST_F(EditHelpers, ModesSayWhetherTheUserIsToldAndWhetherTheCallerGetsAnException) {
  EXPECT_TRUE(IsEditErrorException());
  EXPECT_TRUE(IsEditErrorMsg());
  double value = 1.0;
  {
    // The modes last as long as this object. The closing brace of the block puts the earlier ones
    // back, which the checks after it rely on.
    const CEditErrorModes quiet(FALSE, FALSE);
    EXPECT_FALSE(IsEditErrorException());
    EXPECT_FALSE(IsEditErrorMsg());
    EXPECT_FALSE(Read("abc", [&](CWnd* e) { return EditToDouble(e, value); }));
    EXPECT_TRUE(driver.Boxes().empty());
    // Silence concerns the box alone: the focus still moves to the refused edit.
    EXPECT_EQ(GetFocus(), Edit()->m_hWnd);
  }
  EXPECT_TRUE(IsEditErrorException()) << "the modes before are back";
  EXPECT_TRUE(IsEditErrorMsg());

  driver.AnswerBox("", "Field requires a decimal value.", IDOK);
  bool thrown = false;
  // With both modes on, the user gets the box and the caller the exception. MFC throws pointers,
  // so whoever catches one must call Delete on it.
  try {
    Read("abc", [&](CWnd* e) { return EditToDouble(e, value); });
  } catch (CUserException* e) {
    thrown = true;
    e->Delete();
  }
  EXPECT_TRUE(thrown);
  // The quiet read above added no box, so the one counted here belongs to the second read.
  EXPECT_EQ(driver.Boxes().size(), 1u);
  EXPECT_EQ(value, 1.0);
  // The exception mode is on again here, so this also shows that a null edit returns FALSE without
  // throwing.
  EXPECT_FALSE(EditToDouble(nullptr, value)) << "no box, nothing to tell";
}

// OK takes the box with the library's exception mode, as the dialogs do.
class CIntervalDlg : public CDialog {
 public:
  // Members are built before the constructor body runs, so t_ is complete when its address is
  // passed, and it lives as long as the dialog that uses it.
  CIntervalDlg() { InitModalIndirect(&t_); }
  void OnOK() override {
    // The result can be ignored because a refusal throws: control leaves OnOK before
    // CDialog::OnOK, which would end the dialog. MFC catches the exception in its message
    // handling, and the dialog stays open.
    EditToDoubleTest(GetDlgItem(kEditId), interval, 1, 0.0);
    CDialog::OnOK();
  }
  double interval = 2.0;

 private:
  DLGTEMPLATE t_ = Template("Contours");
};

TEST_F(EditHelpers, ARefusedNumberKeepsTheDialogOpenInExceptionMode) {
  CIntervalDlg contours;
  driver.AnswerBox("", "Field must be greater than 0.", IDOK);
  // The script is registered before DoModal, which does not return until the dialog ends. Its
  // first OK fails, as 0 is not greater than 0; the second passes with 0.5 and closes the dialog.
  driver.OnDialog("Contours", [&](HWND d) {
    EXPECT_TRUE(driver.SetText(d, kEditId, "0"));
    EXPECT_TRUE(driver.Click(d, IDOK));
    EXPECT_TRUE(IsWindowVisible(d));
    EXPECT_EQ(GetFocus(), D::Control(d, kEditId));
    EXPECT_TRUE(driver.SetText(d, kEditId, "0.5"));
    EXPECT_TRUE(driver.Click(d, IDOK));
  });
  EXPECT_EQ(contours.DoModal(), IDOK);
  EXPECT_EQ(contours.interval, 0.5);
  EXPECT_EQ(driver.Boxes().size(), 1u);
}

TEST_F(EditHelpers, NumbersAreShownAsTheSuitesLibraryPrintsThem) {
  HWND d = dialog.m_hWnd;
  // The exponent has three digits, 1e-005, where the C standard's %g would give 1e-05. The
  // messages of the readers print their limits the same way.
  DoubleToEdit(1e-5, Edit(), "%g");
  EXPECT_EQ(D::Text(d, kEditId), "1e-005");
  // A null format falls back to a default that shows 12.5 without trailing zeros.
  DoubleToEdit(12.5, Edit(), nullptr);
  EXPECT_EQ(D::Text(d, kEditId), "12.5");
  // The last two arguments are a selection, as in EM_SETSEL: 0 and -1 select everything, here the
  // 4 characters of "3.14".
  DoubleToEdit(3.14159, Edit(), "%.2f", 0, -1);
  EXPECT_EQ(D::Text(d, kEditId), "3.14");
  EXPECT_EQ(Edit()->SendMessage(EM_GETSEL), MAKELRESULT(0, 4));
  IntToEdit(-7, Edit());
  EXPECT_EQ(D::Text(d, kEditId), "-7");
  DoubleToEdit(1.0, nullptr);  // nothing to show it in
}

TEST_F(EditHelpers, CombosAreFilledFromTheirTablesAndTextsFoundInTheirs) {
  const SComboItem baud[] = {{"600", 600}, {"9600", 9600}, {"19200", 19200}};
  CWnd* combo = dialog.GetDlgItem(kComboId);
  auto* box = static_cast<CComboBox*>(combo);
  // The last argument is a value to look for, not an index: 9600 is in the second row, so index 1
  // gets chosen.
  ASSERT_TRUE(FillCombo(combo, baud, 3, 9600));
  EXPECT_EQ(D::Items(dialog.m_hWnd, kComboId), (std::vector<std::string>{"600", "9600", "19200"}));
  EXPECT_EQ(box->GetCurSel(), 1);
  EXPECT_EQ(box->GetItemData(2), 19200u);
  ASSERT_TRUE(FillCombo(combo, baud, 3, 4800));
  EXPECT_EQ(box->GetCount(), 3) << "filled again, not added to";
  EXPECT_EQ(box->GetCurSel(), 0) << "no entry of that value: the first";
  ASSERT_TRUE(FillCombo(combo, baud, 3));
  EXPECT_EQ(box->GetCurSel(), 0);

  // A sorted box moves the texts; the entry of the value is still chosen.
  const SComboItem header[] = {{"Prompt for Header Information", 1}, {"Include Default Header Information in File", 2},
                               {"Don't Include Header Information in File", 0}};
  auto* sorted = static_cast<CComboBox*>(dialog.GetDlgItem(kSortedId));
  // By first letters the sorted order is Don't, Include, Prompt, so the table's first row ends up
  // last in the box. The item data has to travel with its text for the right entry to be chosen.
  ASSERT_TRUE(FillCombo(sorted, header, 3, 1));
  EXPECT_EQ(sorted->GetItemData(sorted->GetCurSel()), 1u);
  CString text;
  sorted->GetLBText(sorted->GetCurSel(), text);
  EXPECT_STREQ(text, "Prompt for Header Information");

  EXPECT_FALSE(FillCombo(combo, nullptr, 3, 0));
  EXPECT_FALSE(FillCombo(nullptr, baud, 3, 0));
  // A count of zero is no error, unlike a null table or box: the box is emptied, and with nothing
  // to select GetCurSel gives CB_ERR.
  ASSERT_TRUE(FillCombo(combo, baud, 0, 0));
  EXPECT_EQ(box->GetCount(), 0);
  EXPECT_EQ(box->GetCurSel(), CB_ERR);

  const LPCTSTR lines[] = {"Thin Solid", "Dash", "Dot"};
  // The result is the index of an exact match, case included, or -1; a null text or table also
  // gives -1.
  EXPECT_EQ(FindItem(lines, 3, "Dot"), 2);
  EXPECT_EQ(FindItem(lines, 3, "dot"), -1);
  EXPECT_EQ(FindItem(lines, 3, "Thick Solid"), -1);
  EXPECT_EQ(FindItem(lines, 3, nullptr), -1);
  EXPECT_EQ(FindItem(nullptr, 3, "Dot"), -1);
}

}  // namespace
