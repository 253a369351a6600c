// The bottle-closure controls' rules as tables, on a form that holds the
// controls of the configuration dialog's closure pages: the modes with the
// bottom bottle, the elapsed-time and stationary modes, the number of
// bottles, the range checks and the arrow keys of the grid.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "classic/portalkaf/main/ClosureLogic.h"
#include "platform/builddlg/DynDlg.h"
#include "platform/mfc/TestDriver.h"
#include "platform/os/Clock.h"

using namespace portalkaf;
using tw::mfc::TestDriver;

namespace {

// The closure controls laid out on one form, their notifications to the rules.
class CClosureForm : public CModelessDynDlg {
 public:
  // The rules get a function and not a list, so they can ask for the types in force whenever they
  // need them. It reads types_ through this form, which therefore has to stay where it is in
  // memory.
  explicit CClosureForm(std::vector<std::string> types)
      : types_(std::move(types)), logic(*this, [this] { return types_; }) {
    CBuildDlg b;
    b.SetDlg(WS_POPUP | WS_VISIBLE | WS_CAPTION, "Closure");
    AddBottomBottleControls(b, 0, 8, 8);
    AddClosureModeControls(b, 8, 120);
    AddClosureGridControls(b, 8, 300);
    b.SetMargins(8, 8);
    // The window and its controls exist only after this call, so the list of bottles can be filled
    // no earlier.
    CreateModelessDynDlg(b);
    auto* bottles = static_cast<CComboBox*>(GetDlgItem(cmbNtoFire));
    for (int n = 1; n <= 24; ++n) bottles->AddString(std::to_string(n).c_str());
    // Index 23 is the entry "24". Choosing it from code sends no selection message, so the rules
    // do not run here; a test that wants them to run goes through the driver's SelectCombo.
    bottles->SetCurSel(23);
  }
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    // The rules see each notification first, and TRUE ends its handling. What they do not claim
    // goes on to the dialog as usual.
    if (logic.OnCommand(wParam, lParam)) return TRUE;
    return CModelessDynDlg::OnCommand(wParam, lParam);
  }
  BOOL PreTranslateMessage(MSG* message) override {
    // Keys have to be caught before the dialog's own handling, which would otherwise use the
    // arrows for moving between controls. A key the rules took goes no further.
    return logic.PreTranslateKey(*message) ? TRUE : CModelessDynDlg::PreTranslateMessage(message);
  }
  // Left empty so that destroying the window does not free the object. The fixture owns the form
  // through a unique_ptr, and a delete here would free it twice.
  void PostNcDestroy() override {}

  // Has to stay declared before the rules, since members are built in this order and the function
  // given to the rules reads this list.
  std::vector<std::string> types_;
  CClosureLogic logic;
};

struct SGridRow {
  std::string label, position, parameter;
  // The state of the parameter box only; the position box of the same row is not asked.
  bool enabled;
};

class ClosureLogicTest : public ::testing::Test {
 protected:
  // A message box no test announced becomes a failure with its text, so each expected one has to
  // be given to the driver before the step that opens it.
  void SetUp() override { driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << what; }; }
  void TearDown() override {
    // The window goes while the form object is still alive. Tests that build several forms reset
    // the pointer after each, and one that ends that way has nothing left to destroy here.
    if (form) form->DestroyWindow();
  }
  // The new form is built before the pointer lets go of an old one, so a test that calls this
  // again destroys the old window first.
  void Make(std::vector<std::string> types = {"TWL69"}) { form = std::make_unique<CClosureForm>(std::move(types)); }
  HWND Form() const { return form->m_hWnd; }
  std::string Text(int id) const { return TestDriver::Text(Form(), id); }
  bool Enabled(int id) const { return TestDriver::IsEnabled(Form(), id); }
  // Rows count from 1 and the control numbers of a column follow each other, so row 5's position
  // box is txtbottlepos0 + 4.
  SGridRow Row(int r) const {
    return {Text(lblBN0 + r - 1), Text(txtbottlepos0 + r - 1), Text(txtClosureParm0 + r - 1),
            Enabled(txtClosureParm0 + r - 1)};
  }
  // The five option buttons have numbers in sequence: 0 is the downcast, 1 the upcast, 3 the
  // stationary mode, and 2 and 4 both work by elapsed time.
  void Mode(int mode) { EXPECT_TRUE(driver.Click(Form(), optBottleClosureLogic0 + mode)); }
  void Bottles(int n) { EXPECT_TRUE(driver.SelectCombo(Form(), cmbNtoFire, std::to_string(n))); }

  tw::os::ManualClock clock;
  TestDriver driver;
  // Declared last and so destroyed first, while the driver and the clock are still there.
  std::unique_ptr<CClosureForm> form;
};

}  // namespace

