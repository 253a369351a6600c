// The variable tree of the selection dialogs over a real configuration:
// what it offers, the data of its items, the variable a leaf gives, finding
// a variable's leaf, the short lists, and the shrink and expand buttons.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "castview/displays/CalcTreeAct.h"
#include "platform/builddlg/BuildDlg.h"
#include "platform/builddlg/DynDlg.h"
#include "platform/calc/Calc.h"
#include "platform/calc/CalcTree.h"
#include "platform/calc/tests/CalcTreeHelpers.h"
#include "platform/config/TW_ConfigCTD.h"
#include "platform/instruments/Calibration.h"
#include "platform/mfc/TestDriver.h"

namespace CV2004 {
namespace {

using calctest::Children;
using calctest::Find;
using calctest::Roots;
using D = tw::mfc::TestDriver;

// A plain dialog with the tree and the two buttons the controller drives.
class CTreeHost : public CModelessDynDlg {
 public:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_SELCALC_TREE_ACTION) actions.push_back(static_cast<DWORD>(wParam));
    return CModelessDynDlg::WindowProc(message, wParam, lParam);
  }
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (tree && header && tree->OnNotify(static_cast<UINT>(header->idFrom), header)) return TRUE;
    return CModelessDynDlg::OnNotify(wParam, lParam, result);
  }
  CCalcTreeAct* tree = nullptr;
  std::vector<DWORD> actions;
};

class CalcTree : public ::testing::Test {
 protected:
  void SetUp() override {
    driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << what; };
    CBuildDlg b;
    b.SetDlg(WS_POPUP | WS_CAPTION | WS_VISIBLE, "Tree");
    b.SetControl(IDC_SELCALC_TREE, WC_TREEVIEW, WS_VISIBLE | WS_BORDER, "", 150, 200);
    b.SetControl(IDC_SELCALC_SHRINK, WC_BUTTON, WS_VISIBLE | BS_PUSHBUTTON, "S&hrink", 40, 12);
    b.PosRight(IDC_SELCALC_SHRINK, IDC_SELCALC_TREE, 4);
    b.SetControl(IDC_SELCALC_EXPAND, WC_BUTTON, WS_VISIBLE | BS_PUSHBUTTON, "E&xpand", 40, 12);
    b.PosBelow(IDC_SELCALC_EXPAND, IDC_SELCALC_SHRINK, 4);
    ASSERT_TRUE(host.CreateModelessDynDlg(b));
  }
  void TearDown() override { tw::mfc::DestroyThreadWindows(); }

  // A tree of the mode over a configuration of the type.
  std::unique_ptr<CCalcTreeAct> Fill(int instrumentType, int mode = 0) {
    m_ctd.reset(CreateCTDObject(instrumentType));
    tw::instruments::FillTypicalCalibration(*m_ctd);
    auto tree = std::make_unique<CCalcTreeAct>(mode);
    tree->SetOwnerDialog(&host);
    tree->SetCTD(m_ctd.get());
    tree->AttachControls();
    host.tree = tree.get();
    return tree;
  }
  // The variable of the leaf at the path.
  std::unique_ptr<CCalc> Pick(CCalcTreeAct& tree, std::initializer_list<const char*> path) {
    HTREEITEM item = Find(&tree.Tree(), path);
    if (!item) return nullptr;
    tree.Tree().SelectItem(item);
    return std::unique_ptr<CCalc>(tree.GetCalcFromTreeSelect());
  }

  D driver;
  CTreeHost host;
  std::unique_ptr<CCTD> m_ctd;
};

