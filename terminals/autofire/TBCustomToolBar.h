#pragma once
// PortalkAF2's tool bar: sixteen large buttons (an icon over a label, one
// plain text button), placed in rows at the top or in columns at the left,
// that send their commands to the controller and hand every key typed on
// them to the terminal window. Sizes are dialog units of template 128, so
// the bar scales with the dialog font.
#include <vector>

#include "platform/mfc/Afx.h"
#include "terminals/autofire/TBControls.h"

namespace ptaf {

// The dialog template the tool bar measures its dialog units on.
inline constexpr UINT IDD_TOOLBAR_UNITS = 128;

class CTBButtonKT : public CButton {
 public:
  // 0 idle, 1 pressed, 2 released.
  int PressState() const { return m_nPressState; }
  bool BorderShown() const { return m_bBorderShown; }
  void SetKeyTarget(HWND target) { m_hKeyTarget = target; }
  void SetCommandTarget(HWND target) { m_hCommandTarget = target; }
  // The four 3-pixel strips along the edges, hidden.
  BOOL CreateBorders();

  virtual void Redraw();
  virtual void ShowBorder(int showCommand);

  // The mouse on the button, as the window messages bring it.
  void OnLeftButtonDown();
  void OnLeftButtonUp();
  void OnMouseLeave();

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  HWND m_hKeyTarget = nullptr;
  int m_bTracking = 0;
  CTBButtonBorder m_Borders[4];
  int m_nPressState = 0;
  HWND m_hCommandTarget = nullptr;
  bool m_bBorderShown = false;
};

class CTBButtonWithPictureAndLabel : public CTBButtonKT {
 public:
  // The picture, 32 by 32, centred and 6 pixels above the middle.
  BOOL InitializePicture(UINT normal, UINT pressed, UINT disabled);
  void Redraw() override;
  void EnablePicture(bool enabled);
  bool PictureReady() const { return m_bPictureReady != 0; }
  CTBStaticPictureControl& Picture() { return m_Picture; }

 protected:
  BYTE m_bPictureReady = 0;
  CTBStaticPictureControl m_Picture;
};

class CTBButtonCapture : public CTBButtonWithPictureAndLabel {
 public:
  void ShowBorder(int showCommand) override;
  void SetCapturing(bool capturing) {
    m_bCapturing = capturing ? 1 : 0;
    ShowBorder(SW_HIDE);
    Redraw();
  }
  bool IsCapturing() const { return m_bCapturing != 0; }

 private:
  int m_bCapturing = 0;
};

class CTBCustomToolBar : public CWnd {
 public:
  static constexpr int kButtons = 16;
  struct SButtonRow {
    const char* label;
    UINT command;
    UINT normalIcon, pressedIcon, disabledIcon;
  };
  // The buttons in position order (the closure button has no icons).
  static const SButtonRow* ButtonRows();

  BOOL Create(CWnd* parent, UINT id);
  // Measures the dialog units, creates the buttons at their places for one
  // row and marks the bar created. 1.
  int Initialize(CWnd* commandTarget, CWnd* keyTarget);
  // Places the buttons for the dock side (0 top, 4 as top, 1 left; any
  // other places nothing) in the space given; the bar's size comes back.
  void Arrange(int dockSide, int width, int height, int* neededWidth, int* neededHeight);
  void EnableButton(UINT command, bool enable);
  CTBButtonKT* FindButton(UINT command);
  CTBButtonCapture& CaptureButton() { return m_Capture; }
  bool IsCreated() const { return m_bCreated != 0; }
  const std::vector<CTBButtonKT*>& Buttons() const { return m_Buttons; }
  double HorizontalScale() const { return m_dHorizontalScale; }
  double VerticalScale() const { return m_dVerticalScale; }
  // For a screen of another dialog font (and for the tests' figures).
  void SetScale(double horizontal, double vertical) {
    m_dHorizontalScale = horizontal;
    m_dVerticalScale = vertical;
  }
  // The place of column c, row r in pixels.
  CRect PositionRect(int column, int row) const;

 protected:
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnPaint() override;

 private:
  void MeasureDialogUnits();
  BOOL AddPictureButton(CTBButtonWithPictureAndLabel& button, const SButtonRow& row, int position);
  BOOL AddClosureButton(CTBButtonKT& button, int position);
  BOOL FinishButton(CTBButtonKT& button);

  HWND m_hCommandTarget = nullptr;
  HWND m_hKeyTarget = nullptr;
  int m_nDockSide = 0;
  int m_bHasFont = 0;
  LOGFONT m_LogFont{};
  CFont m_Font;
  double m_dHorizontalScale = 1.0;
  double m_dVerticalScale = 1.0;
  std::vector<CTBButtonKT*> m_Buttons;
  int m_bCreated = 0;
  CTBButtonWithPictureAndLabel m_Pictures[kButtons];
  CTBButtonKT m_Closure;
  CTBButtonCapture m_Capture;
};

}  // namespace ptaf