TEST_F(ClosureLogicTest, TheBottomBottleInTheUpcastAndTheDowncast) {
  struct SCase {
    int mode;
    bool bottom;
    // The bottom bottle is the first to close in the upcast and the last in the downcast, so with
    // ten bottles it sits on row 1 or row 10.
    int bottomRow;  // 0: none
    const char* enableCaption;
    bool enable, change, timeAndWindow;
  };
  // The pressure change matters in the upcast alone, while time and window are enabled by the
  // bottom bottle in either direction. The last caption ends in a colon and the others do not; the
  // texts are compared exactly.
  for (const SCase& c : std::vector<SCase>{
           {1, true, 1, "Pressure to Enable Upcast (db)", true, true, true},
           {0, true, 10, "Pressure to Enable Bottom Bottle (db)", true, false, true},
           {1, false, 0, "Pressure to Enable Upcast (db)", true, true, false},
           {0, false, 0, "Pressure to Enable Upcast (db):", false, false, false},
       }) {
    SCOPED_TRACE(std::to_string(c.mode) + (c.bottom ? " with the bottom bottle" : ""));
    Make();
    Mode(c.mode);
    if (c.bottom) {
      EXPECT_TRUE(driver.Click(Form(), chkBottomB1));
    }
    // Chosen after the box was ticked, so in the downcast the bottom bottle has to move from row
    // 24 to row 10. The loop below then finds row 24 with its number again.
    Bottles(10);
    EXPECT_EQ(Text(lblEnablePress1), c.enableCaption);
    EXPECT_EQ(Enabled(txtEnablePress1), c.enable);
    EXPECT_EQ(Enabled(txtPressChng1), c.change);
    EXPECT_EQ(Enabled(txtBottomTime1), c.timeAndWindow);
    EXPECT_EQ(Enabled(txtBottomWin1), c.timeAndWindow);
    EXPECT_EQ(Text(lblClosureParm0), "Closure Pressure(db)");
    for (int r = 1; r <= 24; ++r) {
      const SGridRow row = Row(r);
      // Rows beyond the number of bottles keep their number as label, but their position turns to
      // "0" and their parameter box is disabled.
      if (r > 10) {
        EXPECT_EQ(row.position, "0") << r;
        EXPECT_FALSE(row.enabled) << r;
        EXPECT_EQ(row.label, std::to_string(r));
      } else if (r == c.bottomRow) {
        EXPECT_EQ(row.label, "bottom bottle");
        EXPECT_EQ(row.parameter, "stationary");
      } else {
        EXPECT_EQ(row.label, std::to_string(r)) << r;
        EXPECT_EQ(row.position, std::to_string(r)) << r;
        EXPECT_EQ(row.parameter, "0") << r;
        EXPECT_TRUE(row.enabled) << r;
      }
    }
    // The window is closed and the object freed within the loop, so that the next case starts from
    // a new form and not from the modes and texts of this one.
    form->DestroyWindow();
    form.reset();
  }
}

