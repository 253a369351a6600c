// The variable selection dialog driven as a user drives it: variables are
// picked from the tree by name, scale and unit and ordinal, the limit is
// refused with its message, OK gives the list back and Cancel leaves it, and
// the parameters button opens the chosen variable's settings.
#include <gtest/gtest.h>

#include <memory>

#include "platform/calc/CalcDlg.h"
#include "platform/calc/ParameterDlgs.h"
#include "platform/calc/StaticDataPage.h"
#include "platform/calc/VariableTable.h"
#include "platform/calc/tests/CalcTreeHelpers.h"
#include "platform/mfc/TestDriver.h"

namespace {

using namespace CalcCTD;
using D = tw::mfc::TestDriver;

using calctest::Children;
using calctest::Find;
using calctest::TreeOf;

// The dialog as a caller derives it, to read the settings copy.
class CTestCalcDlg : public CCalcDlg {
 public:
  using CCalcDlg::CCalcDlg;
  // Hands out the protected settings copy by reference, so a handler can look at it while the
  // dialog is still open.
  SCalcStaticData& Settings() { return m_staticData; }
};

class CalcDlg : public ::testing::Test {
 protected:
  // Any box or dialog without a prepared handler is recorded as a nonfatal failure, so the test
  // still runs to its end.
  void SetUp() override { driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << what; }; }
  void TearDown() override {
    // The calculation library keeps its settings for the whole process. Loading a
    // default-constructed set here stops one test's latitude or window from reaching the next.
    SCalcStaticData().SetCalcLibraryStaticData();
    tw::mfc::DestroyThreadWindows();
  }
  // True means that the path exists and Add was clicked; it does not say that the list grew.
  // Callers check the list's length for that.
  bool Pick(HWND dialog, std::initializer_list<const char*> path) { return calctest::Pick(driver, dialog, path); }
  tw::mfc::TestDriver driver;
};

