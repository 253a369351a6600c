#pragma once
// The dialog builder: dialog templates assembled in code, in dialog units.
// Controls are added with their identifier, class, style, text and size,
// then placed relative to each other; the dialog's size follows from the
// controls and the margins. The dialogs and pages made from a template are in
// platform/builddlg/DynDlg.h.
//
// Placement calls name the control to place, the control it is placed
// against, the gap in dialog units and how the other edge aligns:
//   PosRight / PosLeft: kAlignTop (1), kAlignMiddle (2) or kAlignBottom (5)
//   PosBelow / PosAbove: kAlignLeft (3), kAlignRight (4) or kAlignCenter (6)
// Any other value leaves that coordinate as it was.
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/mfc/DialogTemplate.h"

class CBuildDlg {
 public:
  enum Align { kAlignKeep = 0, kAlignTop = 1, kAlignMiddle = 2, kAlignLeft = 3, kAlignRight = 4, kAlignBottom = 5, kAlignCenter = 6 };

  // The sizes of the original's fixed buffers (template bytes, text bytes);
  // kept for the callers, the template here grows as needed.
  explicit CBuildDlg(int templateSize = 1024, int textSize = 512);

  // The dialog's style and title; a size of 0 is computed from the controls.
  void SetDlg(DWORD style, LPCSTR title, short x = 0, short y = 0, short cx = 0, short cy = 0);
  void SetTitle(LPCSTR title);
  void SetFont(LPCSTR face, WORD points);
  // Adds a control (at 0, 0 until placed). The class is a template atom
  // (0x80 button ... 0x85 combo box) or a name ("SysTreeView32").
  BOOL SetControl(UINT id, WORD classAtom, DWORD style, LPCSTR text, int cx, int cy, DWORD exStyle = 0);
  BOOL SetControl(UINT id, LPCSTR className, DWORD style, LPCSTR text, int cx, int cy, DWORD exStyle = 0);
  // A combo box: `droppedCy` is the height of its open list.
  BOOL SetComboBox(UINT id, DWORD style, int cx, int droppedCy);

  void SetX(int x, UINT id);
  void SetY(int y, UINT id);
  int GetX(UINT id) const;
  int GetY(UINT id) const;
  int GetWidth(UINT id) const;
  int GetHeight(UINT id) const;
  void SetSize(UINT id, int cx, int cy);
  void PosRight(UINT id, UINT reference, int gap, int align = kAlignTop);
  void PosLeft(UINT id, UINT reference, int gap, int align = kAlignTop);
  void PosBelow(UINT id, UINT reference, int gap, int align = kAlignLeft);
  void PosAbove(UINT id, UINT reference, int gap, int align = kAlignLeft);
  // Below a combo box, counting the combo box by its closed height.
  void PosBelowCombo(UINT id, UINT combo, int gap, int align = kAlignLeft);
  // Places and sizes the group box `box` around the controls added from
  // `first` to `last`, with room on the sides, below and above (its caption).
  void DrawBox(UINT box, UINT first, UINT last, int sides = 4, int bottom = 4, int top = 8);
  // Room right of and below the controls; a combo box counts as this high.
  void SetMargins(int right, int bottom);
  void SetMarginsCombo(int comboHeight);

  // The width of a text in dialog units of the template's font.
  int FindExtent(LPCSTR text) const;
  int FindMaxExtent(std::initializer_list<LPCSTR> texts) const;
  int FindMaxExtent(const LPCSTR* texts, int count) const;

  // The finished template (its size computed unless it was given).
  const DLGTEMPLATE* GetTemplate();
  DLGTEMPLATE& Template() { return template_; }
  BOOL HasControl(UINT id) const;
  int GetControlCount() const { return static_cast<int>(template_.items.size()); }

  // Gives the pages of one property sheet the same size (the largest).
  static BOOL AdjustPlacementForPropertySheet(CBuildDlg* const* builders, int count);
  static BOOL AdjustPlacementForPropertySheet(std::initializer_list<CBuildDlg*> builders);

 private:
  DLGITEMTEMPLATE* Find(UINT id);
  const DLGITEMTEMPLATE* Find(UINT id) const;
  int CountedHeight(const DLGITEMTEMPLATE& item) const;
  static bool IsCombo(const DLGITEMTEMPLATE& item);
  void Compute();

  DLGTEMPLATE template_;
  int rightMargin_ = 0;
  int bottomMargin_ = 0;
  int comboHeight_ = 12;
  bool fixedSize_ = false;
};
