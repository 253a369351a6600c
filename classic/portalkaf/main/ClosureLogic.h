#pragma once
// The bottle-closure controls of the configuration dialog and their rules:
// the closure mode (close on downcast, on upcast, on elapsed time without or
// with CTD data, when stationary), the two sets of bottom-bottle settings
// (set 0 the TWL 67plus V2's, set 1 the auto-fire unit's), the stationary
// settings, the number of bottles and the grid of 24 rows (closure order,
// carousel position, closure parameter) in two blocks of 12; the range
// checks made when a bottom-bottle box is left, and the arrow keys that move
// within a grid column. The controls live in the dialog (its pages lay them
// out with the Add... functions); CClosureLogic changes them as the user's
// clicks and the configuration's procedures ask, a value set from code
// running the same handling as a click.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "classic/portalk/common/ControlGroups.h"
#include "platform/builddlg/BuildDlg.h"
#include "platform/mfc/Afx.h"

namespace portalkaf {

// The controls' identifiers; an indexed control of the two sets is `name0` + set.
enum EClosureControl : int {
  frBottleParm0 = 2100, frBottleParm1,
  chkBottomB0, chkBottomB1,
  lblEnablePress0, lblEnablePress1, txtEnablePress0, txtEnablePress1,
  lblPressChng0, lblPressChng1, txtPressChng0, txtPressChng1,
  lblBottomWin0, lblBottomWin1, txtBottomWin0, txtBottomWin1,
  lblBottomTime0, lblBottomTime1, txtBottomTime0, txtBottomTime1,
  optBottleClosureLogic0 = 2130,  // to 2134
  frStationaryLogic = 2140,
  lblStatPMin, txtStatPMin, lblStatPStopGo, txtStatPStopGo, lblStatPWinS, txtStatPWinS, lblStatPWinT, txtStatPWinT,
  lblNtoFire = 2150, cmbNtoFire,
  lblClosureOrder0, lblClosureOrder1, lblBottlePosition0, lblBottlePosition1, lblClosureParm0, lblClosureParm1,
  lblRealTimeBaud = 2160, cbRealTimeBaud,
  fr6972PressCoeff = 2170, txtConFile1, cmdBrowse1, lbla0, lbla1, lbla2, txtA0, txtA1, txtA2,
  lblBN0 = 2200,          // to 2223
  txtbottlepos0 = 2230,   // to 2253
  txtClosureParm0 = 2260  // to 2283
};

// The rows of the grid and the closure modes.
constexpr int kGridRows = 24;
constexpr int kClosureModes = 5;

// Lays the controls out in `b` from (x, y) in dialog units: set `set`'s
// bottom-bottle frame; the closure modes with set 1, the stationary logic,
// the TWL 69 / 72 coefficient frame and the real-time rate; the number of
// bottles over the grid.
void AddBottomBottleControls(CBuildDlg& b, int set, int x, int y);
void AddClosureModeControls(CBuildDlg& b, int x, int y);
void AddClosureGridControls(CBuildDlg& b, int x, int y);

class CClosureLogic {
 public:
  // `instrumentTypes` gives the current instrument's type and the kept CTD's
  // (read whenever the coefficient frame's rule applies).
  CClosureLogic(CWnd& dialog, std::function<std::vector<std::string>()> instrumentTypes);

  // Enables the controls for closure mode `mode` (0 to 4), then resets the
  // grid; another value only resets it.
  void SetClosureLogic(int16_t mode);
  // 0 or 1: the grid for that set's bottom bottle; 3: all 24 rows reset.
  void SetClosureGrid(int16_t index);
  // The number of bottles chosen; then the grid of the set the instrument
  // uses (0 for the TWL 67plus V2).
  void NumberOfBottlesChosen();
  // The bottom-bottle check box of `set` clicked (or set from code).
  void BottomBottleClicked(int set);
  // A bottom-bottle box left: false, with the box given its replacement, the
  // message shown and the focus back in it, when out of range.
  bool CheckRange(int id);
  // A bottle-position box left: false, with the row's own number back in it,
  // the message shown and the focus back, unless it holds a whole number from
  // 1 to the carousel's size (the number-of-bottles list's length).
  bool CheckPosition(int id);
  // An arrow key in a grid box `id`: true when it was taken (the focus moved
  // or stays).
  bool GridKey(int id, UINT virtualKey);
  // The selected closure mode, 0 when none is.
  int16_t SelectedMode() const;
  // The dialog's notifications these controls own (clicks, a new number of
  // bottles, a box left); true when handled.
  bool OnCommand(WPARAM wParam, LPARAM lParam);
  // A key going to a grid box; true when taken.
  bool PreTranslateKey(const MSG& message);

  static const classic::COptionGroup& Modes();

 private:
  int Bottles() const;
  int CarouselSize() const;
  void Enable(std::initializer_list<int> ids, bool on);
  void SetText(int id, const std::string& text);
  std::string Text(int id) const;
  void CoefficientRule();

  CWnd& dialog_;
  std::function<std::vector<std::string>()> instrumentTypes_;
};

}  // namespace portalkaf