TEST_F(CalcDlg, ChoosesVariablesUnitsAndOrdinalsAndOkReturnsTheList) {
  CCalcArray list;
  list.Add(CreateCalcObject(72));
  int position = 0;
  CTestCalcDlg dialog(&list, nullptr, "Select Column Names", &position);
  dialog.SetDialogFlags(kDialogTextImport);
  ASSERT_TRUE(dialog.BuildCalcDlg(30));
  // Handlers are registered under the dialog's title before DoModal, because DoModal does not
  // return until the dialog has closed.
  driver.OnDialog("Select Column Names", [&](HWND dlg) {
    CTreeCtrl* tree = TreeOf(dlg);
    EXPECT_EQ(D::Items(dlg, IDC_CALC_LIST), std::vector<std::string>{"Scan Count"});
    EXPECT_NE(Find(tree, {"Scan Count"}), nullptr) << "a variable without unit is one leaf";
    EXPECT_EQ(Children(tree, Find(tree, {"Temperature, 2"})), (std::vector<std::string>{"ITS-90", "IPTS-68"}));
    EXPECT_EQ(Children(tree, Find(tree, {"Temperature, 2", "IPTS-68"})), (std::vector<std::string>{"deg C", "deg F"}));
    EXPECT_EQ(Children(tree, Find(tree, {"Frequency Channel"})).size(), 5u);
    EXPECT_EQ(Children(tree, Find(tree, {"Voltage Channel"})).size(), 9u);
    EXPECT_EQ(Children(tree, Find(tree, {"RS-232 WET Labs Channel"})).size(), 6u);
    EXPECT_NE(Find(tree, {"Oxygen Voltage, 2 [V]"}), nullptr) << "the oxygen voltage is one leaf in volts";
    EXPECT_EQ(Children(tree, Find(tree, {"Depth"})), (std::vector<std::string>{"salt water", "fresh water"}));

    // Ordinals count from 0 but sensor names from 1, so "Temperature, 2" becomes ordinal 1.
    // Channel names show the ordinal itself: "Frequency Channel", "3" becomes ordinal 3.
    EXPECT_TRUE(Pick(dlg, {"Temperature, 2", "ITS-90", "deg F"}));
    EXPECT_TRUE(Pick(dlg, {"Frequency Channel", "3"}));
    EXPECT_TRUE(Pick(dlg, {"Oxygen Voltage, 2 [V]"}));
    // A group gives no variable.
    EXPECT_TRUE(Pick(dlg, {"Temperature, 2", "ITS-90"}));
    // One row was there at the start and three leaves were added. The group was found and Add was
    // clicked, yet it left the count at 4.
    EXPECT_EQ(D::Items(dlg, IDC_CALC_LIST).size(), 4u);
    EXPECT_TRUE(Pick(dlg, {"Scan Count"}));
    ASSERT_EQ(D::Items(dlg, IDC_CALC_LIST).size(), 5u);
    EXPECT_EQ(D::Items(dlg, IDC_CALC_LIST)[1], "Temperature, 2 [ITS-90, deg F]");
    // Delete the last one again: the list ends with the oxygen voltage.
    EXPECT_TRUE(driver.Click(dlg, IDC_CALC_DELETE));
    // Deleting row 4 moves the selection to row 3, the last of the four that remain.
    EXPECT_EQ(D::Selection(dlg, IDC_CALC_LIST), 3);
    EXPECT_TRUE(driver.SelectList(dlg, IDC_CALC_LIST, {2}));
    EXPECT_TRUE(driver.Click(dlg, IDOK));
  });
  EXPECT_EQ(dialog.DoModal(), IDOK);
  ASSERT_EQ(list.GetSize(), 4);
  // Rows in list order as identifier, unit and ordinal. A unit of -1 marks a variable without
  // unit, whose unit is not compared.
  struct {
    int id, unit, ordinal;
  } const expected[] = {{72, -1, 0}, {81, 9, 1}, {36, 23, 3}, {57, 63, 1}};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(list[i]->GetCalcID(), expected[i].id);
    if (expected[i].unit >= 0) {
      EXPECT_EQ(list[i]->GetUnitID(), expected[i].unit);
    }
    EXPECT_EQ(list[i]->GetOrdinal(), expected[i].ordinal);
  }
  EXPECT_EQ(position, 2) << "the chosen row is kept for the next opening";
}

TEST_F(CalcDlg, RefusesMoreThanTheLimitAndCancelLeavesTheList) {
  CCalcArray list;
  list.Add(CreateCalcObject(72));
  CCalcDlg dialog(&list);
  dialog.SetDialogFlags(kDialogTextImport);
  ASSERT_TRUE(dialog.BuildCalcDlg(2));
  // The answer has to be waiting before the refused Add, since the message box comes up inside
  // that click.
  driver.AnswerBox("Cannot Add Variable", "No more than 2 variables can be selected.", IDOK);
  driver.OnDialog("Select Variables", [&](HWND dlg) {
    // The first pick fills the list to its limit of 2, with the same variable now in it twice. The
    // second brings up the box and adds nothing.
    EXPECT_TRUE(Pick(dlg, {"Scan Count"}));
    EXPECT_TRUE(Pick(dlg, {"Scan Count"}));
    EXPECT_EQ(D::Items(dlg, IDC_CALC_LIST).size(), 2u);
    EXPECT_TRUE(driver.Click(dlg, IDC_CALC_DELETE_ALL));
    EXPECT_TRUE(D::Items(dlg, IDC_CALC_LIST).empty());
    EXPECT_FALSE(D::IsEnabled(dlg, IDC_CALC_DELETE_ALL));
    EXPECT_TRUE(driver.Click(dlg, IDCANCEL));
  });
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(driver.Boxes().size(), 1u);
  // The dialog edits a list of its own: it was emptied before Cancel, yet the caller still has its
  // one object.
  ASSERT_EQ(list.GetSize(), 1);
  EXPECT_EQ(list[0]->GetCalcID(), 72);
}

