#pragma once
// The mark dialog (resource 135, "Mark Scan Control"): the Mark Scan button
// and the number of marks of the cast. Modeless; one at a time; it deletes
// itself once closed.
#include "castview/hub/ShellControls.h"
#include "castview/hub/ControlWindowPosition.h"

namespace CV2004 {

inline constexpr UINT IDD_FLAGPOINT = 135;
inline constexpr UINT IDC_MARK_COUNT_LABEL = 1024;
inline constexpr UINT IDC_MARK_COUNT = 1025;
inline constexpr UINT IDC_MARK_SCAN = 1026;
// The dialog's messages: the number of marks read again from the hub; the
// Mark Scan button disabled (wParam non-zero) or enabled while archiving.
inline constexpr UINT WM_MARK_COUNT_CHANGED = 1340;
inline constexpr UINT WM_ENABLE_MARK_BUTTON = 1345;

class CFlagpointDlg : public CTabToDialog {
 public:
  explicit CFlagpointDlg(CWnd* parent);
  static void RegisterTemplate();

  // The one dialog, or null.
  static CFlagpointDlg* GetDialog();
  // Creates and shows it (parent: the main frame) unless it exists; null
  // when the window cannot be made.
  static CFlagpointDlg* ShowDialog(CWnd* parent);
  // The place in the program setup ("FlagpointDialogPosition").
  static CControlWindowPosition& Place();

  int m_nMarks = 0;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void OnMove(int x, int y) override;
  void PostNcDestroy() override;
  LRESULT OnMarkCountChanged(WPARAM wParam, LPARAM lParam);
  LRESULT OnRaise(WPARAM wParam, LPARAM lParam);
  LRESULT OnEnableMarkButton(WPARAM wParam, LPARAM lParam);
  void OnMarkScan();
  DECLARE_MESSAGE_MAP()

 private:
  void Close(bool visible);
  CAcceleratorButton m_markButton;
  CAcceleratorEdit m_countEdit;
  bool m_bShown = false;
};

}  // namespace CV2004
