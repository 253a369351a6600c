/*
 * Shows modal boxes and returns the id of the button that closed them. Plain boxes go through
 * ShowMessageBox, which blocks the owner's top-level window around the system call. Boxes with
 * custom button texts are laid out in dialog units as a template in memory and run by ButtonBox.
 * The AfxMessageBox overloads settle text, caption and owner, then take the plain path.
 */
#include "platform/mfc/MessageBoxes.h"

#include <algorithm>

#include "platform/mfc/App.h"
#include "platform/mfc/Dialog.h"
#include "platform/mfc/TextMetrics.h"

namespace tw::mfc {

int ShowMessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  HWND top = owner ? GetAncestor(owner, GA_ROOT) : nullptr;
  // A window that is already disabled is left alone, so closing this box does not enable a window
  // that something else, such as an outer modal dialog, had blocked.
  const bool disable = top && IsWindowEnabled(top) && !(type & MB_TASKMODAL);
  if (disable) EnableWindow(top, FALSE);
  const int result = ::MessageBox(top, text, caption, type);
  // The window may be destroyed while the box is up, so its handle is checked again.
  if (disable && IsWindow(top)) EnableWindow(top, TRUE);
  return result;
}

namespace {

class ButtonBox : public CDialog {
 public:
  explicit ButtonBox(int cancelId) : cancelId_(cancelId) {}
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    // A nonzero lParam marks a control's notification rather than a menu or accelerator command. A
    // clicked button returns its own id, even IDCANCEL; cancelId_ serves closing without a click.
    if (HIWORD(wParam) == BN_CLICKED && lParam) {
      EndDialog(LOWORD(wParam));
      return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
  }
  void OnCancel() override { EndDialog(cancelId_); }

 private:
  int cancelId_;
};

}  // namespace

// Dialog units of a title bar beside its caption: the window's icon, the
// close button, and the caption font being larger than the dialog's.
constexpr short kTitleBarCx = 60;

int ShowButtonBox(HWND owner, const std::string& text, const std::string& caption, UINT icon,
                  const std::vector<BoxButton>& buttons, int defaultId, int cancelId) {
  const HFONT font = DialogFont();
  const SIZE base = DialogBaseUnits(font);
  const SIZE extent = TextExtent(font, text);
  short textCx = static_cast<short>(std::max(PixelsToDialogUnitsX(extent.cx, base), 60));
  const short textCy = static_cast<short>(PixelsToDialogUnitsY(extent.cy, base));
  const short iconCx = (icon & MB_ICONMASK) ? 28 : 0;
  short buttonCx = 50;
  for (const BoxButton& b : buttons)
    buttonCx = std::max<short>(buttonCx, static_cast<short>(PixelsToDialogUnitsX(TextExtent(font, b.text).cx, base) + 12));
  // Three buttons of 50 with gaps of 4 take 158 units, so the box is at least 172 wide with its
  // margins.
  const short rowCx = static_cast<short>(buttons.size() * buttonCx + (buttons.size() > 0 ? (buttons.size() - 1) * 4 : 0));
  // As wide as its caption too, beside the title bar's icon and close button.
  const short captionCx = static_cast<short>(PixelsToDialogUnitsX(TextExtent(font, caption).cx, base) + kTitleBarCx);
  const short width = static_cast<short>(std::max<int>({7 + iconCx + textCx + 7, 7 + rowCx + 7, captionCx}));
  DLGTEMPLATE t;
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER;
  t.caption = caption;
  t.cx = width;
  const short textTop = 7;
  // Text 8 units high puts the buttons at 25 without an icon, and at 37 with one, whose 20 units
  // then decide.
  const short rowTop = static_cast<short>(textTop + std::max<short>(textCy, iconCx ? 20 : 0) + 10);
  t.cy = static_cast<short>(rowTop + 14 + 7);
  if (iconCx) {
    DLGITEMTEMPLATE i;
    i.style = WS_CHILD | WS_VISIBLE | SS_ICON;
    i.x = 7;
    i.y = textTop;
    i.cx = 21;
    i.cy = 20;
    i.id = 20;
    i.className = WC_STATIC;
    t.items.push_back(i);
  }
  DLGITEMTEMPLATE label;
  label.style = WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX;
  label.x = static_cast<short>(7 + iconCx);
  label.y = textTop;
  label.cx = textCx;
  label.cy = textCy;
  label.id = 0xFFFF;
  label.className = WC_STATIC;
  label.text = text;
  t.items.push_back(label);
  short x = static_cast<short>((width - rowCx) / 2);
  for (const BoxButton& b : buttons) {
    DLGITEMTEMPLATE button;
    button.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | (b.id == defaultId ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
    button.x = x;
    button.y = rowTop;
    button.cx = buttonCx;
    button.cy = 14;
    // Ids must fit in 16 bits, since they travel as a WORD here and in OnCommand.
    button.id = static_cast<WORD>(b.id);
    button.className = WC_BUTTON;
    button.text = b.text;
    t.items.push_back(button);
    x = static_cast<short>(x + buttonCx + 4);
  }
  ButtonBox box(cancelId);
  box.InitModalIndirect(&t, CWnd::FromHandle(owner));
  const INT_PTR result = box.DoModal();
  return result == -1 ? cancelId : static_cast<int>(result);
}

}  // namespace tw::mfc

int AfxMessageBox(LPCTSTR text, UINT type, UINT) {
  CWnd* main = AfxGetMainWnd();
  HWND owner = main && main->m_hWnd && ::IsWindowVisible(main->m_hWnd) ? main->m_hWnd : ::GetActiveWindow();
  // An enabled active window, such as an open dialog, takes precedence over the main window as
  // owner.
  if (HWND active = ::GetActiveWindow(); active && owner && ::IsWindowEnabled(active)) owner = active;
  return tw::mfc::ShowMessageBox(owner, text, AfxGetAppName(), type);
}

int AfxMessageBox(UINT textId, UINT type, UINT helpId) {
  CString text;
  text.LoadString(textId);
  return AfxMessageBox(text, type, helpId == static_cast<UINT>(-1) ? textId : helpId);
}
