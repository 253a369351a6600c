#pragma once
// The font of a plot: a TrueType face from the screen's fonts, shown in a
// sample, and one of three sizes.
#include "platform/builddlg/DynDlg.h"

namespace CV2004 {

class CXYPlotFontDlg : public CDynDlg {
 public:
  // The template of the dialog.
  static void BuildTemplate(CBuildDlg& builder);
  // `size`: 0 "Large", 1 "Medium", 2 "Small" (as the chart takes it).
  CXYPlotFontDlg(CBuildDlg& builder, const char* face, int size, int plotNumber, CWnd* parent = nullptr);

  const char* GetFaceName() const { return m_szFaceName; }
  int GetSize() const { return m_nSize; }

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnPaint() override;

 private:
  char m_szFaceName[260] = {};
  int m_nSize;
  int m_nPlotNumber;
  CRect m_sampleRect;
  CComboBox* m_pFaces = nullptr;
  CComboBox* m_pSizes = nullptr;
};

}  // namespace CV2004
