/*
 * Builds a grid window from a settings object and then feeds it records: the grid keeps the latest
 * record under a lock, and FillCells formats a copy of it into the value cells. Sizes the user
 * drags go straight into the settings, which the view owns and the grid merely points to. After
 * Modify, or a new configuration without received-data rules, a second window is made from a copy
 * of the settings, takes over the number and list slot, and the old one closes through a posted
 * message. PlaceOf sets the cell layout that filling, colouring and naming share.
 */
#include "castview/displays/FixedView.h"

#include <algorithm>
#include <cstdio>

#include "castview/displays/DisplayHelpers.h"
#include "castview/displays/DisplaySetupDialogs.h"
#include "castview/displays/ReceivedDataRules.h"
#include "castview/hub/CastviewCalculator.h"
#include "castview/hub/ClientManager.h"
#include "platform/builddlg/BuildDlg.h"
#include "platform/calc/Calc.h"
#include "platform/calc/VariableTable.h"
#include "platform/os/DebugOutput.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace CV2004 {

namespace {

// The window can be resized and minimised but has no maximise box.
constexpr DWORD kDisplayStyle = WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX;
constexpr DWORD kFixedDisplayHelpID = 4096;

void LogError(const char* text) { TWUtility::CDiagnostics::Log(text, TWUtility::CDiagnostics::LOG_ERRORS); }

}  // namespace

// CFixedGrid -------------------------------------------------------------------------

CFixedGrid::CFixedGrid(int twoColumns, int fontSize, CFixedView* view)
    : m_pView(view), m_bTwoColumns(twoColumns), m_nFontSize(fontSize) {
  m_pOwner = view;
}

CFixedGrid::~CFixedGrid() = default;

// A stock font cannot be altered, so a new font is made from its LOGFONT with the height
// multiplied by the factor of the chosen size. It is a member because the grid receives just the
// handle, which must stay valid while the grid draws.
void CFixedGrid::OnSetup() {
  LOGFONT font{};
  CFont::FromHandle(tw::mfc::StockFont(ANSI_VAR_FONT))->GetLogFont(&font);
  font.lfHeight *= static_cast<int>(GetTextSizeYFactor(m_nFontSize));
  font.lfWeight = FW_NORMAL;
  m_font.CreateFontIndirect(&font);
  SetDefFont(m_font.GetSafeHandle());
  SetVScrollMode(UG_SCROLLTRACKING);
  SetDoubleBufferMode(TRUE);
  SetCurrentCellMode(1);
  EnableMenu(TRUE);
}

// Two column pairs fill left to right, then down: variable 5 stands in row 2 with its name in
// column 2 and value in column 3. With one pair it stands in row 5, columns 0 and 1.
void CFixedGrid::PlaceOf(int i, int& row, int& nameColumn, int& valueColumn) const {
  if (m_bTwoColumns) {
    row = i / 2;
    nameColumn = i % 2 ? 2 : 0;
  } else {
    row = i;
    nameColumn = 0;
  }
  valueColumn = nameColumn + 1;
}

// Takes ownership of the record and frees the previous one. The lock covers the swap alone and is
// released before the repaint is requested.
void CFixedGrid::SetLatestRecord(CProcessedData* record) {
  {
    std::lock_guard<std::mutex> hold(m_lock);
    m_pRecord.reset(record);
  }
  RequestRepaint();
}

// Drops the record but leaves the cells alone; the next FillCells finds no record and blanks them.
void CFixedGrid::ClearRecord() {
  {
    std::lock_guard<std::mutex> hold(m_lock);
    m_pRecord.reset();
  }
  if (GetSafeHwnd()) Invalidate(FALSE);
}

// The record is copied under the lock so that SetLatestRecord can replace it while the values are
// still being formatted.
void CFixedGrid::FillCells() {
  std::unique_ptr<CProcessedData> copy;
  {
    std::lock_guard<std::mutex> hold(m_lock);
    if (m_pRecord) copy = std::make_unique<CProcessedData>(*m_pRecord);
  }
  if (!m_pSettings) return;
  // Formatting happens on the copy, outside the lock.
  for (int i = 0; i < m_pSettings->GetCalcCount(); ++i) {
    CString text(" ");
    // A variable past the end of the record keeps the blank, as do all variables when there is no
    // record, so an old value never stays on show.
    if (copy && i < copy->GetCount()) text = FormatValue(i, copy->GetValues()[i]);
    int row = 0, name = 0, value = 0;
    PlaceOf(i, row, name, value);
    QuickSetText(value, row, text);
  }
}

