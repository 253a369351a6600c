#pragma once
// The launcher's client window: the PortalkV2 picture over the whole client
// area and, while a started terminal runs, "<program> Running..." over it.
#include "platform/mfc/Afx.h"

namespace portalkLaunch {

inline constexpr UINT IDB_PORTALK_LAUNCH = 131;

class CChildView : public CWnd {
 public:
  // The application row of the running terminal; 0 for none.
  void SetRunningApplication(unsigned application);
  unsigned GetRunningApplication() const { return m_nRunningApplication; }
  // "%s Running..." with the running terminal's name; empty for none.
  CString RunningText() const;

 protected:
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  void OnPaint() override;

 private:
  unsigned m_nRunningApplication = 0;
};

// Registers the picture (resource 131) once.
void RegisterLaunchPicture();

}  // namespace portalkLaunch
