/*
 * Builds a dialog template in memory: controls are appended to one item list, then moved by calls
 * that look them up by identifier and set their coordinates from a control already placed. Because
 * each placement reads the reference's current position and size, references have to be placed and
 * sized before the controls that depend on them. The dialog's own size is worked out last, when
 * the template is fetched, unless it was given or fixed for a property sheet. Combo boxes carry
 * the height of their open list, so most of the layout counts them by a smaller closed height
 * instead.
 */
#include "platform/builddlg/BuildDlg.h"

#include <strings.h>

#include <algorithm>

#include "platform/mfc/Dialog.h"
#include "platform/mfc/TextMetrics.h"

namespace {

// Template coordinates are 16 bits wide: 40000 becomes 32767 here, where a plain cast would wrap
// it to -25536.
short Clamp(int v) { return static_cast<short>(std::clamp(v, -32768, 32767)); }

}  // namespace

CBuildDlg::CBuildDlg(int /*templateSize*/, int /*textSize*/) {
  template_.style = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
}

// Replaces the whole style, including the DS_SETFONT bit that SetFont adds, so SetFont belongs
// after this call.
void CBuildDlg::SetDlg(DWORD style, LPCSTR title, short x, short y, short cx, short cy) {
  template_.style = style;
  template_.caption = title ? title : "";
  template_.x = x;
  template_.y = y;
  template_.cx = cx;
  template_.cy = cy;
  // Both sizes must be positive to count as given; with only one of them set, Compute replaces
  // both.
  fixedSize_ = cx > 0 && cy > 0;
}

void CBuildDlg::SetTitle(LPCSTR title) { template_.caption = title ? title : ""; }

void CBuildDlg::SetFont(LPCSTR face, WORD points) {
  template_.fontFace = face ? face : tw::mfc::kDialogFontFace;
  template_.pointSize = points;
  template_.style |= DS_SETFONT;
}

// An atom without a known class name adds nothing and returns FALSE.
BOOL CBuildDlg::SetControl(UINT id, WORD classAtom, DWORD style, LPCSTR text, int cx, int cy, DWORD exStyle) {
  const char* name = tw::mfc::ClassNameOfAtom(classAtom);
  return name ? SetControl(id, name, style, text, cx, cy, exStyle) : FALSE;
}

BOOL CBuildDlg::SetControl(UINT id, LPCSTR className, DWORD style, LPCSTR text, int cx, int cy, DWORD exStyle) {
  if (!className) return FALSE;
  DLGITEMTEMPLATE item;
  item.className = className;
  item.id = static_cast<WORD>(id);
  item.style = style | WS_CHILD;
  item.dwExtendedStyle = exStyle;
  item.text = text ? text : "";
  item.cx = Clamp(cx);
  item.cy = Clamp(cy);
  // Appending may move the items in memory, so a pointer obtained from Find before this must not
  // be used afterwards.
  template_.items.push_back(item);
  return TRUE;
}

BOOL CBuildDlg::SetComboBox(UINT id, DWORD style, int cx, int droppedCy) {
  return SetControl(id, WC_COMBOBOX, style, "", cx, droppedCy);
}

// Identifiers are compared as 16-bit values, the way SetControl stores them, so -1 finds a label
// stored as 0xFFFF. Null when there is no match; the setters and placement calls then do nothing
// and the getters return 0.
DLGITEMTEMPLATE* CBuildDlg::Find(UINT id) {
  // Identifiers may repeat (labels of 0xFFFF); the latest one is meant.
  for (auto it = template_.items.rbegin(); it != template_.items.rend(); ++it)
    if (it->id == static_cast<WORD>(id)) return &*it;
  return nullptr;
}

const DLGITEMTEMPLATE* CBuildDlg::Find(UINT id) const { return const_cast<CBuildDlg*>(this)->Find(id); }

bool CBuildDlg::IsCombo(const DLGITEMTEMPLATE& item) { return strcasecmp(item.className.c_str(), WC_COMBOBOX) == 0; }

// The height a control takes up while closed. With the default of 12, a combo box whose open list
// is 80 high counts as 12, and one given as 8 stays 8.
int CBuildDlg::CountedHeight(const DLGITEMTEMPLATE& item) const {
  return IsCombo(item) ? std::min<int>(item.cy, comboHeight_) : item.cy;
}

BOOL CBuildDlg::HasControl(UINT id) const { return Find(id) != nullptr; }

void CBuildDlg::SetX(int x, UINT id) {
  if (DLGITEMTEMPLATE* item = Find(id)) item->x = Clamp(x);
}

void CBuildDlg::SetY(int y, UINT id) {
  if (DLGITEMTEMPLATE* item = Find(id)) item->y = Clamp(y);
}

int CBuildDlg::GetX(UINT id) const {
  const DLGITEMTEMPLATE* item = Find(id);
  return item ? item->x : 0;
}