// Makes one line per name and value pair in two passes: the first finds the widest name and value,
// the second pads to them. With two pairs, a row gives its left pair's line and then its right
// one's. After an exception the lines already added stay in the list.
void CFixedGrid::GetTextForPrinting(std::vector<std::string>& lines) {
  std::lock_guard<std::mutex> hold(m_lock);
  try {
    const int pairs = m_bTwoColumns ? 2 : 1;
    std::size_t nameWidth = 0, valueWidth = 0;
    for (long row = 0; row < GetNumberRows(); ++row)
      for (int pair = 0; pair < pairs; ++pair) {
        nameWidth = std::max(nameWidth, std::string(QuickGetText(2 * pair, row)).size());
        valueWidth = std::max(valueWidth, std::string(QuickGetText(2 * pair + 1, row)).size());
      }
    for (long row = 0; row < GetNumberRows(); ++row)
      for (int pair = 0; pair < pairs; ++pair) {
        std::string name = QuickGetText(2 * pair, row);
        const std::string value = TrimBlanks(QuickGetText(2 * pair + 1, row));
        name.resize(std::max(nameWidth, name.size()), ' ');
        // Names are padded on the right and values on the left, so the values end in one column.
        // With widths 8 and 7, "Depth" and "12.5" give the name, three blanks, the two separating
        // blanks, three more blanks and the value.
        lines.push_back(name + "  " + std::string(valueWidth > value.size() ? valueWidth - value.size() : 0, ' ') +
                        value);
      }
  } catch (...) {
    LogError("Print failed - exception in CFixedGrid::GetTextForPrinting.");
  }
}

// Marks the dragged width as set, so OnCreate keeps it in a replacement window instead of
// computing a default.
void CFixedGrid::OnColSized(int col, int* width) {
  if (!m_pSettings || !width) return;
  CFixedViewData::SSizing& size = m_pSettings->SizeOfColumn(col);
  size.value = *width;
  size.set = 1;
}

void CFixedGrid::OnRowSizing(long row, int* height) {
  if (m_pSettings && height && row > 0) m_pSettings->SetSize(CFixedViewData::kRowHeight, *height);
}

void CFixedGrid::OnTopHdgSizing(int* height) {
  if (m_pSettings && height) m_pSettings->SetSize(CFixedViewData::kTopHeaderHeight, *height);
}

void CFixedGrid::OnSideHdgSized(int* width) {
  if (m_pSettings && width) m_pSettings->SetSize(CFixedViewData::kSideHeaderWidth, *width);
}

int CFixedGrid::OnMenuStart(int, long, int) {
  AddDisplayMenuItems(*this);
  return TRUE;
}

void CFixedGrid::OnMenuCommand(int, long, int, int item) {
  OutputDebugString("CFixedGrid::OnMenuCommand\n");
  // Posted rather than sent, so the grid's menu handling returns before the view runs a dialog or
  // replaces itself.
  if (m_pView && (item == ID_DISPLAY_MODIFY || item == ID_DISPLAY_PRINT || item == ID_EXPORT_DISPLAY_SETTINGS))
    m_pView->PostMessage(WM_COMMAND, static_cast<WPARAM>(item), 0);
}

// CFixedView -------------------------------------------------------------------------

CFixedView::CFixedView(CFixedViewData* settings, const RECT& rect)
    : CTextView(rect, "CFixedView"), m_bTwoColumns(settings ? settings->m_bTwoColumns : 0), m_pSettings(settings) {
  // The constructor counts the display and the destructor uncounts it, so a view deleted because
  // its window could not be created still leaves the count balanced.
  if (GetClientManager())
    GetDisplayWindowHost().IncrementDisplayCount(kDisplayTypeFixed);
  else
    LogError("Bad pointer in display view ctor");
  m_menu.CreatePopupMenu();
  AddDisplayMenuItems(m_menu);
}

