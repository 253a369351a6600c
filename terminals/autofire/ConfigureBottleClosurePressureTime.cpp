/*
 * Lays out and runs the page that sets, for each closure, the bottle position and the pressure or
 * time at which it fires. BuildPressureTimeTemplate places the controls in a CBuildDlg, and
 * CreatePageWindow later makes the window from it. From then on the number of bottles and the
 * closure option in the settings decide what the rows show, how they are labelled and which are
 * open. LoadFromSettings, SetRowLabels and EnableRows therefore go together whenever either may
 * have changed. SaveToSettings reads the open boxes back, and a change of the count runs it first.
 */
#include "terminals/autofire/ConfigureBottleClosurePressureTime.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/os/NumberFormat.h"
#include "platform/utility/EditHelpers.h"

namespace ptaf {

namespace {

constexpr WORD kStaticAtom = 0x82;
constexpr WORD kEditAtom = 0x81;
constexpr const char* kPressureHeading = "Closure\npressure[db]";
constexpr const char* kTimeHeading = "Elapsed time\nsince Arm[min]";
constexpr const char* kStationaryHeading = "Closed when\nstationary";
constexpr const char* kLongestMessage = "Closure pressures must decrease from closure 1 to last bottle.";

// Three ids per column: order, position, value. Column 1's value heading is IDC_HEADING_FIRST + 5.
UINT Heading(int column, int which) {
  return CConfigureBottleClosurePressureTime::IDC_HEADING_FIRST + static_cast<UINT>(3 * column + which);
}
UINT Order(int row) { return CConfigureBottleClosurePressureTime::IDC_ORDER_FIRST + static_cast<UINT>(row); }
UINT Position(int row) { return CConfigureBottleClosurePressureTime::IDC_POSITION_FIRST + static_cast<UINT>(row); }
UINT Value(int row) { return CConfigureBottleClosurePressureTime::IDC_VALUE_FIRST + static_cast<UINT>(row); }

// Keyed by the closure option: 0 is rising pressure, 1 falling pressure, 2 and 4 elapsed time.
// Option 3, closing when stationary, has no order to explain and gets an empty text.
const char* MessageOf(int mode) {
  switch (mode) {
    case 0: return "Closure pressures must increase from closure 1 to last botttle.";
    case 1: return "Closure pressures must decrease from closure 1 to last botttle.";
    case 2:
    case 4: return "Elapsed time must increase from closure 1 to last botttle.";
    default: return "";
  }
}

// A whole number, blanks around it allowed.
bool ReadPosition(const std::string& text, int& value) { return TWUtility::StringToInt(text.c_str(), value) != FALSE; }

}  // namespace

int CConfigureBottleClosurePressureTime::TabLabelOf(int type) {
  if (type == kHoldfast2plus) return IDS_TAB_PRESSURES;
  if (type == kAFMNoCTD || type == kSipperNoCTD) return IDS_TAB_TIMES;
  return IDS_TAB_PRESSURES_OR_TIMES;
}

// Controls are placed relative to others already set, so the order of the calls matters: the count
// first, then the headings of a column, then its rows from the top down.
int CConfigureBottleClosurePressureTime::BuildPressureTimeTemplate(int type, CBuildDlg& b) {
  const SConfigurationType& row = ConfigurationTypeOf(type);
  const int n = row.maxBottles;
  b.SetDlg(WS_CHILD | DS_CONTROL | DS_SETFONT, "not relevant");
  b.SetControl(IDC_COUNT_LABEL, kStaticAtom, SS_LEFT | WS_VISIBLE, "Number of Bottles to Close",
               b.FindExtent("Number of Bottles to Close") + 10, 10);
  b.SetX(8, IDC_COUNT_LABEL);
  b.SetY(8, IDC_COUNT_LABEL);
  b.SetComboBox(IDC_COUNT, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_VISIBLE, 30, std::min(n, 24) * 8 + 5);
  b.PosRight(IDC_COUNT, IDC_COUNT_LABEL, 4, CBuildDlg::kAlignMiddle);
  const int orderWidth = b.FindExtent("Bottom bottle") + 9;
  const int positionWidth = b.FindExtent("position") + 9;
  const char* valueHeading = row.hasCTD ? kPressureHeading : kTimeHeading;
  // Measures the second line of the heading, since the text breaks at the newline.
  const int valueWidth = b.FindExtent(row.hasCTD ? "pressure[db]" : "since Arm[min]") + 9;
  // The value box is sized for the word "Stationary", which it shows in place of a number for some
  // rows.
  const int positionBox = b.FindExtent("000") + 8, valueBox = b.FindExtent("Stationary") + 8;
  // Rounds up, so one row more than a full column opens another column.
  const int columns = (n + kRowsPerColumn - 1) / kRowsPerColumn;
  for (int column = 0; column < columns; ++column) {
    b.SetControl(Heading(column, 0), kStaticAtom, SS_LEFT | WS_VISIBLE, "Closure\norder", orderWidth, 20);
    b.SetControl(Heading(column, 1), kStaticAtom, SS_LEFT | WS_VISIBLE, "Bottle\nposition", positionWidth, 20);
    b.SetControl(Heading(column, 2), kStaticAtom, SS_LEFT | WS_VISIBLE, valueHeading, valueWidth, 20);
    if (column == 0)
      b.PosBelow(Heading(0, 0), IDC_COUNT_LABEL, 8, CBuildDlg::kAlignLeft);
    else
      b.PosRight(Heading(column, 0), Heading(column - 1, 2), 12, CBuildDlg::kAlignTop);
    b.PosRight(Heading(column, 1), Heading(column, 0), 2, CBuildDlg::kAlignTop);
    b.PosRight(Heading(column, 2), Heading(column, 1), 2, CBuildDlg::kAlignTop);
    for (int r = column * kRowsPerColumn; r < std::min(n, (column + 1) * kRowsPerColumn); ++r) {
      b.SetControl(Order(r), kStaticAtom, SS_LEFT | WS_VISIBLE, tw::os::CrtFormat("%d", r + 1).c_str(), orderWidth, 12);
      b.SetControl(Position(r), kEditAtom, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_VISIBLE, "", positionBox, 12);
      b.SetControl(Value(r), kEditAtom, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_VISIBLE, "", valueBox, 12);
      const bool first = r == column * kRowsPerColumn;
      // The first row of a column hangs from its heading with a gap of 2; later rows hang from the
      // row above with a gap of 1.
      b.PosBelow(Order(r), first ? Heading(column, 0) : Order(r - 1), first ? 2 : 1, CBuildDlg::kAlignLeft);
      b.PosBelow(Position(r), first ? Heading(column, 1) : Position(r - 1), first ? 2 : 1, CBuildDlg::kAlignLeft);
      b.PosBelow(Value(r), first ? Heading(column, 2) : Value(r - 1), first ? 2 : 1, CBuildDlg::kAlignLeft);
    }
  }
  // LoadFromSettings swaps the text with the closure option, so the width comes from a long
  // message rather than from the current one.
  b.SetControl(IDC_MESSAGE, kStaticAtom, SS_LEFT | WS_VISIBLE, kLongestMessage, b.FindExtent(kLongestMessage) + 13, 10);
  // The first column is the tallest, so its last row marks the bottom of the table. With 6 bottles
  // in a single column that is row index 5.
  b.PosBelow(IDC_MESSAGE, Order(std::min(n, kRowsPerColumn) - 1), 8, CBuildDlg::kAlignLeft);
  b.SetMargins(8, 6);
  return 1;
}

CConfigureBottleClosurePressureTime::CConfigureBottleClosurePressureTime(int type, CSettings* settings,
                                                                         CBuildDlg& builder)
    : CConfigurationPage(type, settings, TabLabelOf(type)),
      m_builder(builder),
      m_nPositions(ConfigurationTypeOf(type).maxBottles) {}

// The window comes from the CBuildDlg, not from m_pageTemplate, so BuildPressureTimeTemplate must
// have filled it beforehand.
BOOL CConfigureBottleClosurePressureTime::CreatePageWindow(CWnd* parent) {
  return CreateModelessDynDlg(m_builder, parent);
}

void CConfigureBottleClosurePressureTime::OnPageCreated() {
  m_pCount = AttachChild(IDC_COUNT);
  m_pMessage = AttachChild(IDC_MESSAGE);
  if (m_pCount) {
    // The list must hold its items before LoadFromSettings, which checks the stored count against
    // the number of items. Item index i stands for i + 1 bottles.
    for (int i = 1; i <= m_nPositions; ++i)
      m_pCount->SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(tw::os::CrtFormat("%d", i).c_str()));
    m_pCount->SendMessage(CB_SETCURSEL, static_cast<WPARAM>(m_nPositions - 1));
  }
  LoadFromSettings();
  SetRowLabels();
  EnableRows();
  const int sampler = ConfigurationTypeOf(m_nType).sampler;
  SetWindowContextHelpId(sampler == kSamplerHoldfast ? 1011 : sampler == kSamplerSipper ? 1013 : 1012);
}

