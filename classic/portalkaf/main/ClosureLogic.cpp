/*
 * Lays out the bottle closure controls of a configuration dialog and applies the rules that tie
 * them together. The Add functions create and place the controls; afterwards PreTranslateKey and
 * OnCommand route keys and notifications to the rule methods. The dialog's controls hold the
 * state: mode, bottle count, check boxes and row texts are read back from them whenever a rule
 * runs. A mode change first resets the whole grid and then restricts it to the chosen number of
 * bottles, so those two steps must stay in that order. The boxes of set 0 and set 1 have
 * neighbouring ids, which lets one routine serve both.
 */
#include "classic/portalkaf/main/ClosureLogic.h"

#include <algorithm>

#include "classic/portalk/common/Conversions.h"

namespace portalkaf {

namespace {

constexpr DWORD kLabel = WS_VISIBLE | SS_LEFT;
constexpr DWORD kEdit = WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL;
constexpr DWORD kOption = WS_VISIBLE | WS_TABSTOP | BS_AUTORADIOBUTTON;

// Rows count from 1, so Id(row) takes 1 to kGridRows and a row's index is also the number shown on
// its label. A negative IndexOf is taken below to mean that the id lies outside the column.
const classic::CControlArray kRowLabels(lblBN0, kGridRows, 1);
const classic::CControlArray kPositions(txtbottlepos0, kGridRows, 1);
const classic::CControlArray kParameters(txtClosureParm0, kGridRows, 1);

// Also serves as a marker: placeBottom and NumberOfBottlesChosen compare a parameter box with this
// exact text to tell a row the rules filled from one holding a typed value.
constexpr const char* kStationary = "stationary";
constexpr const char* kBottomBottle = "bottom bottle";

// A bottom-bottle box's range, the text that replaces a value outside it and the message.
struct SRange {
  int id;  // of set 0; set 1's is the next
  // Inclusive. The lower limit is 1 for every entry and is written into CheckRange rather than
  // stored here.
  double maximum;
  // Must itself lie within 1 to `maximum`, otherwise the box would be refused again the next time
  // it loses the focus.
  const char* replacement;
  const char* message;
};
constexpr SRange kRanges[] = {
    {txtBottomTime0, 12, "10", "Bottom Time Range is 1 - 12 minutes"},
    {txtBottomWin0, 25, "10", "Bottom Pressure Window Range is 1 - 25 decibars"},
    {txtEnablePress0, 12000, "1000", "Pressure to Enable Upcast Range is 1 - 12000 decibars"},
    {txtPressChng0, 100, "10", "Pressure Change to Enable Upcast Range is 1 - 100 decibars"},
};

// The controls that CoefficientRule and SetClosureLogic switch as one group. One left out of this
// list would keep its state when the others are disabled.
std::vector<int> Coefficients() {
  return {fr6972PressCoeff, txtConFile1, txtA0, txtA1, txtA2, lbla0, lbla1, lbla2, cmdBrowse1};
}

}  // namespace

// ---- layout

void AddBottomBottleControls(CBuildDlg& b, int set, int x, int y) {
  // Every id is the set 0 id plus `set`, so the resource ids of each pair have to stay
  // consecutive.
  const bool logger = set == 0;
  const char* const labels[4] = {
      logger ? "Pressure to Enable Upcast (db)" : "Pressure to Enable Upcast (db):",
      logger ? "Pressure Change to Enable Upcast (db)" : "Pressure Change to Enable Upcast (db):",
      logger ? "Bottom Pressure Window Size, range 1 - 25 db" : "Bottom Pressure Window, (1 - 25 db):",
      logger ? "Time to Hold Stationary at Bottom, range 1 - 12 min" : "Stationary time on Bottom, (1 - 12 min):"};
  const int labelIds[4] = {lblEnablePress0 + set, lblPressChng0 + set, lblBottomWin0 + set, lblBottomTime0 + set};
  const int boxIds[4] = {txtEnablePress0 + set, txtPressChng0 + set, txtBottomWin0 + set, txtBottomTime0 + set};
  const char* const texts[4] = {"500", "10", "10", "5"};
  // Room for the longest caption the enable-pressure label takes.
  const int width = std::max(b.FindMaxExtent(labels, 4), b.FindExtent("Pressure to Enable Bottom Bottle (db)")) + 4;
  // Created without a size, because the frame can only be measured once its contents are placed;
  // DrawBox at the end fits it around them.
  b.SetControl(frBottleParm0 + set, WC_BUTTON, WS_VISIBLE | BS_GROUPBOX,
               logger ? "Bottle Closure Parameters" : "Upcast / Downcast Logic", 0, 0);
  b.SetControl(chkBottomB0 + set, WC_BUTTON, WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, "Bottom bottle closure enabled",
               b.FindExtent("Bottom bottle closure enabled") + 16, 10);
  b.SetX(x + 6, chkBottomB0 + set);
  b.SetY(y + 12, chkBottomB0 + set);
  // Each label hangs below the previous one, starting from the check box, and carries its edit box
  // on the right. Moving the check box therefore moves the whole column.
  UINT above = static_cast<UINT>(chkBottomB0 + set);
  for (int i = 0; i < 4; ++i) {
    b.SetControl(labelIds[i], WC_STATIC, kLabel, labels[i], width, 10);
    b.PosBelow(labelIds[i], above, 5, CBuildDlg::kAlignLeft);
    b.SetControl(boxIds[i], WC_EDIT, kEdit, texts[i], 36, 12);
    b.PosRight(boxIds[i], labelIds[i], 4, CBuildDlg::kAlignMiddle);
    above = static_cast<UINT>(labelIds[i]);
  }
  b.DrawBox(frBottleParm0 + set, chkBottomB0 + set, txtBottomTime0 + set, 6, 6, 12);
}

void AddClosureModeControls(CBuildDlg& b, int x, int y) {
  static const char* const kModes[kClosureModes] = {"Close on downcast", "Close on upcast",
                                                    "Close on elapsed time, do not record CTD data",
                                                    "Close when stationary", "Close on elapsed time, record CTD data"};
  const int modeWidth = b.FindMaxExtent(kModes, kClosureModes) + 16;
  for (int m = 0; m < kClosureModes; ++m) {
    // WS_GROUP on the first button alone makes the modes one radio group, so that choosing one
    // clears the others. The ids run in mode order, which SelectedMode and OnCommand rely on when
    // they subtract the first id.
    b.SetControl(optBottleClosureLogic0 + m, WC_BUTTON, kOption | (m == 0 ? WS_GROUP : 0), kModes[m], modeWidth, 10);
    b.SetX(x, optBottleClosureLogic0 + m);
    b.SetY(y + 12 * m, optBottleClosureLogic0 + m);
  }
  // Has to come before `left` is computed, since the width of this set's frame helps to decide
  // where the right-hand column starts.
  AddBottomBottleControls(b, 1, x, y + 12 * kClosureModes + 6);
  // The stationary logic beside the modes.
  static const char* const kLabels[4] = {"Enable pressure for first bottle (db):", "Min change between bottles(db):",
                                         "Pressure window size(db):", "Time to hold in Pressure window (min):"};
  const int labelIds[4] = {lblStatPMin, lblStatPStopGo, lblStatPWinS, lblStatPWinT};
  const int boxIds[4] = {txtStatPMin, txtStatPStopGo, txtStatPWinS, txtStatPWinT};
  const char* const texts[4] = {"500", "10", "10", "10"};
  // The right-hand column clears whichever is wider, the mode captions or the bottom-bottle frame,
  // by 16 units.
  const int left = x + std::max(modeWidth, b.GetWidth(frBottleParm1)) + 16;
  const int width = b.FindMaxExtent(kLabels, 4) + 4;
  b.SetControl(frStationaryLogic, WC_BUTTON, WS_VISIBLE | BS_GROUPBOX, "Stationary logic", 0, 0);
  for (int i = 0; i < 4; ++i) {
    b.SetControl(labelIds[i], WC_STATIC, kLabel, kLabels[i], width, 10);
    b.SetX(left + 6, labelIds[i]);
    b.SetY(y + 12 + 16 * i, labelIds[i]);
    b.SetControl(boxIds[i], WC_EDIT, kEdit, texts[i], 36, 12);
    b.PosRight(boxIds[i], labelIds[i], 4, CBuildDlg::kAlignMiddle);
  }
  // The frame gets its position and height here; the configuration file group below is placed from
  // them, so this call must precede `fileTop`.
  b.DrawBox(frStationaryLogic, lblStatPMin, txtStatPWinT, 6, 6, 12);
  // The TWL 69 / TWL 72 configuration file and its coefficients below it.
  const int fileTop = b.GetY(frStationaryLogic) + b.GetHeight(frStationaryLogic) + 8;
  b.SetControl(fr6972PressCoeff, WC_BUTTON, WS_VISIBLE | BS_GROUPBOX, "TWL 69 / 72 Configuration File", 0, 0);
  b.SetControl(txtConFile1, WC_EDIT, kEdit, "", width - 14, 12);
  b.SetX(left + 6, txtConFile1);
  b.SetY(fileTop + 12, txtConFile1);
  b.SetControl(cmdBrowse1, WC_BUTTON, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, "Browse", 50, 14);
  b.PosRight(cmdBrowse1, txtConFile1, 4, CBuildDlg::kAlignMiddle);
  const int coefficientLabels[3] = {lbla0, lbla1, lbla2};
  const int coefficientBoxes[3] = {txtA0, txtA1, txtA2};
  static const char* const kCoefficientLabels[3] = {"A0 =", "A1 =", "A2 ="};
  UINT above = txtConFile1;
  for (int i = 0; i < 3; ++i) {
    b.SetControl(coefficientLabels[i], WC_STATIC, kLabel, kCoefficientLabels[i], 24, 10);
    b.PosBelow(coefficientLabels[i], above, 5, CBuildDlg::kAlignLeft);
    b.SetControl(coefficientBoxes[i], WC_EDIT, kEdit, "", 90, 12);
    b.PosRight(coefficientBoxes[i], coefficientLabels[i], 4, CBuildDlg::kAlignMiddle);
    above = static_cast<UINT>(coefficientLabels[i]);
  }
  b.DrawBox(fr6972PressCoeff, txtConFile1, txtA2, 6, 6, 12);
  // The rate at which the module records the CTD's data.
  b.SetControl(lblRealTimeBaud, WC_STATIC, kLabel, "Real time baud rate", b.FindExtent("Real time baud rate") + 4, 10);
  b.SetX(left, lblRealTimeBaud);
  b.SetY(b.GetY(fr6972PressCoeff) + b.GetHeight(fr6972PressCoeff) + 8, lblRealTimeBaud);
  b.SetComboBox(cbRealTimeBaud, WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 50, 80);
  b.PosRight(cbRealTimeBaud, lblRealTimeBaud, 4, CBuildDlg::kAlignMiddle);
}

void AddClosureGridControls(CBuildDlg& b, int x, int y) {
  b.SetControl(lblNtoFire, WC_STATIC, kLabel, "Number of Bottles to Close",
               b.FindExtent("Number of Bottles to Close") + 4, 10);
  b.SetX(x, lblNtoFire);
  b.SetY(y + 2, lblNtoFire);
  // A list that takes no typing: the number is always one of its items.
  b.SetComboBox(cmbNtoFire, WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 36, 120);
  b.PosRight(cmbNtoFire, lblNtoFire, 4, CBuildDlg::kAlignMiddle);
  // Measured over the captions a column can show in the different modes, because the texts change
  // at run time while the widths stay fixed.
  const int parameterWidth = b.FindMaxExtent({"Closure Pressure (db)", "Elapsed time since ARM (min)",
                                              "Closed when Stationary"}) + 4;
  const int orderWidth = std::max(b.FindMaxExtent({"Closure Order", "bottom bottle", "Bottom Bottle"}), 40) + 4;
  const int positionWidth = b.FindExtent("Bottle Position") + 4;
  const int blockWidth = orderWidth + positionWidth + parameterWidth + 8;
  // The rows are split into two side-by-side blocks, each with its own headings. SetClosureGrid
  // therefore always changes both parameter headings together.
  for (int block = 0; block < 2; ++block) {
    const int left = x + block * (blockWidth + 12);
    const int top = y + 22;
    b.SetControl(lblClosureOrder0 + block, WC_STATIC, kLabel, "Closure Order", orderWidth, 10);
    b.SetX(left, lblClosureOrder0 + block);
    b.SetY(top, lblClosureOrder0 + block);
    b.SetControl(lblBottlePosition0 + block, WC_STATIC, kLabel, "Bottle Position", positionWidth, 10);
    b.PosRight(lblBottlePosition0 + block, lblClosureOrder0 + block, 4, CBuildDlg::kAlignTop);
    b.SetControl(lblClosureParm0 + block, WC_STATIC, kLabel, "Closure Pressure (db)", parameterWidth, 10);
    b.PosRight(lblClosureParm0 + block, lblBottlePosition0 + block, 4, CBuildDlg::kAlignTop);
    for (int i = 0; i < kGridRows / 2; ++i) {
      // Numbering continues from the first block into the second: with 24 rows, block 1 and i = 0
      // give 1 * 12 + 0 + 1 = row 13.
      const int row = block * (kGridRows / 2) + i + 1;
      const int rowTop = top + 14 + 14 * i;
      b.SetControl(kRowLabels.Id(row), WC_STATIC, kLabel, row == 1 ? "Bottom Bottle" : std::to_string(row).c_str(),
                   orderWidth, 10);
      b.SetX(left, kRowLabels.Id(row));
      b.SetY(rowTop + 1, kRowLabels.Id(row));
      b.SetControl(kPositions.Id(row), WC_EDIT, kEdit, std::to_string(row).c_str(), 30, 12);
      // Boxes take their x from the heading above them rather than from the row label, which keeps
      // the columns straight.
      b.SetX(b.GetX(lblBottlePosition0 + block), kPositions.Id(row));
      b.SetY(rowTop, kPositions.Id(row));
      b.SetControl(kParameters.Id(row), WC_EDIT, kEdit, "0", 50, 12);
      b.SetX(b.GetX(lblClosureParm0 + block), kParameters.Id(row));
      b.SetY(rowTop, kParameters.Id(row));
    }
  }
}

// ---- the rules

const classic::COptionGroup& CClosureLogic::Modes() {
  // Built once, on first use, and shared by all dialogs; it holds control ids only, so the dialog
  // has to be passed in with each query.
  static const classic::COptionGroup modes{optBottleClosureLogic0, optBottleClosureLogic0 + 1,
                                           optBottleClosureLogic0 + 2, optBottleClosureLogic0 + 3,
                                           optBottleClosureLogic0 + 4};
  return modes;
}

// Keeps the dialog by reference, so it must outlive this object. The instrument types come through
// a callback that is asked again each time a rule needs them, so a changed instrument list takes
// effect without telling this class.
CClosureLogic::CClosureLogic(CWnd& dialog, std::function<std::vector<std::string>()> instrumentTypes)
    : dialog_(dialog), instrumentTypes_(std::move(instrumentTypes)) {}

// Ids that have no control in this dialog are skipped, which lets the same lists serve a dialog
// holding only part of the controls.
void CClosureLogic::Enable(std::initializer_list<int> ids, bool on) {
  for (int id : ids)
    if (CWnd* control = dialog_.GetDlgItem(id)) control->EnableWindow(on ? TRUE : FALSE);
}

void CClosureLogic::SetText(int id, const std::string& text) { dialog_.SetDlgItemText(id, text.c_str()); }

std::string CClosureLogic::Text(int id) const {
  CString text;
  dialog_.GetDlgItemText(id, text);
  return text.str();
}

// With no button selected the result is 0, the same as for "Close on downcast"; callers cannot
// tell the two cases apart.
int16_t CClosureLogic::SelectedMode() const {
  const int selected = Modes().Selected(dialog_);
  return static_cast<int16_t>(selected ? selected - optBottleClosureLogic0 : 0);
}

// The selected list item takes precedence, and the box's own text is used only when nothing is
// selected. The clamp matters to the callers, which use the result as a row index: 0 leaves no row
// in use, and a larger number than the grid holds counts as kGridRows.
int CClosureLogic::Bottles() const {
  auto* box = static_cast<CComboBox*>(dialog_.GetDlgItem(cmbNtoFire));
  std::string text = Text(cmbNtoFire);
  if (box && box->GetCurSel() >= 0) {
    CString item;
    box->GetLBText(box->GetCurSel(), item);
    text = item.str();
  }
  return std::clamp(static_cast<int>(classic::Val(text)), 0, kGridRows);
}

// A single TWL91 or TWL69plus among the instruments turns the whole group off, whatever the others
// are. An empty list leaves it on.
void CClosureLogic::CoefficientRule() {
  bool on = true;
  for (const std::string& type : instrumentTypes_())
    if (type == "TWL91" || type == "TWL69plus") on = false;
  for (int id : Coefficients())
    if (CWnd* control = dialog_.GetDlgItem(id)) control->EnableWindow(on ? TRUE : FALSE);
}

// Sets which groups of controls a mode makes available, then resets the grid. The reset discards
// typed parameters and positions and enables all rows, so a caller has to follow with
// SetClosureGrid(1) to apply the bottle count and the mode's captions.
void CClosureLogic::SetClosureLogic(int16_t mode) {
  const std::initializer_list<int> stationary = {frStationaryLogic, lblStatPMin,  txtStatPMin,  lblStatPStopGo,
                                                 txtStatPStopGo,    lblStatPWinS, txtStatPWinS, lblStatPWinT,
                                                 txtStatPWinT};
  const std::initializer_list<int> bottomBoxes = {txtEnablePress1, lblEnablePress1, txtPressChng1, lblPressChng1,
                                                  txtBottomWin1,   lblBottomWin1,   txtBottomTime1, lblBottomTime1};
  if (mode == 0 || mode == 1) {
    Enable(stationary, false);
    Enable({frBottleParm1}, true);
    // All boxes go off first and the cases below turn back on what applies, so nothing stays
    // enabled from the previous mode.
    Enable(bottomBoxes, false);
    // Stationary time and pressure window matter only with a bottom bottle, so in both modes they
    // depend on the check box.
    if (dialog_.IsDlgButtonChecked(chkBottomB1) == BST_CHECKED) {
      SetText(lblEnablePress1, mode == 0 ? "Pressure to Enable Bottom Bottle (db)" : "Pressure to Enable Upcast (db)");
      Enable({txtEnablePress1, lblEnablePress1, txtBottomTime1, lblBottomTime1, txtBottomWin1, lblBottomWin1}, true);
    }
    // An upcast has to be detected even without a bottom bottle, so the enabling pressure and the
    // pressure change are available whether or not the box is checked.
    if (mode == 1) {
      SetText(lblEnablePress1, "Pressure to Enable Upcast (db)");
      Enable({txtEnablePress1, lblEnablePress1, txtPressChng1, lblPressChng1}, true);
    }
    CoefficientRule();
    Enable({cbRealTimeBaud, lblRealTimeBaud, chkBottomB1}, true);
  } else if (mode == 3) {
    Enable(stationary, true);
    Enable({frBottleParm1, chkBottomB1}, false);
    Enable(bottomBoxes, false);
    CoefficientRule();
    Enable({cbRealTimeBaud, lblRealTimeBaud}, true);
  } else if (mode == 2 || mode == 4) {
    Enable(stationary, false);
    Enable({frBottleParm1, chkBottomB1}, false);
    Enable(bottomBoxes, false);
    for (int id : Coefficients()) Enable({id}, false);
    // Of the two timed modes only 4 records CTD data, so only there does the real time rate apply.
    Enable({cbRealTimeBaud, lblRealTimeBaud}, mode == 4);
  }
  SetClosureGrid(3);
}

// `index` is 0 or 1 for the bottom-bottle set whose rules apply, or 3 for a plain reset of every
// row; 3 is not the stationary mode here. Other values change nothing.
void CClosureLogic::SetClosureGrid(int16_t index) {
  if (index == 3) {
    Enable({lblClosureParm0, lblClosureParm1}, true);
    for (int r = 1; r <= kGridRows; ++r) {
      Enable({kParameters.Id(r), kRowLabels.Id(r), kPositions.Id(r)}, true);
      SetText(kParameters.Id(r), "0");
      SetText(kRowLabels.Id(r), std::to_string(r));
      SetText(kPositions.Id(r), std::to_string(r));
    }
    return;
  }
  if (index != 0 && index != 1) return;
  const bool bottom = dialog_.IsDlgButtonChecked(chkBottomB0 + index) == BST_CHECKED;
  // Set 0 has no mode buttons to consult; its 0 is a placeholder, as that case returns before the
  // switch.
  const int16_t mode = index == 1 ? SelectedMode() : 0;
  const int n = Bottles();
  // Rows past the count are disabled and show position 0. Their parameter text is left alone here;
  // NumberOfBottlesChosen is what clears it.
  for (int r = n + 1; r <= kGridRows; ++r) {
    Enable({kParameters.Id(r), kRowLabels.Id(r), kPositions.Id(r)}, false);
    SetText(kRowLabels.Id(r), std::to_string(r));
    SetText(kPositions.Id(r), "0");
  }
  // The bottom bottle on row `row`, or that row back to its number.
  const auto placeBottom = [&](int row) {
    // With no bottles in use the downcast case passes n = 0, which is no row of the grid.
    if (row < 1) return;
    if (bottom) {
      SetText(kRowLabels.Id(row), kBottomBottle);
      SetText(kParameters.Id(row), kStationary);
      return;
    }
    SetText(kRowLabels.Id(row), std::to_string(row));
    // Only the marker text is replaced, so a pressure the user typed survives when no bottom
    // bottle is set. Setting one, by contrast, overwrites whatever the row held.
    if (Text(kParameters.Id(row)) == kStationary) SetText(kParameters.Id(row), "0");
  };
  const auto captions = [&](const char* text, bool on) {
    Enable({lblClosureParm0, lblClosureParm1}, on);
    SetText(lblClosureParm0, text);
    SetText(lblClosureParm1, text);
  };
  if (index == 0) {
    captions("Closure Pressure(db)", true);
    placeBottom(1);
    return;
  }
  switch (mode) {
    case 0:
      captions("Closure Pressure(db)", true);
      // Going down, the bottom is reached last, so the bottom bottle takes the last row in use:
      // row 12 of 12. On the upcast below it closes first and takes row 1.
      placeBottom(n);
      break;
    case 1:
      captions("Closure Pressure(db)", true);
      placeBottom(1);
      break;
    case 2:
    case 4:
      captions("Elapsed time since ARM (min)", true);
      // Timed closing has no bottom bottle. Clearing the box, not just disabling it, means a later
      // return to mode 0 or 1 starts without one.
      classic::SetCheckFromCode(dialog_, chkBottomB1, BST_UNCHECKED);
      break;
    case 3:
      captions("Closed when Stationary", false);
      // Covers the whole grid, beyond the count too. Within the count only the parameter is
      // locked; the positions can still be edited.
      for (int r = 1; r <= kGridRows; ++r) {
        SetText(kParameters.Id(r), kStationary);
        Enable({kParameters.Id(r)}, false);
      }
      break;
    default: break;
  }
}

// Clears the old markers, opens the newly used rows, closes the unused ones and lets
// SetClosureGrid place the bottom bottle again. Going from 12 to 10 bottles on the downcast with a
// bottom bottle, row 12 loses "stationary", rows 11 and up are disabled, and row 10 receives the
// marker.
void CClosureLogic::NumberOfBottlesChosen() {
  const int n = Bottles();
  // Must run before the grid is rebuilt: the downcast marker sits on the old last row, which
  // placeBottom no longer visits once the count has changed.
  for (int r = 1; r <= kGridRows; ++r) {
    if (Text(kParameters.Id(r)) != kStationary) continue;
    SetText(kParameters.Id(r), "0");
    SetText(kRowLabels.Id(r), std::to_string(r));
  }
  for (int r = 1; r <= n; ++r) {
    CWnd* parameter = dialog_.GetDlgItem(kParameters.Id(r));
    // An enabled parameter box means the row was already in use, so its values are kept. Going
    // from 10 to 12 enables rows 11 and 12 and turns their position 0 back into 11 and 12. In
    // stationary mode every parameter box is disabled, so all rows in use return to their default
    // positions.
    if (!parameter || parameter->IsWindowEnabled()) continue;
    SetText(kParameters.Id(r), "0");
    Enable({kParameters.Id(r), kRowLabels.Id(r), kPositions.Id(r)}, true);
    SetText(kPositions.Id(r), std::to_string(r));
  }
  for (int r = n + 1; r <= kGridRows; ++r) {
    Enable({kParameters.Id(r), kRowLabels.Id(r), kPositions.Id(r)}, false);
    SetText(kParameters.Id(r), "0");
    SetText(kRowLabels.Id(r), std::to_string(r));
  }
  const std::vector<std::string> types = instrumentTypes_();
  // Only the first instrument decides: a TWL67plus V2 uses set 0, anything else, including an
  // empty list, set 1.
  SetClosureGrid(!types.empty() && types.front() == "TWL67plus V2" ? 0 : 1);
}

// Adjusts the boxes of one set to its check box and ends by moving the marker in the grid. For set
// 0 the enabling pressure and the pressure change stay available either way; for set 1 the mode
// decides, following the same pattern as SetClosureLogic, so a change to one needs the other.
void CClosureLogic::BottomBottleClicked(int set) {
  const bool checked = dialog_.IsDlgButtonChecked(chkBottomB0 + set) == BST_CHECKED;
  const int enable = txtEnablePress0 + set, enableLabel = lblEnablePress0 + set;
  const int change = txtPressChng0 + set, changeLabel = lblPressChng0 + set;
  const int time = txtBottomTime0 + set, timeLabel = lblBottomTime0 + set;
  const int window = txtBottomWin0 + set, windowLabel = lblBottomWin0 + set;
  if (set == 0) {
    Enable({enable, enableLabel, change, changeLabel}, true);
    SetText(enableLabel, checked ? "Pressure to Enable Bottom Bottle (db)" : "Pressure to Enable Upcast (db)");
    Enable({time, timeLabel, window, windowLabel}, checked);
  } else {
    const int16_t mode = SelectedMode();
    if (checked) {
      Enable({enable, enableLabel, time, timeLabel, window, windowLabel}, true);
      if (mode == 0) {
        SetText(enableLabel, "Pressure to Enable Bottom Bottle (db)");
        Enable({change, changeLabel}, false);
      } else if (mode == 1) {
        SetText(enableLabel, "Pressure to Enable Upcast (db)");
        Enable({change, changeLabel}, true);
      }
    } else {
      // Without a bottom bottle the downcast needs none of these values, while the upcast still
      // needs the two that enable it.
      if (mode == 0) Enable({enable, enableLabel, change, changeLabel}, false);
      if (mode == 1) Enable({enable, enableLabel, change, changeLabel}, true);
      Enable({time, timeLabel, window, windowLabel}, false);
    }
  }
  SetClosureGrid(static_cast<int16_t>(set));
}

// Returns false after replacing a value outside the range; ids not in the table pass. For the
// bottom time, 12 is accepted, while 15 or 0.5 becomes 10.
bool CClosureLogic::CheckRange(int id) {
  for (const SRange& range : kRanges) {
    if (id != range.id && id != range.id + 1) continue;
    const double value = classic::Val(Text(id));
    if (value >= 1 && value <= range.maximum) return true;
    // Replaced before the message appears, so that any further loss of focus finds a value that
    // passes instead of raising the message again.
    SetText(id, range.replacement);
    AfxMessageBox(range.message, MB_OK | MB_ICONEXCLAMATION);
    if (auto* dialog = dynamic_cast<CDialog*>(&dialog_)) dialog->GotoDlgCtrl(dialog_.GetDlgItem(id));
    return false;
  }
  return true;
}

// The length of the number list stands for the size of the carousel. A missing or still empty list
// counts as a full grid.
int CClosureLogic::CarouselSize() const {
  auto* box = static_cast<CComboBox*>(dialog_.GetDlgItem(cmbNtoFire));
  const int items = box ? box->GetCount() : 0;
  return items > 0 ? std::min(items, kGridRows) : kGridRows;
}

// Checks one box by itself: two rows with the same position both pass. A refused text is replaced
// by the row's own number, so with a list of 12, "13" typed in row 5 becomes "5".
bool CClosureLogic::CheckPosition(int id) {
  const int row = kPositions.IndexOf(id);
  if (row < 0) return true;
  const std::string text = classic::Trim(Text(id));
  const int size = CarouselSize();
  // Admitting only one or two digits keeps std::stoi from throwing on empty, non-numeric or
  // oversized text. It also rules out signs and decimals, while "07" passes as 7.
  if (!text.empty() && text.find_first_not_of("0123456789") == std::string::npos && text.size() <= 2) {
    const int position = std::stoi(text);
    if (position >= 1 && position <= size) return true;
  }
  SetText(id, std::to_string(row));
  AfxMessageBox(("Bottle Position Range is 1 - " + std::to_string(size)).c_str(), MB_OK | MB_ICONEXCLAMATION);
  if (auto* dialog = dynamic_cast<CDialog*>(&dialog_)) dialog->GotoDlgCtrl(dialog_.GetDlgItem(id));
  return false;
}

// Moves the focus up or down within the same column. Returns true even when the move is stopped at
// an end, so the key is used up there as well.
bool CClosureLogic::GridKey(int id, UINT virtualKey) {
  const bool positions = kPositions.IndexOf(id) >= 0;
  const classic::CControlArray& column = positions ? kPositions : kParameters;
  const int row = column.IndexOf(id);
  if (row < 0 || (virtualKey != VK_UP && virtualKey != VK_DOWN)) return false;
  const int n = Bottles();
  // Stays within the rows in use, because the ones below are disabled. With 12 bottles, Down on
  // row 12 stays there and Up on row 1 stays on 1; with none, both lead no lower than row 1.
  const int target = virtualKey == VK_UP ? std::max(row - 1, 1) : (row < n ? row + 1 : std::max(n, 1));
  if (auto* dialog = dynamic_cast<CDialog*>(&dialog_)) dialog->GotoDlgCtrl(dialog_.GetDlgItem(column.Id(target)));
  return true;
}

// Returns true when the notification was dealt with, also when a check refused the value, and
// false for those the dialog must handle itself.
bool CClosureLogic::OnCommand(WPARAM wParam, LPARAM) {
  const int id = LOWORD(wParam);
  const int code = HIWORD(wParam);
  if (code == BN_CLICKED && id >= optBottleClosureLogic0 && id < optBottleClosureLogic0 + kClosureModes) {
    SetClosureLogic(static_cast<int16_t>(id - optBottleClosureLogic0));
    // Follows the reset inside SetClosureLogic, which enabled every row; this call disables the
    // rows past the count again and sets the captions and the bottom bottle for the new mode.
    SetClosureGrid(1);
    return true;
  }
  if (code == BN_CLICKED && (id == chkBottomB0 || id == chkBottomB1)) {
    BottomBottleClicked(id - chkBottomB0);
    return true;
  }
  if (code == CBN_SELCHANGE && id == cmbNtoFire) {
    NumberOfBottlesChosen();
    return true;
  }
  if (code == EN_KILLFOCUS && kPositions.IndexOf(id) >= 0) {
    // A disabled row's "0" is no position to check.
    if (CWnd* box = dialog_.GetDlgItem(id); box && box->IsWindowEnabled()) CheckPosition(id);
    return true;
  }
  if (code == EN_KILLFOCUS) {
    for (const SRange& range : kRanges)
      if (id == range.id || id == range.id + 1) {
        CheckRange(id);
        return true;
      }
  }
  return false;
}

// Has to see the message before it is dispatched, since an edit box would otherwise take the arrow
// keys to move its caret. True means the key is used up and must not be passed on.
bool CClosureLogic::PreTranslateKey(const MSG& message) {
  if (message.message != WM_KEYDOWN || !message.hwnd) return false;
  const int id = ::GetDlgCtrlID(message.hwnd);
  return GridKey(id, static_cast<UINT>(message.wParam));
}

}  // namespace portalkaf