CFixedView::~CFixedView() {
  if (GetClientManager())
    GetDisplayWindowHost().DecrementDisplayCount(kDisplayTypeFixed);
  else
    LogError("Bad pointer in fixed display dtor");
  // The queue thread must stop while the grid and settings still exist; the members are freed
  // after this body ends.
  StopQueueThread();
  if (m_grid && m_grid->GetSafeHwnd()) m_grid->DestroyWindow();
}

// Falls back to the full name when short names are wanted but the variable has none; an unbound
// variable gives an empty name.
std::string CFixedView::NameOf(int i) const {
  CCalc* calc = m_pSettings ? m_pSettings->GetCalc(i) : nullptr;
  if (!calc) return {};
  if (m_pSettings->m_bUseShortNames) {
    const std::string name = ShortNameOf(calc);
    if (!name.empty()) return name;
  }
  return calc->FullName();
}

// Measures the names, settles the sizes, then builds and colours the grid before data may arrive.
// Each return of -1 makes Windows abandon the window, and CreateFixedDisplay then deletes the
// view.
int CFixedView::OnCreate(LPCREATESTRUCT cs) {
  if (OnCreateBase(cs) == -1 || !m_pSettings) return -1;
  CFixedViewData& s = *m_pSettings;
  const int count = s.GetCalcCount();
  CBuildDlg measure;
  int widestEven = 0, widestOdd = 0;
  for (int i = 0; i < count; ++i) {
    std::string name;
    if (s.m_bUseShortNames) {
      name = ShortNameOf(s.GetCalc(i));
      if (name.empty()) return -1;
    } else if (CCalc* calc = s.GetCalc(i)) {
      name = calc->FullName();
    }
    // Even variables stand in the left pair and odd ones in the right, so each name column gets
    // its own widest extent. With a single pair both share one column and the larger extent
    // counts.
    const int extent = measure.FindExtent(name.c_str());
    (i % 2 ? widestOdd : widestEven) = std::max(i % 2 ? widestOdd : widestEven, extent);
  }
  if (!m_bTwoColumns) widestEven = std::max(widestEven, widestOdd);

  m_pCurrentSettings = &s;
  const int px = s.m_nPixelX, py = s.m_nPixelY;
  const int rows = m_bTwoColumns ? (count + 1) / 2 : count;
  const int columns = m_bTwoColumns ? 4 : 2;
  // A size that was read or dragged earlier wins; only sizes not yet set are computed.
  auto setDefault = [&](CFixedViewData::ESize size, int value) {
    if (!s.m_sizes[size].set) s.SetSize(size, value);
  };
  setDefault(CFixedViewData::kSideHeaderWidth, (py * 11 / 8) / 2);
  // For an extent of 50 and a pixel width of 8 this gives (12 + 4) * 8 = 128 pixels.
  setDefault(CFixedViewData::kHeaderColumn1Width, (widestEven / 4 + 4) * px);
  setDefault(CFixedViewData::kDataColumn1Width, 14 * px);
  if (m_bTwoColumns) {
    setDefault(CFixedViewData::kHeaderColumn2Width, (widestOdd / 4 + 4) * px);
    setDefault(CFixedViewData::kDataColumn2Width, 14 * px);
  } else {
    // Forgetting the second pair's widths keeps them out of the stored settings and lets a later
    // two-pair window compute them afresh.
    s.ClearSize(CFixedViewData::kHeaderColumn2Width);
    s.ClearSize(CFixedViewData::kDataColumn2Width);
  }
  setDefault(CFixedViewData::kRowHeight, py * 11 / 8);
  setDefault(CFixedViewData::kTopHeaderHeight, (py * 11 / 8) / 2);
  auto size = [&](CFixedViewData::ESize which) { return s.m_sizes[which].value; };

  int width = 2 * ::GetSystemMetrics(SM_CXFRAME) + 1 + size(CFixedViewData::kSideHeaderWidth) +
              size(CFixedViewData::kHeaderColumn1Width) + size(CFixedViewData::kDataColumn1Width);
  if (m_bTwoColumns) width += size(CFixedViewData::kHeaderColumn2Width) + size(CFixedViewData::kDataColumn2Width);
  const int height = 2 * ::GetSystemMetrics(SM_CYFRAME) + 1 + ::GetSystemMetrics(SM_CYCAPTION) +
                     size(CFixedViewData::kRowHeight) * rows + size(CFixedViewData::kTopHeaderHeight);
  // An all-zero rectangle means no place was given. This must be tested before right and bottom
  // are overwritten: only the left and top of the request are kept, and the extent comes from the
  // grid's sizes.
  const bool centre = m_rcCreate.left == 0 && m_rcCreate.top == 0 && m_rcCreate.right == 0 && m_rcCreate.bottom == 0;
  m_rcCreate.right = m_rcCreate.left + width;
  m_rcCreate.bottom = m_rcCreate.top + height;

  m_grid = std::make_unique<CFixedGrid>(m_bTwoColumns, s.m_nFontSize, this);
  m_grid->SetSettings(&s);
  m_pFixedGrid = m_grid.get();
  m_pGrid = m_grid.get();
  CRect client;
  GetClientRect(&client);
  // The list index serves as the grid's control id, with a negative index becoming 0.
  if (!m_grid->CreateGrid(WS_CHILD | WS_VISIBLE, client, this, static_cast<UINT>(std::max(m_nListIndex, 0))))
    return -1;
  m_grid->SetNumberRows(rows);
  m_grid->SetNumberCols(columns);
  m_grid->SetTH_Height(size(CFixedViewData::kTopHeaderHeight));
  m_grid->SetSH_Width(size(CFixedViewData::kSideHeaderWidth));
  m_grid->SetColWidth(0, size(CFixedViewData::kHeaderColumn1Width));
  m_grid->SetColWidth(1, size(CFixedViewData::kDataColumn1Width));
  if (m_bTwoColumns) {
    m_grid->SetColWidth(2, size(CFixedViewData::kHeaderColumn2Width));
    m_grid->SetColWidth(3, size(CFixedViewData::kDataColumn2Width));
  }
  m_grid->SetDefRowHeight(size(CFixedViewData::kRowHeight));
  for (int i = 0; i < count; ++i) {
    int row = 0, name = 0, value = 0;
    m_pFixedGrid->PlaceOf(i, row, name, value);
    m_grid->QuickSetTextColor(value, row, s.m_rows[i]->m_crText);
    m_grid->QuickSetBackColor(value, row, s.m_rows[i]->m_crBackground);
  }
  FillNameColumn();
  MoveWindow(&m_rcCreate, TRUE);
  if (centre) GetDisplayWindowHost().CenterWindow(this);
  if (!InitForData()) return -1;
  // Posted, so it is handled only after the creation has returned.
  PostMessage(WM_TEXT_VIEW_READY, 0, 0);
  return 0;
}

