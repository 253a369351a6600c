// A property sheet of two pages built with the dialog builder, driven as a
// user drives it: the first page's edits, combo box with item data, check
// box and radio group; the second page refuses to be left while its range
// is wrong; OK hands back the values and Cancel leaves them as they were.
#include <gtest/gtest.h>

#include "platform/builddlg/DynDlg.h"
#include "platform/mfc/TestDriver.h"
#include "platform/os/NumberFormat.h"

namespace {

// The record both pages share. Each page writes back only its own members.
struct CastSettings {
  CString name = "Station 1";
  int scans = 24;
  DWORD_PTR water = 1;  // item data of the water kind
  bool logging = false;
  int direction = 0;  // 0 down cast, 1 up cast
  double minimum = 0;
  double maximum = 10;
};

// The ids of the two pages do not overlap, because the tests look controls up through the sheet by
// id alone. kDown and kUp must stay next to each other with nothing between, as the radio button
// calls work on a range of ids.
enum : UINT {
  kNameLabel = 301, kName, kScansLabel, kScans, kWaterLabel, kWater, kLogging, kDown, kUp, kDirectionBox,
  kMinLabel = 401, kMin, kMaxLabel, kMax,
};

constexpr DWORD kLabel = WS_VISIBLE | SS_LEFT;
constexpr DWORD kText = WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
// Accepts digits only. The scale limits use kText instead, since they may have a sign or a
// fraction.
constexpr DWORD kNumber = kText | ES_NUMBER;
constexpr DWORD kPageStyle = WS_CHILD | WS_CAPTION | DS_MODALFRAME;

// Controls are created in the order in which Tab visits them, so moving a SetControl call also
// changes the keyboard order.
void BuildCastPage(CBuildDlg& b) {
  b.SetDlg(kPageStyle, "Cast");
  b.SetMargins(8, 6);
  const int labels = b.FindMaxExtent({"Station name:", "Scans to average:", "Water:"}) + 8;
  b.SetControl(kNameLabel, WC_STATIC, kLabel, "Station name:", labels, 12);
  b.SetX(8, kNameLabel);
  b.SetY(8, kNameLabel);
  b.SetControl(kName, WC_EDIT, kText, "", 100, 12);
  b.PosRight(kName, kNameLabel, 4, CBuildDlg::kAlignTop);
  b.SetControl(kScansLabel, WC_STATIC, kLabel, "Scans to average:", labels, 12);
  b.PosBelow(kScansLabel, kNameLabel, 5, CBuildDlg::kAlignLeft);
  b.SetControl(kScans, WC_EDIT, kNumber, "", 40, 12);
  b.PosRight(kScans, kScansLabel, 4, CBuildDlg::kAlignTop);
  b.SetControl(kWaterLabel, WC_STATIC, kLabel, "Water:", labels, 12);
  b.PosBelow(kWaterLabel, kScansLabel, 5, CBuildDlg::kAlignLeft);
  b.SetComboBox(kWater, WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 80, 60);
  b.PosRight(kWater, kWaterLabel, 4, CBuildDlg::kAlignTop);
  b.SetControl(kLogging, WC_BUTTON, WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, "Log the cast",
               b.FindExtent("Log the cast") + 20, 10);
  // Placed by the closed height of the combo box; its 60 units include the open list.
  b.PosBelowCombo(kLogging, kWater, 6, CBuildDlg::kAlignLeft);
  // WS_GROUP opens the radio group here. kUp lacks it and so belongs to the same group, and the
  // WS_GROUP of the box after it ends the group.
  b.SetControl(kDown, WC_BUTTON, WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON, "Down cast", 60, 10);
  // The gap of 16 makes room for the frame, which starts 8 above this button and so stays 8 clear
  // of the check box.
  b.PosBelow(kDown, kLogging, 16, CBuildDlg::kAlignLeft);
  b.SetControl(kUp, WC_BUTTON, WS_VISIBLE | BS_AUTORADIOBUTTON, "Up cast", 60, 10);
  b.PosBelow(kUp, kDown, 4, CBuildDlg::kAlignLeft);
  // Created without a size; DrawBox then fits it around the two buttons, which must already be in
  // place.
  b.SetControl(kDirectionBox, WC_BUTTON, WS_VISIBLE | WS_GROUP | BS_GROUPBOX, "Direction", 0, 0);
  b.DrawBox(kDirectionBox, kDown, kUp, 4, 4, 8);
}

// Also used for the extra page that one test adds to an open sheet.
void BuildScalePage(CBuildDlg& b) {
  b.SetDlg(kPageStyle, "Scale");
  b.SetMargins(8, 6);
  const int labels = b.FindMaxExtent({"Minimum:", "Maximum:"}) + 8;
  b.SetControl(kMinLabel, WC_STATIC, kLabel, "Minimum:", labels, 12);
  b.SetX(8, kMinLabel);
  b.SetY(8, kMinLabel);
  b.SetControl(kMin, WC_EDIT, kText, "", 60, 12);
  b.PosRight(kMin, kMinLabel, 4, CBuildDlg::kAlignTop);
  b.SetControl(kMaxLabel, WC_STATIC, kLabel, "Maximum:", labels, 12);
  b.PosBelow(kMaxLabel, kMinLabel, 5, CBuildDlg::kAlignLeft);
  b.SetControl(kMax, WC_EDIT, kText, "", 60, 12);
  b.PosRight(kMax, kMaxLabel, 4, CBuildDlg::kAlignTop);
}

// The pages edit copies; OnApply (OK) hands them back to the caller's record.
class CastPage : public CDynPropertyPage {
 public:
  // Holds a reference to the caller's record, which must outlive the page, and a copy that takes
  // the edits until OK.
  CastPage(CBuildDlg& b, CastSettings& settings) : CDynPropertyPage(b), settings_(settings), copy_(settings) {}
  BOOL OnInitDialog() override {
    CDynPropertyPage::OnInitDialog();
    // Attaches the member to the control; water_ cannot be used before this.
    water_.SubclassDlgItem(kWater, this);
    const std::pair<const char*, DWORD_PTR> kinds[] = {{"Sea", 1}, {"River", 2}, {"Lake", 3}};
    // AddString returns the row it used, so the data lands on the right row whatever the order of
    // the list.
    for (auto [text, data] : kinds) water_.SetItemData(water_.AddString(text), data);
    SetDlgItemText(kName, copy_.name);
    SetDlgItemInt(kScans, static_cast<UINT>(copy_.scans));
    // Looks for the row by its item data rather than by position: water 1 selects "Sea", which is
    // row 0.
    for (int i = 0; i < water_.GetCount(); ++i)
      if (water_.GetItemData(i) == copy_.water) water_.SetCurSel(i);
    CheckDlgButton(kLogging, copy_.logging ? BST_CHECKED : BST_UNCHECKED);
    CheckRadioButton(kDown, kUp, copy_.direction ? kUp : kDown);
    return TRUE;
  }
  // Runs when the page is left and, for the current page, when OK is pressed. This is where the
  // controls reach copy_, so OnApply need not touch them.
  BOOL OnKillActive() override {
    GetDlgItemText(kName, copy_.name);
    copy_.scans = static_cast<int>(GetDlgItemInt(kScans));
    copy_.water = water_.GetItemData(water_.GetCurSel());
    copy_.logging = IsDlgButtonChecked(kLogging) == BST_CHECKED;
    copy_.direction = GetCheckedRadioButton(kDown, kUp) == kUp ? 1 : 0;
    return TRUE;
  }
  // Copies member by member on purpose: assigning the whole of copy_ would also write the old
  // minimum and maximum over those of the other page.
  BOOL OnApply() override {
    settings_.name = copy_.name;
    settings_.scans = copy_.scans;
    settings_.water = copy_.water;
    settings_.logging = copy_.logging;
    settings_.direction = copy_.direction;
    return TRUE;
  }