// The bottom bottle is the deepest closure: the first row when pressures fall (option 1), the last
// used row when they rise (option 0). With 5 bottles and option 0 that is row index 4, so a new
// count moves it.
bool CConfigureBottleClosurePressureTime::IsBottomBottle(int row) const {
  if (!m_pSettings->m_BottomBottleEnabled) return false;
  const int mode = m_pSettings->m_BottleClosureOption;
  return (mode == 1 && row == 0) || (mode == 0 && row == m_pSettings->m_NumberOfBottles - 1);
}

int CConfigureBottleClosurePressureTime::LoadFromSettings() {
  const CSettings& s = *m_pSettings;
  const int mode = s.m_BottleClosureOption;
  if (m_pMessage) m_pMessage->SetWindowText(MessageOf(mode));
  if (m_pCount) {
    const int count = static_cast<int>(m_pCount->SendMessage(CB_GETCOUNT));
    const int item = s.m_NumberOfBottles - 1;
    // A stored count outside the list shows the first item: with 24 positions, a count of 30 gives
    // item 29, which does not exist.
    m_pCount->SendMessage(CB_SETCURSEL, static_cast<WPARAM>(item >= 0 && item < count ? item : 0));
  }
  for (int i = 0; i < m_nPositions; ++i) {
    if (i < s.m_NumberOfBottles && i < kMaxBottleRecords) {
      const SBottleData& bottle = s.m_Bottles[static_cast<std::size_t>(i)];
      // Positions are stored from 0 and shown from 1, so a stored 4 appears as 5; SaveToSettings
      // takes the 1 off again.
      SetText(Position(i), tw::os::CrtFormat("%d", bottle.m_Position + 1));
      // The word is not a number, and ReadDouble would refuse it. EnableRows closes these same
      // boxes, which is what makes SaveToSettings pass over them.
      SetText(Value(i), mode == 3 || IsBottomBottle(i) ? std::string(kStationary)
                                                       : tw::os::CrtFormat("%g", bottle.m_FireAt));
    } else {
      SetText(Position(i), "");
      SetText(Value(i), "");
    }
  }
  return 0;
}