void CFixedView::FillNameColumn() {
  if (!m_grid || !m_pSettings) return;
  const COLORREF menu = ::GetSysColor(COLOR_MENU);
  const int count = m_pSettings->GetCalcCount();
  for (int i = 0; i < count; ++i) {
    int row = 0, name = 0, value = 0;
    m_pFixedGrid->PlaceOf(i, row, name, value);
    m_grid->QuickSetText(name, row, NameOf(i).c_str());
    m_grid->QuickSetAlignment(name, row, UG_ALIGNLEFT);
    m_grid->QuickSetBackColor(name, row, menu);
  }
  // An odd count leaves the last row's right name cell without a variable, and it is coloured to
  // match. With 5 variables that is column 2, row 2.
  if (m_bTwoColumns && count % 2) m_grid->QuickSetBackColor(2, count / 2, menu);
}

void CFixedView::OnWindowsSystemSettingsChange(WPARAM, LPARAM) {
  OutputDebugString("CFixedView::OnWindowsSystemSettingsChange\n");
  // Filling the names again picks up a changed menu colour.
  FillNameColumn();
}

// The number and title are kept even before the window exists; the caption is set only once there
// is a handle.
void CFixedView::SetWindowNumber(int number) {
  char caption[64];
  std::snprintf(caption, sizeof caption, "Fixed Display %d", number);
  if (GetSafeHwnd()) SetWindowText(caption);
  m_nWindowNumber = number;
  SetTitle(caption);
}