int CBuildDlg::GetY(UINT id) const {
  const DLGITEMTEMPLATE* item = Find(id);
  return item ? item->y : 0;
}

int CBuildDlg::GetWidth(UINT id) const {
  const DLGITEMTEMPLATE* item = Find(id);
  return item ? item->cx : 0;
}

int CBuildDlg::GetHeight(UINT id) const {
  const DLGITEMTEMPLATE* item = Find(id);
  return item ? CountedHeight(*item) : 0;
}

void CBuildDlg::SetSize(UINT id, int cx, int cy) {
  if (DLGITEMTEMPLATE* item = Find(id)) {
    item->cx = Clamp(cx);
    item->cy = Clamp(cy);
  }
}

namespace {

void AlignVertically(DLGITEMTEMPLATE& item, const DLGITEMTEMPLATE& ref, int refHeight, int itemHeight, int align) {
  switch (align) {
    case CBuildDlg::kAlignTop: item.y = ref.y; break;
    // Centres the item on the reference: heights of 12 and 8 put it 2 units below the reference's
    // top. An item taller than the reference starts above it.
    case CBuildDlg::kAlignMiddle: item.y = static_cast<short>(ref.y + (refHeight - itemHeight) / 2); break;
    case CBuildDlg::kAlignBottom: item.y = static_cast<short>(ref.y + refHeight - itemHeight); break;
    default: break;
  }
}

void AlignHorizontally(DLGITEMTEMPLATE& item, const DLGITEMTEMPLATE& ref, int align) {
  switch (align) {
    case CBuildDlg::kAlignLeft: item.x = ref.x; break;
    case CBuildDlg::kAlignRight: item.x = static_cast<short>(ref.x + ref.cx - item.cx); break;
    case CBuildDlg::kAlignCenter: item.x = static_cast<short>(ref.x + (ref.cx - item.cx) / 2); break;
    default: break;
  }
}

}  // namespace

void CBuildDlg::PosRight(UINT id, UINT reference, int gap, int align) {
  DLGITEMTEMPLATE* item = Find(id);
  const DLGITEMTEMPLATE* ref = Find(reference);
  if (!item || !ref) return;
  item->x = Clamp(ref->x + ref->cx + gap);
  AlignVertically(*item, *ref, CountedHeight(*ref), CountedHeight(*item), align);
}

// The item's own width is subtracted so that its right edge ends `gap` units before the reference;
// set its size first, as a later SetSize keeps x and moves that edge.
void CBuildDlg::PosLeft(UINT id, UINT reference, int gap, int align) {
  DLGITEMTEMPLATE* item = Find(id);
  const DLGITEMTEMPLATE* ref = Find(reference);
  if (!item || !ref) return;
  item->x = Clamp(ref->x - gap - item->cx);
  AlignVertically(*item, *ref, CountedHeight(*ref), CountedHeight(*item), align);
}

void CBuildDlg::PosBelow(UINT id, UINT reference, int gap, int align) {
  DLGITEMTEMPLATE* item = Find(id);
  const DLGITEMTEMPLATE* ref = Find(reference);
  if (!item || !ref) return;
  // Uses the reference's full height, which for a combo box includes the open list; PosBelowCombo
  // counts only the closed height.
  item->y = Clamp(ref->y + ref->cy + gap);
  AlignHorizontally(*item, *ref, align);
}

void CBuildDlg::PosAbove(UINT id, UINT reference, int gap, int align) {
  DLGITEMTEMPLATE* item = Find(id);
  const DLGITEMTEMPLATE* ref = Find(reference);
  if (!item || !ref) return;
  item->y = Clamp(ref->y - gap - CountedHeight(*item));
  AlignHorizontally(*item, *ref, align);
}

void CBuildDlg::PosBelowCombo(UINT id, UINT combo, int gap, int align) {
  DLGITEMTEMPLATE* item = Find(id);
  const DLGITEMTEMPLATE* ref = Find(combo);
  if (!item || !ref) return;
  item->y = Clamp(ref->y + CountedHeight(*ref) + gap);
  AlignHorizontally(*item, *ref, align);
}

