#pragma once
// The window filter module's filter grid and parameter dialogs: one grid
// row per variable with its filter type and parameters; the Gaussian's
// window, half width and offset, and the other filters' window size.
#include <string>
#include <vector>

#include "platform/builddlg/DynDlg.h"
#include "platform/calc/Calc.h"
#include "processing/framework/CalcListSelectDlg.h"
#include "processing/algorithms/kernelsmooth/KernelsmoothData.h"

// The dialog of a filter's parameters: the Gaussian's or, for the other
// types, the window size only. IDOK when the parameters were taken.
INT_PTR EditFilterParameters(int type, CKernelsmoothParam& param, CWnd* parent);

class CGaussianFilterDlg : public CDynDlg {
 public:
  enum : UINT { IDC_WINDOW_LABEL = 201, IDC_HALF_WIDTH_LABEL = 202, IDC_OFFSET_LABEL = 203,
                IDC_WINDOW_SIZE = 301, IDC_HALF_WIDTH = 302, IDC_OFFSET = 303 };
  static void BuildTemplate(CBuildDlg& builder, bool gaussian, const char* title);
  CGaussianFilterDlg(CBuildDlg& builder, CKernelsmoothParam& param, bool gaussian, CWnd* parent);

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;

 private:
  CKernelsmoothParam& m_param;
  bool m_bGaussian;
};

// The other filters' dialog is the Gaussian's with the window size only.
using CSharedFilterDlg = CGaussianFilterDlg;

class CalcListKernelsmoothGrid : public CUGCtrlDlg {
 public:
  enum { kTypeColumn = 0, kParameterColumn = 1 };
  CalcListKernelsmoothGrid(std::vector<std::string> names, std::vector<CKernelsmoothParam>& params);

  void OnSetup() override;
  int OnCellTypeNotify(long id, int col, long row, long msg, long param) override;
  void OnDClicked(int col, long row, RECT* rect, POINT* point, BOOL processed) override;
  void OnCharDown(UINT* vcKey, BOOL processed) override;

  void ClearAll();
  // The text of a row's Parameters cell.
  static std::string ParameterText(const CKernelsmoothParam& param);

 private:
  // The row's parameter dialog for `type`; the row takes the type either way.
  void EditRow(long row, int type);
  void ShowRow(long row);

  std::vector<std::string> m_names;
  std::vector<CKernelsmoothParam>& m_params;
};

class CCalcListKernelsmoothDlg : public CCalcListGridDlg {
 public:
  enum : UINT { IDC_CLEAR_ALL = 301, IDC_GRID = 302 };

  // Builds and runs the grid over a copy of `params`; OK keeps the edits.
  static BOOL SpecifyWindowFilters(const CCalcArray& variables, std::vector<CKernelsmoothParam>& params,
                                   CWnd* parent = nullptr);

 protected:
  void OnOK() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  CCalcListKernelsmoothDlg(CBuildDlg& builder, const CGridAssist& assist, const CCalcArray& variables,
                           std::vector<CKernelsmoothParam>& params, CWnd* parent);

  std::vector<CKernelsmoothParam>& m_params;
  std::vector<CKernelsmoothParam> m_edited;
  CalcListKernelsmoothGrid m_grid;
};