BOOL CFixedView::ReInitializeCalcObjects(CCTD* configuration) {
  // Received values: the list of what is sent changes while receiving, and
  // the window rebinds in place.
  if (GetReceivedDataRules()) return RebindReceivedVariables();
  // Rebinding the variables requires a stopped data provider. Otherwise the window asks to be
  // closed and reports failure.
  if (!GetDisplayWindowHost().IsDataProviderStopped()) {
    LogError("InitializeAllCalcObjects called while reading");
    PostMessage(WM_CLOSE, 0, 0);
    return FALSE;
  }
  int changed = 0;
  const BOOL result = m_pSettings ? m_pSettings->InitializeAllCalcObjects(configuration, &changed) : FALSE;
  if (m_pSettings && m_pSettings->GetCalcCount() > 0) {
    ReplaceWithNew();
    m_bNoPrompt = 1;
    PostMessage(WM_CLOSE, 0, 0);
  }
  return InitForData() ? result : FALSE;
}

// Needs non-null settings, which the callers here check first. The new window keeps this one's top
// left corner, while its extent is computed again from the sizes.
BOOL CFixedView::ReplaceWithNew() {
  auto* copy = new CFixedViewData(*m_pSettings);
  CRect rect;
  GetWindowRect(&rect);
  CClientManager* hub = GetClientManager();
  if (!hub) {
    delete copy;
    return FALSE;
  }
  CFixedView* replacement = CreateFixedDisplay(copy, rect, GetOwner());
  // CreateFixedDisplay has already disposed of the copy on failure, so deleting it here would free
  // it twice.
  if (!replacement) {
    LogError("Failed to create the fixed view.");
    return FALSE;
  }
  replacement->ShowWindow(SW_SHOW);
  replacement->UpdateWindow();
  replacement->SetWindowNumber(m_nWindowNumber);
  replacement->m_nListIndex = m_nListIndex;
  // The list slot passes to the replacement before this window gives up its listed mark, so the
  // two never both hold it once this returns.
  if (m_bListed) hub->SetDisplayWindowLocked(m_nListIndex, replacement);
  replacement->m_bListed = m_bListed;
  m_bListed = 0;
  return TRUE;
}

void CFixedView::BringUpAMenu() {
  OutputDebugString("CFixedView::BringUpAMenu()\n");
  CRect rect;
  GetWindowRect(&rect);
  // The menu opens a third of the way into the window: at left 100 and width 300 it is centred on
  // x = 200. Its commands come to this view.
  m_menu.TrackPopupMenu(TPM_CENTERALIGN, rect.left + rect.Width() / 3, rect.top + rect.Height() / 3, this);
}

void CFixedView::GetPrintLines(std::vector<std::string>& lines) {
  if (m_pFixedGrid) m_pFixedGrid->GetTextForPrinting(lines);
}

// Once the view is constructed it owns the settings, so deleting it after a failed creation frees
// them too. They are deleted directly only when there is no view.
CFixedView* CreateFixedDisplay(CFixedViewData* settings, const RECT& rect, CWnd* parent) {
  auto* view = new (std::nothrow) CFixedView(settings, rect);
  if (!view) {
    delete settings;
    return nullptr;
  }
  if (!view->CreateDisplayWindow(kDisplayStyle, rect, parent)) {
    delete view;
    return nullptr;
  }
  view->SetWindowContextHelpId(kFixedDisplayHelpID);
  return view;
}

BOOL CFixedView::RunSetupDialog() {
  if (!GetClientManager() || !m_pSettings) return FALSE;
  // The dialog edits a copy, so cancelling leaves the window's settings as they were.
  CFixedViewData edited(*m_pSettings);
  const BOOL ok = RunFixedViewSetupDialog(CCastviewCalculator::GetCTD(), &edited, 0, m_nWindowNumber);
  if (!ok) {
    SetActiveWindow();
    return FALSE;
  }
  // The edits must be in the window's own settings first, because ReplaceWithNew copies from
  // there.
  m_pSettings->CopyIfDifferent(edited);
  if (m_pSettings->GetCalcCount() > 0) ReplaceWithNew();
  m_bNoPrompt = 1;
  PostMessage(WM_CLOSE, 0, 0);
  return TRUE;
}

BOOL CFixedView::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == ID_DISPLAY_MODIFY) {
    RunSetupDialog();
    return TRUE;
  }
  return CTextView::OnCommand(wParam, lParam);
}

}  // namespace CV2004