// The value heading set in the template covers just pressure or time. For types with a CTD it
// follows the closure option here; without one it stays elapsed time.
void CConfigureBottleClosurePressureTime::SetRowLabels() {
  for (int i = 0; i < m_nPositions; ++i)
    SetText(Order(i), IsBottomBottle(i) ? std::string("Bottom bottle") : tw::os::CrtFormat("%d", i + 1));
  const int mode = m_pSettings->m_BottleClosureOption;
  const char* heading = kTimeHeading;
  if (ConfigurationTypeOf(m_nType).hasCTD) {
    if (mode == 0 || mode == 1) heading = kPressureHeading;
    if (mode == 3) heading = kStationaryHeading;
  }
  for (int column = 0; column * kRowsPerColumn < m_nPositions; ++column) SetText(Heading(column, 2), heading);
}

// The enabled state is more than looks: SaveToSettings reads a box only if it is enabled. The
// conditions here must keep matching those under which LoadFromSettings shows a number.
void CConfigureBottleClosurePressureTime::EnableRows() {
  const int count = m_pSettings->m_NumberOfBottles;
  const bool stationary = m_pSettings->m_BottleClosureOption == 3;
  for (int i = 0; i < m_nPositions; ++i) {
    Enable(Position(i), i < count);
    Enable(Value(i), i < count && !stationary && !IsBottomBottle(i));
  }
}

