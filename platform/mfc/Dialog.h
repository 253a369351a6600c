#pragma once
// Dialogs: the dialog manager (templates to windows, default button, Tab,
// Return and Escape, focus) and CDialog, modal and modeless.
//
// A modal dialog runs a nested loop on its thread that serves sent and posted
// messages and timers like any other loop (platform/os RunModalLoop); the
// renderer is told when it is up (a test driver answers it there).
#include <functional>

#include "platform/mfc/DialogTemplate.h"
#include "platform/mfc/Wnd.h"

class CDialog : public CWnd {
 public:
  CDialog();
  explicit CDialog(UINT templateId, CWnd* parent = nullptr);
  explicit CDialog(LPCTSTR templateName, CWnd* parent = nullptr);
  ~CDialog() override;

  // Modeless: the dialog is created (and shown when its template is visible).
  virtual BOOL Create(UINT templateId, CWnd* parent = nullptr);
  virtual BOOL Create(LPCTSTR templateName, CWnd* parent = nullptr);
  virtual BOOL CreateIndirect(LPCDLGTEMPLATE dialogTemplate, CWnd* parent = nullptr, void* initData = nullptr);
  // Modal from a template in memory.
  BOOL InitModalIndirect(LPCDLGTEMPLATE dialogTemplate, CWnd* parent = nullptr, void* initData = nullptr);
  // Runs the dialog modally and returns the result its EndDialog gave
  // (-1 when it could not be made).
  virtual INT_PTR DoModal();
  void EndDialog(int result);

  virtual BOOL OnInitDialog();
  virtual void OnOK();
  virtual void OnCancel();
  // Ends the modal loop with the result when the program has asked to.
  void NextDlgCtrl() const;
  void PrevDlgCtrl() const;
  void GotoDlgCtrl(CWnd* control);
  void SetDefID(UINT id);
  DWORD GetDefID() const;
  void SetHelpID(UINT id) { m_nIDHelp = id; }

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL PreTranslateMessage(MSG* msg) override;
  BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) override;

  UINT m_nIDHelp = 0;
  LPCDLGTEMPLATE m_lpDialogTemplate = nullptr;
  UINT m_nIDTemplate = 0;
  CWnd* m_pParentWnd = nullptr;
  void* m_lpDialogInit = nullptr;

 protected:
  // The template DoModal and Create use.
  LPCDLGTEMPLATE ResolveTemplate() const;
  // Creates the window from the template (shared by the modal and modeless paths).
  BOOL CreateDialogWindow(LPCDLGTEMPLATE dialogTemplate, HWND ownerOrParent, bool modal, LPARAM initParam);

  DECLARE_MESSAGE_MAP()
};

namespace tw::mfc {

// The dialog class's own procedure (what DefDlgProc does).
LRESULT DialogClassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Builds a dialog window from a template for `object` (may be null): the
// dialog, then its controls in template order, WM_SETFONT, WM_INITDIALOG.
HWND CreateDialogFromTemplate(const DLGTEMPLATE& dialogTemplate, HWND ownerOrParent, DLGPROC proc, LPARAM param,
                              CWnd* object);
// The font of a template (face and point size), shared by the dialogs that use it.
HFONT TemplateFont(const DLGTEMPLATE& dialogTemplate);
// The key's character as TranslateMessage would make it, or 0.
UINT CharacterOfKey(UINT virtualKey);

// The owner a modal window takes: the parent's top-level window, else the
// program's main window, else the active window.
HWND ModalOwner(CWnd* parent);
// Disables the owner while a modal window is up; at the end enables and
// activates it again (before the modal window goes, so the focus returns there).
class ModalOwnerLock {
 public:
  explicit ModalOwnerLock(HWND owner);
  ~ModalOwnerLock() { Release(); }
  ModalOwnerLock(const ModalOwnerLock&) = delete;
  ModalOwnerLock& operator=(const ModalOwnerLock&) = delete;
  void Release();

 private:
  HWND owner_;
  bool reenable_;
};
// Shows a modal window whose loop has been armed, tells the renderer, runs
// the loop unless the window already ended it, then hides the window.
void ShowAndRunModal(CWnd& window, const std::function<void()>& afterShow = nullptr);

}  // namespace tw::mfc