 private:
  CastSettings& settings_;
  CastSettings copy_;
  CComboBox water_;
};

class ScalePage : public CDynPropertyPage {
 public:
  ScalePage(CBuildDlg& b, CastSettings& settings) : CDynPropertyPage(b), settings_(settings) {
    minimum_ = settings.minimum;
    maximum_ = settings.maximum;
  }
  // The texts are written each time the page is shown, from the values last accepted by
  // OnKillActive.
  BOOL OnSetActive() override {
    SetDlgItemText(kMin, tw::os::CrtFormat("%g", minimum_).c_str());
    SetDlgItemText(kMax, tw::os::CrtFormat("%g", maximum_).c_str());
    return CDynPropertyPage::OnSetActive();
  }
  BOOL OnKillActive() override {
    CString min, max;
    GetDlgItemText(kMin, min);
    GetDlgItemText(kMax, max);
    const double lo = std::atof(min), hi = std::atof(max);
    // Equal limits are refused as well. Text that is not a number reads as 0, so an empty maximum
    // with a minimum of 0 is refused too.
    if (hi <= lo) {
      AfxMessageBox("Maximum must be greater than minimum.", MB_ICONINFORMATION);
      GetDlgItem(kMax)->SetFocus();
      // FALSE keeps the page in front and also stops OK. The members still hold the last valid
      // range, because they are set only after the check.
      return FALSE;
    }
    minimum_ = lo;
    maximum_ = hi;
    return TRUE;
  }
  BOOL OnApply() override {
    settings_.minimum = minimum_;
    settings_.maximum = maximum_;
    return TRUE;
  }