TEST_F(ClosureLogicTest, AModeChangeResetsTheGridAndUncheckingGivesTheRowItsNumber) {
  Make();
  Mode(1);
  EXPECT_TRUE(driver.Click(Form(), chkBottomB1));
  // Row 5 gets values that differ from its number and from "0", so that the reset by the next mode
  // change can be seen.
  EXPECT_TRUE(driver.SetText(Form(), txtbottlepos0 + 4, "7"));
  EXPECT_TRUE(driver.SetText(Form(), txtClosureParm0 + 4, "250"));
  // Upcast to downcast: every row back to its number and "0", then the bottom bottle on row n.
  Mode(0);
  EXPECT_EQ(Row(5).position, "5");
  EXPECT_EQ(Row(5).parameter, "0");
  // The tick is kept when the mode goes from upcast to downcast, which is why this first click
  // takes it off and a second one is needed to set it.
  EXPECT_TRUE(driver.Click(Form(), chkBottomB1));  // off
  EXPECT_TRUE(driver.Click(Form(), chkBottomB1));  // on: row 24 is the bottom bottle
  EXPECT_EQ(Row(24).label, "bottom bottle");
  EXPECT_EQ(Row(24).parameter, "stationary");
  EXPECT_EQ(Row(1).label, "1");
  // The same word is typed into a neighbouring row by hand. Unticking the box has to go by the row
  // and not by the word, or this entry would be lost as well.
  EXPECT_TRUE(driver.SetText(Form(), txtClosureParm0 + 22, "stationary"));
  EXPECT_TRUE(driver.Click(Form(), chkBottomB1));  // off again
  EXPECT_EQ(Row(24).label, "24");
  EXPECT_EQ(Row(24).parameter, "0");
  EXPECT_EQ(Row(23).parameter, "stationary") << "only the bottom row's is taken back";
}

TEST_F(ClosureLogicTest, TheElapsedTimeAndStationaryModes) {
  Make();
  Mode(1);
  EXPECT_TRUE(driver.Click(Form(), chkBottomB1));
  // Mode 2 starts with the box ticked and has to clear it; mode 4 then follows with it already
  // clear. Without a pressure to go by, the coefficients and their file button are off in both.
  for (const int mode : {2, 4}) {
    SCOPED_TRACE(mode);
    Mode(mode);
    EXPECT_EQ(TestDriver::CheckState(Form(), chkBottomB1), BST_UNCHECKED);
    EXPECT_FALSE(Enabled(chkBottomB1));
    EXPECT_FALSE(Enabled(fr6972PressCoeff));
    EXPECT_FALSE(Enabled(txtA0));
    EXPECT_FALSE(Enabled(cmdBrowse1));
    // The one difference between the two elapsed-time modes: only mode 4 makes use of the
    // real-time baud rate.
    EXPECT_EQ(Enabled(cbRealTimeBaud), mode == 4);
    EXPECT_EQ(Text(lblClosureParm1), "Elapsed time since ARM (min)");
    EXPECT_FALSE(Enabled(txtStatPMin));
  }
  Mode(1);
  // Ticked again because the modes before have cleared it. The stationary mode leaves the tick as
  // it is and only disables the box.
  EXPECT_TRUE(driver.Click(Form(), chkBottomB1));
  Mode(3);
  EXPECT_EQ(TestDriver::CheckState(Form(), chkBottomB1), BST_CHECKED) << "kept, disabled";
  EXPECT_FALSE(Enabled(chkBottomB1));
  EXPECT_TRUE(Enabled(txtStatPMin));
  EXPECT_TRUE(Enabled(txtA0));
  EXPECT_EQ(Text(lblClosureParm0), "Closed when Stationary");
  EXPECT_FALSE(Enabled(lblClosureParm0));
  for (int r = 1; r <= 24; ++r) {
    EXPECT_EQ(Row(r).parameter, "stationary") << r;
    EXPECT_FALSE(Row(r).enabled) << r;
  }
  // Fewer bottles in the stationary mode: the rows beyond off at "0", every parameter stationary again.
  Bottles(6);
  for (int r = 1; r <= 24; ++r) {
    EXPECT_EQ(Row(r).parameter, "stationary") << r;
    EXPECT_FALSE(Row(r).enabled) << r;
    // Position and parameter go separate ways here: with six bottles row 7 shows position "0" but
    // still reads "stationary".
    EXPECT_EQ(Row(r).position, r <= 6 ? std::to_string(r) : "0") << r;
    EXPECT_EQ(Row(r).label, std::to_string(r)) << r;
  }
  // Back to more bottles in the upcast: the rows that come back get their numbers.
  Mode(1);
  // Six is chosen again under the new mode so that the step to twelve is a real increase. Rows 7
  // to 12 then have to change from "0" back to their own numbers, and row 13 stays off.
  Bottles(6);
  Bottles(12);
  EXPECT_EQ(Row(12).position, "12");
  EXPECT_TRUE(Row(12).enabled);
  EXPECT_FALSE(Row(13).enabled);
}

