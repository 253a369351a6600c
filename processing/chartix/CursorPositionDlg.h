#pragma once
// "Cursor Position": the value of every plotted axis at the pointer, posted
// by the plot window as the pointer moves.
#include <string>
#include <vector>

#include "platform/builddlg/DynDlg.h"
#include "processing/chartix/Chartix.h"

inline constexpr UINT WM_PLOT_CURSOR_VALUES = 1044;

class CCursorPositionDlg : public CModelessDynDlg {
 public:
  // Builds the template for the shown axes; CreateCursorWindow makes the window.
  static CCursorPositionDlg* Create(CChartix* module, CWnd* parent);
  BOOL CreateCursorWindow();
  int Axes() const { return static_cast<int>(m_Formats.size()); }

 protected:
  BOOL OnInitDialog() override;
  void OnCancel() override { DestroyWindow(); }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void PostNcDestroy() override;

 private:
  CCursorPositionDlg(CChartix* module, CWnd* parent) : m_pModule(module), m_pParent(parent) {}
  void ShowValues(const double* values);

  CChartix* m_pModule;
  CWnd* m_pParent;
  std::vector<std::string> m_Formats;
  CBuildDlg m_Builder{1024, 512};
};