 private:
  CastSettings& settings_;
  double minimum_, maximum_;
};

class CastSheetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << what; };
    BuildCastPage(castTemplate);
    BuildScalePage(scaleTemplate);
    // Comes after both layouts are complete, since the common size is taken from both.
    CBuildDlg::AdjustPlacementForPropertySheet({&castTemplate, &scaleTemplate});
  }
  // Runs the sheet with `script` and returns its result.
  INT_PTR Run(const std::function<void(HWND)>& script) {
    // The pages are declared before the sheet that points to them, so they are destroyed after it.
    CastPage cast(castTemplate, settings);
    ScalePage scale(scaleTemplate, settings);
    CPropertySheet sheet("Cast Setup");
    // Without the Apply button, values can reach the record only through OK.
    sheet.m_psh.dwFlags |= PSH_NOAPPLYNOW;
    sheet.AddPage(&cast);
    sheet.AddPage(&scale);
    // DoModal blocks until the sheet closes, so the script has to be registered first.
    driver.OnDialog("Cast Setup", script);
    return sheet.DoModal();
  }
  tw::mfc::TestDriver driver;
  CBuildDlg castTemplate{1024, 512};
  CBuildDlg scaleTemplate{1024, 512};
  CastSettings settings;
};

TEST_F(CastSheetTest, ValuesAreSetThePageRefusesToBeLeftAndOkReturnsThem) {
  driver.AnswerBox("", "Maximum must be greater than minimum.", IDOK);
  const INT_PTR result = Run([&](HWND sheet) {
    using D = tw::mfc::TestDriver;
    EXPECT_EQ(D::Items(sheet, AFX_IDC_TAB_CONTROL), (std::vector<std::string>{"Cast", "Scale"}));
    EXPECT_FALSE(D::IsVisible(sheet, ID_APPLY_NOW)) << "Apply is hidden";
    EXPECT_EQ(D::Text(sheet, kName), "Station 1");
    EXPECT_EQ(D::Text(sheet, kWater), "Sea");
    EXPECT_TRUE(driver.SetText(sheet, kName, "North Buoy", kScans));
    EXPECT_TRUE(driver.SetText(sheet, kScans, "12"));
    EXPECT_TRUE(driver.SelectCombo(sheet, kWater, "Lake"));
    EXPECT_TRUE(driver.Check(sheet, kLogging));
    EXPECT_TRUE(driver.Click(sheet, kUp));
    // Leaving the first page stores its edits in the page's copy, and showing the second fills in
    // its limits.
    EXPECT_TRUE(driver.SelectTab(sheet, 1));
    EXPECT_EQ(D::Text(sheet, kMax), "10");
    EXPECT_TRUE(driver.SetText(sheet, kMin, "5"));
    EXPECT_TRUE(driver.SetText(sheet, kMax, "2"));
    // Leaving the page is refused with its message; the page stays.
    std::vector<std::string> refused;
    // The refused tab change is reported as unexpected, so for this one step the reports are
    // collected instead of failing the test. The strict handler is put back right after.
    driver.onUnexpected = [&](const std::string& what) { refused.push_back(what); };
    EXPECT_FALSE(driver.SelectTab(sheet, 0));
    driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << what; };
    EXPECT_EQ(refused.size(), 1u);
    EXPECT_TRUE(D::IsVisible(sheet, kMax));
    EXPECT_FALSE(D::IsVisible(sheet, kName));
    // The current page is the window that directly holds the kMax control.
    EXPECT_EQ(::SendMessage(sheet, PSM_GETCURRENTPAGEHWND, 0, 0), reinterpret_cast<LRESULT>(::GetParent(D::Control(sheet, kMax))));
    EXPECT_EQ(GetFocus(), D::Control(sheet, kMax));
    // 5 to 9 is a valid range, so OK can now go through.
    EXPECT_TRUE(driver.SetText(sheet, kMax, "9"));
    EXPECT_TRUE(driver.Click(sheet, IDOK));
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(settings.name, "North Buoy");
  EXPECT_EQ(settings.scans, 12);
  // The item data of "Lake", not its row number 2.
  EXPECT_EQ(settings.water, 3u);
  EXPECT_TRUE(settings.logging);
  EXPECT_EQ(settings.direction, 1);
  EXPECT_EQ(settings.minimum, 5);
  EXPECT_EQ(settings.maximum, 9);
  const auto boxes = driver.Boxes();
  // One message in all: the corrected range passed without another.
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Maximum must be greater than minimum.");
}

TEST_F(CastSheetTest, OkIsRefusedToo_WhileTheCurrentPageIsWrong) {
  driver.AnswerBox("", "Maximum must be greater than minimum.", IDOK);
  const INT_PTR result = Run([&](HWND sheet) {
    EXPECT_TRUE(driver.SelectTab(sheet, 1));
    // With the minimum at 0, a maximum of -1 fails the check.
    EXPECT_TRUE(driver.SetText(sheet, kMax, "-1"));
    EXPECT_TRUE(driver.Click(sheet, IDOK));
    EXPECT_TRUE(IsWindowVisible(sheet)) << "the sheet stays open";
    // Cancel closes the sheet although the range is still wrong.
    EXPECT_TRUE(driver.Click(sheet, IDCANCEL));
  });
  EXPECT_EQ(result, IDCANCEL);
  // OnApply did not run, so the record keeps its default.
  EXPECT_EQ(settings.maximum, 10);
}

TEST_F(CastSheetTest, CancelLeavesTheValuesUntouched) {
  const CastSettings before = settings;
  using D = tw::mfc::TestDriver;
  const INT_PTR result = Run([&](HWND sheet) {
    // Tab goes through the page's controls, Shift+Tab back.
    SetFocus(D::Control(sheet, kName));
    EXPECT_TRUE(driver.PressKey(VK_TAB));
    // Tab passes over the label between the two edits, which has no WS_TABSTOP.
    EXPECT_EQ(GetFocus(), D::Control(sheet, kScans));
    EXPECT_TRUE(driver.PressKey(VK_TAB, true));
    EXPECT_EQ(GetFocus(), D::Control(sheet, kName));
    EXPECT_TRUE(driver.SetText(sheet, kName, "South", kScans));
    EXPECT_TRUE(driver.SelectCombo(sheet, kWater, 1));
    // By now the first page has stored "South" and the new water kind in its copy, so the test
    // shows that a stored edit is dropped as well.
    EXPECT_TRUE(driver.SelectTab(sheet, 1));
    EXPECT_TRUE(driver.SetText(sheet, kMin, "1"));
    // Escape acts as Cancel.
    EXPECT_TRUE(driver.PressKey(VK_ESCAPE));
  });
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_EQ(settings.name, before.name);
  EXPECT_EQ(settings.water, before.water);
  EXPECT_EQ(settings.minimum, before.minimum);
}

TEST_F(CastSheetTest, PagesComeAndGoWhileTheSheetIsOpenAndTabsAreRenamed) {
  CBuildDlg extraTemplate(1024, 512);
  BuildScalePage(extraTemplate);
  extraTemplate.SetTitle("Extra");
  // Declared outside the script so that the page outlives the sheet it is added to. As a plain
  // page it has no range check and can be left freely.
  CDynPropertyPage extra(extraTemplate);
  const INT_PTR result = Run([&](HWND sheet) {
    // FromHandle gives back the sheet object that Run created, which is why the cast holds.
    CPropertySheet* s = static_cast<CPropertySheet*>(CWnd::FromHandle(sheet));
    s->AddPage(&extra);
    EXPECT_EQ(s->GetPageCount(), 3);
    EXPECT_TRUE(driver.SelectTab(sheet, 2));
    EXPECT_EQ(s->GetActiveIndex(), 2);
    // The mask names the text only, so the tab's other attributes are left alone.
    TCITEM item{TCIF_TEXT, 0, 0, const_cast<char*>("Renamed"), 0, -1, 0};
    s->GetTabControl()->SetItem(0, &item);
    // Removes the page that is currently shown, so the sheet has to pick another.
    s->RemovePage(2);
    EXPECT_EQ(s->GetPageCount(), 2);
    EXPECT_EQ(s->GetActiveIndex(), 1) << "the neighbour takes the removed page's place";
    // The page's window is gone, while the object itself still exists.
    EXPECT_FALSE(IsWindow(extra.m_hWnd));
    EXPECT_EQ(tw::mfc::TestDriver::Items(sheet, AFX_IDC_TAB_CONTROL), (std::vector<std::string>{"Renamed", "Scale"}));
    EXPECT_TRUE(driver.Click(sheet, IDCANCEL));
  });
  EXPECT_EQ(result, IDCANCEL);
}

}  // namespace