int CConfigureBottleClosurePressureTime::OnPageEntered() {
  LoadFromSettings();
  SetRowLabels();
  EnableRows();
  return 1;
}

// Defaults can change the count and the closure option, so reloading the values alone would leave
// old labels and open rows.
int CConfigureBottleClosurePressureTime::OnDefault() {
  OnPageEntered();
  return 0;
}

// Clearing the pointers with the detach lets later calls notice: LoadFromSettings skips the
// message and the count, and SelectedCount answers -1.
void CConfigureBottleClosurePressureTime::OnDialogEnding() {
  DetachChildren();
  m_pCount = nullptr;
  m_pMessage = nullptr;
}

// The result is -1 when nothing is selected as well as when the list is not attached;
// SaveToSettings then keeps the stored count.
int CConfigureBottleClosurePressureTime::SelectedCount() {
  return m_pCount ? static_cast<int>(m_pCount->SendMessage(CB_GETCURSEL)) : -1;
}

int CConfigureBottleClosurePressureTime::SaveToSettings() {
  CSettings& s = *m_pSettings;
  // Every open row is read before anything is stored, so a refusal leaves
  // the table as it was.
  std::array<SBottleData, kMaxBottleRecords> bottles = s.m_Bottles;
  const std::string positionRange = s.ConsistencyMessage(kPositionOutOfRange);
  // An elapsed time comes after the arming; a pressure may lie above the surface.
  const bool times = s.m_BottleClosureOption == 2 || s.m_BottleClosureOption == 4;
  // For pressures the limits 1 and 0 are reversed, which turns off ReadDouble's range test, so -2
  // is taken. For times 0 is taken and -2 is refused.
  const double lowest = times ? 0 : 1, highest = times ? HUGE_VAL : 0;
  const std::string negative = s.ConsistencyMessage(kNegativeTime);
  for (int i = 0; i < m_nPositions && i < kMaxBottleRecords; ++i) {
    SBottleData& bottle = bottles[static_cast<std::size_t>(i)];
    // A closed row keeps the values copied from the settings, so its blank boxes neither cause a
    // refusal nor erase anything.
    if (IsEnabledControl(Position(i))) {
      int position = 0;
      if (!ReadPosition(Text(Position(i)), position) || position < 1 || position > m_nPositions)
      {
        Refuse(Position(i), positionRange);
        return 1;
      }
      bottle.m_Position = position - 1;
    }
    if (IsEnabledControl(Value(i)) && !ReadDouble(Value(i), bottle.m_FireAt, lowest, highest, negative)) return 1;
  }
  const int item = SelectedCount();
  if (item >= 0) s.m_NumberOfBottles = item + 1;
  // Stores the closed rows too, with their old values.
  for (int i = 0; i < m_nPositions && i < kMaxBottleRecords; ++i) {
    s.m_Bottles[static_cast<std::size_t>(i)].m_Position = bottles[static_cast<std::size_t>(i)].m_Position;
    s.m_Bottles[static_cast<std::size_t>(i)].m_FireAt = bottles[static_cast<std::size_t>(i)].m_FireAt;
  }
  return 0;
}

// Saving comes first, while the rows open under the old count are still enabled. Going from 3 to 5
// bottles stores rows 1 to 3, then opens rows 4 and 5 and fills them from their records. Going
// from 5 to 3 stores all five before the last two go blank, so choosing 5 again brings them back.
void CConfigureBottleClosurePressureTime::OnSelchangeCount() {
  if (SaveToSettings() != 0) {
    // The rows as they were: the count waits until they are mended.
    if (m_pCount) m_pCount->SendMessage(CB_SETCURSEL, static_cast<WPARAM>(m_pSettings->m_NumberOfBottles - 1));
    return;
  }
  EnableRows();
  LoadFromSettings();
  SetRowLabels();
}

// Handles just the selection change of the count; edits in the rows wait for the next
// SaveToSettings.
BOOL CConfigureBottleClosurePressureTime::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == IDC_COUNT && HIWORD(wParam) == CBN_SELCHANGE) {
    OnSelchangeCount();
    return TRUE;
  }
  return CConfigurationPage::OnCommand(wParam, lParam);
}

}  // namespace ptaf
