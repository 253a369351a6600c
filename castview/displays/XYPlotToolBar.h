#pragma once
// The tool bar along the top of a plot window: scrolling, zooming, undo and
// the three outputs. Each button sends its command to the plot window; the
// bar answers its tool tips and the customisation questions itself.
#include <array>

#include "platform/mfc/Afx.h"

namespace CV2004 {

inline constexpr UINT kPlotToolBarId = 3033;
inline constexpr UINT kPlotToolBarBitmap = 156;
inline constexpr UINT kPlotToolFirstCommand = 3034;
inline constexpr UINT kPlotToolUndo = 3044;
inline constexpr UINT kPlotToolLastCommand = 3047;
// The tool tips are the string table's entries from here on, in button order.
inline constexpr UINT kPlotToolFirstTip = 61270;

class CXYPlotToolBar : public CToolBarCtrl {
 public:
  static constexpr int kButtonCount = 14;

  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  // The tool tip of a command (at most 79 characters), empty for another id.
  static CString TipOf(UINT command);

 protected:
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

 private:
  void SetUpButtons();
  BOOL OnNeedText(NMHDR* header, LRESULT* result);
  BOOL OnCustomisation(NMHDR* header, LRESULT* result);

  int m_nButtons = kButtonCount;
  std::array<TBBUTTON, kButtonCount> m_buttons{};
};

}  // namespace CV2004
