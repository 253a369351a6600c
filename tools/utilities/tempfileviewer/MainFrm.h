#pragma once
// The viewer's frame: the menu bar's Save and exit, Exit without saving and
// Print, the question before closing, and deleting the report at the end.
#include "platform/gdi/Print.h"
#include "platform/mfc/Afx.h"
#include "tools/utilities/tempfileviewer/ChildView.h"
#include "tools/utilities/tempfileviewer/TempFileViewerCommandLineInfo.h"

class CMainFrame : public CFrameWnd {
 public:
  explicit CMainFrame(const CTempFileViewerCommandLineInfo& commandLine);

  // The save dialog and the copy; true when a copy was saved.
  bool DisplaySaveAsDialog();
  CChildView* View() const { return m_pView; }
  // The caption of the window and of its message boxes.
  CString Caption() const;

  // The printer the Print command writes to (its file, paper and resolution).
  tw::gdi::PrintSetup m_printSetup;
  bool m_bAskBeforeClosing = true;

 protected:
  int OnCreate(LPCREATESTRUCT cs) override;
  void OnSize(UINT type, int cx, int cy) override;
  void OnClose() override;
  void OnSaveAndExit();
  void OnExitWithoutSaving();
  void OnPrint();
  DECLARE_MESSAGE_MAP()

 private:
  const CTempFileViewerCommandLineInfo& m_cmdInfo;
  CChildView* m_pView = nullptr;
};

// The dialog shown while printing, with its Cancel.
class CPrintingDlg : public CDialog {
 public:
  CPrintingDlg();
  void OnCancel() override { m_bCancelled = true; }
  bool m_bCancelled = false;
};