TEST_F(ClosureLogicTest, ATwl91OrTwl69plusLeavesTheCoefficientsOffInEveryMode) {
  for (const std::vector<std::string>& types :
       std::vector<std::vector<std::string>>{{"TWL91"}, {"AFM", "TWL69plus"}}) {
    // The second list has the CTD behind an AFM, so the rules have to look through all the types
    // and not just at the first.
    Make(types);
    // Modes 2 and 4 turn the coefficients off for every type tried here, so only these three can
    // show that the type makes the difference.
    for (const int mode : {0, 1, 3}) {
      Mode(mode);
      EXPECT_FALSE(Enabled(fr6972PressCoeff)) << mode;
      EXPECT_FALSE(Enabled(txtConFile1)) << mode;
    }
    form->DestroyWindow();
    form.reset();
  }
}

TEST_F(ClosureLogicTest, TheTwl67plusV2sBottomBottleIsBottleOne) {
  Make({"TWL67plus V2"});
  // This type works with set 0 of the controls, the ones ending in 0, while the other tests use
  // set 1. No mode is clicked first.
  EXPECT_TRUE(driver.Click(Form(), chkBottomB0));
  EXPECT_EQ(Text(lblEnablePress0), "Pressure to Enable Bottom Bottle (db)");
  EXPECT_TRUE(Enabled(txtBottomTime0));
  EXPECT_EQ(Row(1).label, "bottom bottle");
  EXPECT_EQ(Row(1).parameter, "stationary");
  Bottles(8);
  // Changing the number of bottles writes the rows anew, and row 1 has to keep its label and not
  // fall back to "1".
  EXPECT_EQ(Row(1).label, "bottom bottle") << "set 0's grid after the number of bottles";
  EXPECT_FALSE(Row(9).enabled);
  EXPECT_TRUE(driver.Click(Form(), chkBottomB0));
  EXPECT_EQ(Text(lblEnablePress0), "Pressure to Enable Upcast (db)");
  EXPECT_FALSE(Enabled(txtBottomTime0));
  EXPECT_EQ(Row(1).label, "1");
  EXPECT_EQ(Row(1).parameter, "0");
}

TEST_F(ClosureLogicTest, LeavingABottomBottleBoxChecksItsRange) {
  struct SCase {
    int box;
    const char* typed;
    const char* after;  // "" when it passes
    const char* message;
  };
  Make();
  Mode(1);
  EXPECT_TRUE(driver.Click(Form(), chkBottomB1));
  // The number at the start of the text is what counts: "12min" passes as 12 and stays as typed,
  // while "12.5" is above 12 and "abc" or an empty box gives nothing in range. A refused entry is
  // replaced by the default of its box, 10 or 1000.
  for (const SCase& c : std::vector<SCase>{
           {txtBottomTime1, "0", "10", "Bottom Time Range is 1 - 12 minutes"},
           {txtBottomTime1, "13", "10", "Bottom Time Range is 1 - 12 minutes"},
           {txtBottomTime1, "abc", "10", "Bottom Time Range is 1 - 12 minutes"},
           {txtBottomTime1, "", "10", "Bottom Time Range is 1 - 12 minutes"},
           {txtBottomTime1, "12.5", "10", "Bottom Time Range is 1 - 12 minutes"},
           {txtBottomTime1, "1", "", ""},
           {txtBottomTime1, "12", "", ""},
           {txtBottomTime1, "12min", "", ""},
           {txtBottomWin1, "26", "10", "Bottom Pressure Window Range is 1 - 25 decibars"},
           {txtEnablePress1, "12001", "1000", "Pressure to Enable Upcast Range is 1 - 12000 decibars"},
           {txtPressChng1, "101", "10", "Pressure Change to Enable Upcast Range is 1 - 100 decibars"},
           {txtEnablePress0, "0", "1000", "Pressure to Enable Upcast Range is 1 - 12000 decibars"},
       }) {
    SCOPED_TRACE(std::string(c.typed) + " in " + std::to_string(c.box));
    // The driver's list of boxes grows over the whole test, so only the difference tells whether
    // this entry opened one.
    const std::size_t boxes = driver.Boxes().size();
    if (*c.message) driver.AnswerBox("", c.message, IDOK);
    // The last argument is the control the focus moves on to. Leaving the box sets off the check,
    // so the answer to the message has to be waiting before this call.
    EXPECT_TRUE(driver.SetText(Form(), c.box, c.typed, cmbNtoFire));
    EXPECT_EQ(Text(c.box), *c.after ? c.after : c.typed);
    EXPECT_EQ(driver.Boxes().size(), boxes + (*c.message ? 1 : 0));
    if (*c.message) {
      EXPECT_EQ(::GetDlgCtrlID(::GetFocus()), c.box) << "the focus back in the box";
    }
  }
}

