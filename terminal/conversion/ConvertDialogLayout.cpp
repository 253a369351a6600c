/*
 * Places the controls of a group first and draws the box around them last, because DrawBox() takes
 * the two outer controls as its corners. Stacked groups are chained through `above`, the id of a
 * control in the group before; 0 starts at the top.
 */
#include "terminal/conversion/ConvertDialogLayout.h"

#include "platform/mfc/Controls.h"

namespace TWTerminal {

namespace {

constexpr DWORD kGroup = WS_VISIBLE | BS_GROUPBOX;

void PlaceFirstOfGroup(CBuildDlg& b, UINT id, UINT above) {
  if (above == 0)
    b.SetY(18, id);
  else
    b.PosBelow(id, above, 18, CBuildDlg::kAlignKeep);
  b.SetX(16, id);
}

}  // namespace

void AddBrowsePathGroup(CBuildDlg& b, UINT box, UINT button, UINT edit, const char* caption, UINT above,
                        int editWidth) {
  // The button is positioned before the edit, which takes its place from the button.
  b.SetControl(button, WC_BUTTON, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, "Browse...", 50, 14);
  PlaceFirstOfGroup(b, button, above);
  b.SetControl(edit, WC_EDIT, WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL | ES_READONLY, "", editWidth, 14);
  b.PosRight(edit, button, 6, CBuildDlg::kAlignTop);
  b.SetControl(box, WC_BUTTON, kGroup, caption, 0, 0);
  b.DrawBox(box, button, edit, 8, 6, 12);
}

void AddRadioPairGroup(CBuildDlg& b, UINT box, UINT first, const char* firstText, UINT second, const char* secondText,
                       const char* caption, UINT above) {
  // WS_GROUP on the first button alone makes the two one group, so Windows clears one when the
  // other is chosen. The width is the text's plus 16 for the radio mark.
  b.SetControl(first, WC_BUTTON, WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON, firstText,
               b.FindExtent(firstText) + 16, 10);
  PlaceFirstOfGroup(b, first, above);
  b.SetControl(second, WC_BUTTON, WS_VISIBLE | WS_TABSTOP | BS_AUTORADIOBUTTON, secondText,
               b.FindExtent(secondText) + 16, 10);
  b.PosRight(second, first, 20, CBuildDlg::kAlignTop);
  b.SetControl(box, WC_BUTTON, kGroup, caption, 0, 0);
  b.DrawBox(box, first, second, 8, 6, 12);
}

}  // namespace TWTerminal