TEST_F(CalcDlg, ParametersButtonOpensTheChosenVariablesSettings) {
  CCalcArray list;
  CTestCalcDlg dialog(&list);
  dialog.SetDialogFlags(kDialogTextImport);
  ASSERT_TRUE(dialog.BuildCalcDlg(30));
  driver.OnDialog("Select Variables", [&](HWND dlg) {
    EXPECT_TRUE(Pick(dlg, {"Depth", "fresh water", "m"}));
    EXPECT_FALSE(D::IsEnabled(dlg, IDC_CALC_PARAMETERS)) << "fresh-water depth needs no latitude";
    EXPECT_TRUE(Pick(dlg, {"Depth", "salt water", "ft"}));
    EXPECT_TRUE(D::IsEnabled(dlg, IDC_CALC_PARAMETERS));
    // Registered inside the outer handler and before the click that opens it. The inner dlg hides
    // the outer one, so this OK closes the Depth dialog alone.
    driver.OnDialog("Depth", [&](HWND dlg) {
      EXPECT_TRUE(driver.SetText(dlg, IDC_LATITUDE, "12.5"));
      EXPECT_TRUE(driver.Click(dlg, IDOK));
    });
    EXPECT_TRUE(driver.Click(dlg, IDC_CALC_PARAMETERS));
    // The Depth dialog's OK has already reached the settings copy, although the selection dialog
    // is still open.
    EXPECT_EQ(dialog.Settings().m_dLatitude, 12.5);
    EXPECT_TRUE(driver.Click(dlg, IDOK));
  });
  EXPECT_EQ(dialog.DoModal(), IDOK);
  // A fresh set is filled from the library to show that neither OK stored the latitude there.
  SCalcStaticData library;
  library.GetCalcLibraryStaticData();
  EXPECT_NE(library.m_dLatitude, 12.5) << "the caller gives the copy to the library";
}

}  // namespace

namespace {

// A caller's own tree: items placed after earlier ones.
class CPositionDlg : public CCalcDlg {
 public:
  using CCalcDlg::CCalcDlg;

 protected:
  // The last argument names the item to follow. Identifier 62 at ordinal 1 goes between its first
  // branch and 15; then 70 goes to the front and 71 behind it. The roots end up as 70, 71, 62, 62
  // at ordinal 1, and 15.
  void FillTree() override {
    HTREEITEM temperature = AddBranch(62, 0, kDialogTemperatureScales);
    AddCalc(15, 0);
    AddBranch(62, 1, kDialogTemperatureScales, temperature);
    HTREEITEM salinity = AddCalc(70, 0, TVI_FIRST);
    AddCalc(71, 0, salinity);
  }
};

TEST_F(CalcDlg, CallersPlaceTheirItemsAfterEarlierOnes) {
  CCalcArray list;
  CPositionDlg dialog(&list);
  ASSERT_TRUE(dialog.BuildCalcDlg(30));
  driver.OnDialog("Select Variables", [&](HWND dlg) {
    const std::vector<std::string> roots = calctest::Roots(TreeOf(dlg));
    // Stops the handler before the indexing below when a root is missing.
    ASSERT_EQ(roots.size(), 5u);
    EXPECT_EQ(roots[0], "Salinity [PSU]");
    EXPECT_EQ(roots[3], roots[2] + ", 2") << "the second sensor's branch follows the first";

    // The branch name comes from the tree itself, so the pick depends on the position and not on
    // the wording of the name.
    EXPECT_TRUE(Pick(dlg, {roots[3].c_str(), "IPTS-68", "deg C"}));
    EXPECT_TRUE(driver.Click(dlg, IDOK));
  });
  EXPECT_EQ(dialog.DoModal(), IDOK);
  ASSERT_EQ(list.GetSize(), 1);
  EXPECT_EQ(list[0]->GetCalcID(), 62);
  EXPECT_EQ(list[0]->GetUnitID(), 5);
  EXPECT_EQ(list[0]->GetOrdinal(), 1);
}

}  // namespace