TEST_F(ClosureLogicTest, ABottlePositionIsAWholeNumberUpToTheCarouselsSize) {
  Make();
  Mode(1);
  struct SCase {
    const char* typed;
    bool taken;
  };
  // Stricter than the boxes above: 2.5 lies within the range and is still refused, since a
  // position has to be whole. A leading blank does no harm and stays in the text.
  for (const SCase& c : std::vector<SCase>{{"1", true}, {"24", true}, {" 7", true}, {"0", false}, {"25", false},
                                           {"2.5", false}, {"x", false}, {"", false}, {"-3", false}}) {
    SCOPED_TRACE(std::string("\"") + c.typed + "\"");
    if (!c.taken) driver.AnswerBox("", "Bottle Position Range is 1 - 24", IDOK);
    EXPECT_TRUE(driver.SetText(Form(), txtbottlepos0 + 4, c.typed, cmbNtoFire));
    // A refused position falls back to the number of the row and not to a fixed default, so row 5
    // shows "5" whatever was typed.
    EXPECT_EQ(Text(txtbottlepos0 + 4), c.taken ? c.typed : "5") << "refused: the row's own number";
    if (!c.taken) {
      EXPECT_EQ(::GetDlgCtrlID(::GetFocus()), txtbottlepos0 + 4);
    }
  }
  // A sampler of six positions (its number-of-bottles list 1 to 6).
  auto* bottles = static_cast<CComboBox*>(form->GetDlgItem(cmbNtoFire));
  // The upper limit is taken from this list, so filling it with six entries is enough to turn the
  // message into "1 - 6". Position 7, accepted in the loop above with 24 entries, is now refused
  // and row 2 gets its "2" back.
  bottles->ResetContent();
  for (int n = 1; n <= 6; ++n) bottles->AddString(std::to_string(n).c_str());
  bottles->SetCurSel(5);
  driver.AnswerBox("", "Bottle Position Range is 1 - 6", IDOK);
  EXPECT_TRUE(driver.SetText(Form(), txtbottlepos0 + 1, "7", cmbNtoFire));
  EXPECT_EQ(Text(txtbottlepos0 + 1), "2");
}

TEST_F(ClosureLogicTest, ArrowKeysMoveWithinAColumnUpToTheLastBottle) {
  Make();
  Mode(1);
  Bottles(14);
  struct SCase {
    int fromRow;
    UINT key;
    int toRow;
  };
  for (const int column : {txtbottlepos0, txtClosureParm0}) {
    // The ends hold: up from row 1 stays on row 1, and down from row 14 stays there although the
    // form has 24 rows, because only 14 bottles are chosen.
    for (const SCase& c : std::vector<SCase>{{1, VK_UP, 1}, {2, VK_UP, 1}, {5, VK_DOWN, 6}, {12, VK_DOWN, 13},
                                             {13, VK_UP, 12}, {14, VK_DOWN, 14}}) {
      form->GotoDlgCtrl(form->GetDlgItem(column + c.fromRow - 1));
      // The key runs through PreTranslateMessage, so this covers the form's handing over of the
      // key as well as the rule itself. The focus is then read as a control number, column plus
      // row minus 1.
      EXPECT_TRUE(driver.PressKey(c.key));
      EXPECT_EQ(::GetDlgCtrlID(::GetFocus()), column + c.toRow - 1) << c.fromRow << " " << c.key;
    }
  }
}