// The range runs in the order the controls were added, not by position or identifier value. If
// either end is not found, nothing is drawn or moved.
void CBuildDlg::DrawBox(UINT box, UINT first, UINT last, int sides, int bottom, int top) {
  auto& items = template_.items;
  auto begin = std::find_if(items.begin(), items.end(), [&](const DLGITEMTEMPLATE& i) { return i.id == static_cast<WORD>(first); });
  if (begin == items.end()) return;
  // The search starts at `first`, so `last` may be the same control but not an earlier one.
  auto end = std::find_if(begin, items.end(), [&](const DLGITEMTEMPLATE& i) { return i.id == static_cast<WORD>(last); });
  if (end == items.end()) return;
  int left = 32767, upper = 32767, right = -32768, lower = -32768;
  for (auto it = begin; it <= end; ++it) {
    // A box that already lies within the range must not be measured, or its old rectangle would
    // enlarge the new one.
    if (it->id == static_cast<WORD>(box)) continue;
    left = std::min<int>(left, it->x);
    upper = std::min<int>(upper, it->y);
    right = std::max<int>(right, it->x + it->cx);
    lower = std::max<int>(lower, it->y + CountedHeight(*it));
  }
  DLGITEMTEMPLATE* frame = Find(box);
  if (!frame) {
    SetControl(box, WC_BUTTON, WS_VISIBLE | BS_GROUPBOX, "", 0, 0);
    // Looked up again because adding the box may have moved the items.
    frame = Find(box);
  }
  // With the default margins, controls spanning x 10 to 60 and y 20 to 50 get a box at 6, 12 that
  // is 58 wide and 42 high.
  frame->x = Clamp(left - sides);
  frame->y = Clamp(upper - top);
  frame->cx = Clamp(right - left + 2 * sides);
  frame->cy = Clamp(lower - upper + top + bottom);
}

void CBuildDlg::SetMargins(int right, int bottom) {
  rightMargin_ = right;
  bottomMargin_ = bottom;
}

void CBuildDlg::SetMarginsCombo(int comboHeight) { comboHeight_ = comboHeight; }

// Measured in the template's current font, so call SetFont before sizing controls from their
// texts. A null text measures as an empty one.
int CBuildDlg::FindExtent(LPCSTR text) const {
  const HFONT font = tw::mfc::TemplateFont(template_);
  const SIZE base = tw::mfc::DialogBaseUnits(font);
  return tw::mfc::PixelsToDialogUnitsX(tw::mfc::TextExtent(font, text ? text : "").cx, base);
}

int CBuildDlg::FindMaxExtent(std::initializer_list<LPCSTR> texts) const {
  int widest = 0;
  for (LPCSTR t : texts) widest = std::max(widest, FindExtent(t));
  return widest;
}

int CBuildDlg::FindMaxExtent(const LPCSTR* texts, int count) const {
  int widest = 0;
  for (int i = 0; texts && i < count; ++i) widest = std::max(widest, FindExtent(texts[i]));
  return widest;
}

// Takes the farthest right and lower edges of the controls and adds the margins: a control at x 10
// that is 50 wide, with a right margin of 7, gives a width of 67. Running it again after more
// controls are added gives a new size, unless the size is fixed.
void CBuildDlg::Compute() {
  if (fixedSize_) return;
  int right = 0, lower = 0;
  for (const DLGITEMTEMPLATE& item : template_.items) {
    right = std::max(right, item.x + item.cx);
    lower = std::max(lower, item.y + CountedHeight(item));
  }
  template_.cx = Clamp(right + rightMargin_);
  template_.cy = Clamp(lower + bottomMargin_);
}

// The pointer refers to the builder's own template: it lasts as long as the builder and shows
// later changes.
const DLGTEMPLATE* CBuildDlg::GetTemplate() {
  Compute();
  return &template_;
}

// Call this once all pages have their controls, since a page's size no longer follows its controls
// afterwards. A null entry stops it with FALSE before any page is given the common size.
BOOL CBuildDlg::AdjustPlacementForPropertySheet(CBuildDlg* const* builders, int count) {
  if (!builders || count <= 0) return FALSE;
  // Room at the sides of a tab's caption, in dialog units.
  constexpr int kTabPadding = 16;
  short cx = 0, cy = 0;
  int tabRow = 0;
  for (int i = 0; i < count; ++i) {
    if (!builders[i]) return FALSE;
    builders[i]->Compute();
    cx = std::max(cx, builders[i]->template_.cx);
    cy = std::max(cy, builders[i]->template_.cy);
    // Captions 30, 40 and 50 wide need 120 + 3 * 16 = 168 units, so pages at most 150 wide are
    // widened to 168.
    tabRow += builders[i]->FindExtent(builders[i]->template_.caption.c_str()) + kTabPadding;
  }
  // The sheet shows its pages' tabs in one row: the pages are at least as wide.
  cx = std::max(cx, Clamp(tabRow));
  for (int i = 0; i < count; ++i) {
    builders[i]->template_.cx = cx;
    builders[i]->template_.cy = cy;
    // Keeps the later GetTemplate call from computing the page's own size again.
    builders[i]->fixedSize_ = true;
  }
  return TRUE;
}

BOOL CBuildDlg::AdjustPlacementForPropertySheet(std::initializer_list<CBuildDlg*> builders) {
  return AdjustPlacementForPropertySheet(builders.begin(), static_cast<int>(builders.size()));
}
