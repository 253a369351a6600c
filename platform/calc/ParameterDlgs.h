#pragma once
// The small dialogs that edit the settings one variable depends on: window
// sizes, the oxygen corrections, the average sound velocity limits, the
// latitude of depth, the plume and potential temperature anomaly
// coefficients. Each shows the fields of the Miscellaneous page it needs,
// checks them with the page's messages and changes its arguments only at OK.
#include "platform/calc/StaticData.h"
#include "platform/mfc/Afx.h"

class CCalc;

namespace CalcCTD {

class CWindowSizeDlg {
 public:
  // "Window Size" for the variable `name`; TRUE when confirmed.
  static BOOL DisplayWindowSizeDlg(LPCTSTR name, double& windowSize, CWnd* parent = nullptr);
};

class CWindowSizeTauDlg {
 public:
  // Window size and the tau switch; with `hysteresis` also that switch.
  static BOOL DisplayWindowSizeTauDlg(LPCTSTR name, double& windowSize, int& tau, int* hysteresis = nullptr,
                                      CWnd* parent = nullptr);
};

class CHysteresisDlg {
 public:
  static BOOL DisplayHysteresisDlg(int& hysteresis, CWnd* parent = nullptr);
};

class CAvgSoundVelocityDlg {
 public:
  // `kind` is kept for the callers; every caller edits the same limits.
  static BOOL DisplayAverageSoundVelocityDlg(int kind, SCalcStaticData& data, CWnd* parent = nullptr);
};

class CDepthDlg {
 public:
  static BOOL DisplayDepthDlg(SCalcStaticData& data, CWnd* parent = nullptr);
};

class CPlumeAnomalyDlg {
 public:
  static BOOL DisplayPlumeAnomalyDlg(SCalcStaticData& data, CWnd* parent = nullptr);
};

class CPotentialTempAnomalyDlg {
 public:
  static BOOL DisplayPotentialTempAnomalyDlg(SCalcStaticData& data, CWnd* parent = nullptr);
};

// Whether a variable has settings of its own to edit: identifiers 0, 2, 18,
// 51, 55, 57, 61, 63, and depth (17) in salt water.
BOOL HasCalcParameters(const CCalc* calc);
// Opens the variable's dialog on `data`; TRUE when the user confirmed it
// (`data` then holds the edit), FALSE (unchanged) otherwise.
BOOL DisplayCalcParameterDlg(const CCalc* calc, SCalcStaticData& data, CWnd* parent = nullptr);

}  // namespace CalcCTD