TEST_F(CalcTree, OffersTheConfigurationsVariablesWithOrdinalsUnitsAndScales) {
  auto tree = Fill(CTD_264PLUS);
  CTreeCtrl& t = tree->Tree();
  const std::vector<std::string> roots = Roots(&t);
  ASSERT_FALSE(roots.empty());
  // Two temperature sensors: the second is numbered, each grouped by scale.
  for (const char* name : {"Temperature", "Temperature, 2"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(Children(&t, Find(&t, {name})), (std::vector<std::string>{"ITS-90", "IPTS-68"}));
    EXPECT_EQ(Children(&t, Find(&t, {name, "ITS-90"})), (std::vector<std::string>{"deg C", "deg F"}));
    EXPECT_EQ(Children(&t, Find(&t, {name, "IPTS-68"})), (std::vector<std::string>{"deg C", "deg F"}));
    EXPECT_EQ(t.GetItemData(Find(&t, {name})), CalcCTD::kCalcBranchData);
    EXPECT_EQ(t.GetItemData(Find(&t, {name, "IPTS-68"})), 0u) << "a group";
  }
  EXPECT_EQ(t.GetItemData(Find(&t, {"Temperature, 2", "IPTS-68", "deg F"})), (81u << 16) + (1u << 8) + 8u);
  std::unique_ptr<CCalc> t68 = Pick(*tree, {"Temperature, 2", "IPTS-68", "deg F"});
  ASSERT_NE(t68, nullptr);
  EXPECT_EQ(t68->GetCalcID(), 81);
  EXPECT_EQ(t68->GetOrdinal(), 1);
  EXPECT_EQ(t68->GetUnitID(), 8);
  EXPECT_EQ(Pick(*tree, {"Temperature, 2", "IPTS-68"}), nullptr) << "a group gives no variable";

  // The 264plus has one pressure sensor: its entry has no number, and no second one is offered.
  EXPECT_NE(Find(&t, {"Pressure, Quartz"}), nullptr) << ::testing::PrintToString(roots);
  EXPECT_EQ(Find(&t, {"Pressure, Quartz, 2"}), nullptr);

  // A variable with one unit shows it in brackets; its leaf carries no unit.
  std::string singleUnit;
  for (const std::string& root : roots)
    if (root.find(" [") != std::string::npos) singleUnit = root;
  ASSERT_FALSE(singleUnit.empty());
  HTREEITEM leaf = Find(&t, {singleUnit.c_str()});
  EXPECT_EQ(t.GetItemData(leaf) & 0xFF, 0u);
  std::unique_ptr<CCalc> single = Pick(*tree, {singleUnit.c_str()});
  ASSERT_NE(single, nullptr);
  std::unique_ptr<CCalc> created(CreateCalcObject(single->GetCalcID()));
  EXPECT_EQ(single->GetUnitID(), created->GetUnitID()) << "the unit is left as created";
  EXPECT_EQ(single->FullName(), singleUnit);

  // A double click on a leaf asks the dialog to act on it; on a group it does nothing.
  t.SelectItem(Find(&t, {"Temperature", "ITS-90", "deg C"}));
  EXPECT_TRUE(driver.DoubleClick(host.m_hWnd, IDC_SELCALC_TREE));
  t.SelectItem(Find(&t, {"Temperature", "ITS-90"}));
  EXPECT_TRUE(driver.DoubleClick(host.m_hWnd, IDC_SELCALC_TREE));
  EXPECT_EQ(host.actions, (std::vector<DWORD>{(81u << 16) + 6u}));
}

TEST_F(CalcTree, SelectCalcFindsTheLeafOfAVariableOrSelectsNothing) {
  auto tree = Fill(CTD_264PLUS);
  CTreeCtrl& t = tree->Tree();
  std::unique_ptr<CCalc> wanted(CreateCalcObject(81));
  wanted->SetUnitID(5);
  wanted->SetOrdinal(1);
  tree->SelectCalc(wanted.get());
  EXPECT_EQ(t.GetSelectedItem(), Find(&t, {"Temperature, 2", "IPTS-68", "deg C"}));

  std::unique_ptr<CCalc> absent(CreateCalcObject(1));  // no altimeter on this instrument
  tree->SelectCalc(absent.get());
  EXPECT_EQ(t.GetSelectedItem(), Find(&t, {"Temperature, 2", "IPTS-68", "deg C"})) << "nothing selected anew";
}

TEST_F(CalcTree, ShrinkAndExpandFollowTheSelection) {
  auto tree = Fill(CTD_264PLUS);
  CTreeCtrl& t = tree->Tree();
  HTREEITEM temperature = Find(&t, {"Temperature"});
  auto expanded = [&](HTREEITEM item) { return (t.GetItemState(item, TVIS_EXPANDED) & TVIS_EXPANDED) != 0; };
  t.SelectItem(Find(&t, {"Temperature", "ITS-90", "deg C"}));
  EXPECT_FALSE(D::IsEnabled(host.m_hWnd, IDC_SELCALC_SHRINK)) << "a leaf";
  t.SelectItem(temperature);
  EXPECT_TRUE(D::IsEnabled(host.m_hWnd, IDC_SELCALC_EXPAND));
  tree->ExpandSelected();
  EXPECT_TRUE(expanded(temperature));
  EXPECT_TRUE(expanded(Find(&t, {"Temperature", "IPTS-68"}))) << "every level below";
  EXPECT_FALSE(expanded(Find(&t, {"Temperature, 2"})));
  tree->ExpandAll();
  EXPECT_TRUE(expanded(Find(&t, {"Temperature, 2", "ITS-90"})));
  tree->CollapseSelected();
  EXPECT_FALSE(expanded(temperature));
  tree->CollapseAll();
  EXPECT_FALSE(expanded(Find(&t, {"Temperature, 2"})));
}

TEST_F(CalcTree, TheShortListsOfferTemperaturesOrSalinities) {
  auto temperatures = Fill(CTD_264PLUS, 1);
  const std::vector<std::string> roots = Roots(&temperatures->Tree());
  ASSERT_FALSE(roots.empty());
  for (const std::string& root : roots) EXPECT_NE(root.find("emperature"), std::string::npos) << root;
  temperatures->Tree().DeleteAllItems();
  temperatures.reset();

  auto salinities = Fill(CTD_264PLUS, 2);
  EXPECT_EQ(Roots(&salinities->Tree()), (std::vector<std::string>{"Salinity [PSU]", "Salinity, 2 [PSU]"}));
  salinities->Tree().DeleteAllItems();
  salinities.reset();
  // An instrument without conductivity has neither salinity.
  auto none = Fill(CTD_81, 2);
  EXPECT_TRUE(Roots(&none->Tree()).empty());
}

}  // namespace
}  // namespace CV2004
