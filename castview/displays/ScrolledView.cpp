/*
 * Shows the latest records as a table of text, one column per selected variable, and swaps the
 * whole window for a new one when its setup is edited or a variable has to be substituted. The
 * view owns the settings and the grid; the grid borrows the settings and keeps its own queue of
 * records behind a lock. OnCreate derives the grid, the colours and the window size from the
 * settings, and has to finish before data can be bound with InitForData. ReplaceWithNew gives a
 * second window a copy of the settings and the old one's list slot, after which the old window
 * closes itself through a posted WM_CLOSE.
 */
#include "castview/displays/ScrolledView.h"

#include <algorithm>
#include <cstdio>

#include "castview/displays/DisplayHelpers.h"
#include "castview/displays/DisplaySetupDialogs.h"
#include "castview/displays/ReceivedDataRules.h"
#include "castview/hub/CastviewCalculator.h"
#include "castview/hub/ClientManager.h"
#include "platform/calc/Calc.h"
#include "platform/calc/VariableTable.h"
#include "platform/os/DebugOutput.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace CV2004 {

namespace {

constexpr DWORD kDisplayStyle = WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX;
constexpr DWORD kScrolledDisplayHelpID = 4097;

void LogError(const char* text) { TWUtility::CDiagnostics::Log(text, TWUtility::CDiagnostics::LOG_ERRORS); }

}  // namespace

// CScrollGrid ------------------------------------------------------------------------

CScrollGrid::CScrollGrid(int fontSize, CScrolledView* view) : m_pView(view), m_nFontSize(fontSize) { m_pOwner = view; }

CScrollGrid::~CScrollGrid() = default;

void CScrollGrid::OnSetup() {
  LOGFONT font{};
  CFont::FromHandle(tw::mfc::StockFont(ANSI_VAR_FONT))->GetLogFont(&font);
  font.lfHeight *= static_cast<int>(GetTextSizeYFactor(m_nFontSize));
  font.lfWeight = FW_NORMAL;
  // The font is a member because the grid receives only its handle: a local CFont would delete the
  // font on return and leave the grid drawing with a dead handle.
  m_font.CreateFontIndirect(&font);
  SetDefFont(m_font.GetSafeHandle());
  SetVScrollMode(UG_SCROLLTRACKING);
  SetDoubleBufferMode(TRUE);
  SetCurrentCellMode(1);
  EnableMenu(TRUE);
}

// Takes ownership of the record. With m_nTotalRows at 15, the sixteenth record pushes out the
// first; without settings, or with a total below 1, one record is kept.
void CScrollGrid::SetLatestRecord(CProcessedData* record) {
  {
    std::lock_guard<std::mutex> hold(m_lock);
    m_records.emplace_back(record);
    const std::size_t kept = static_cast<std::size_t>(std::max(m_pSettings ? m_pSettings->m_nTotalRows : 1, 1));
    while (m_records.size() > kept) m_records.pop_front();
  }
  // Requested after the lock is released, because FillCells takes the same mutex and a std::mutex
  // cannot be locked twice by one thread.
  RequestRepaint();
}

void CScrollGrid::ClearRecord() {
  {
    std::lock_guard<std::mutex> hold(m_lock);
    m_records.clear();
  }
  // Records may be cleared before the grid has a window, and then there is nothing to invalidate.
  if (GetSafeHwnd()) Invalidate(FALSE);
}

int CScrollGrid::GetRecordCount() {
  std::lock_guard<std::mutex> hold(m_lock);
  return static_cast<int>(m_records.size());
}

// Row i shows record i, so the oldest is at the top. All rows are written each time: with 3
// records and 15 rows, rows 3 to 14 get empty text, which also wipes what stood there before
// ClearRecord. A record with fewer values than there are columns leaves the remaining cells empty.
void CScrollGrid::FillCells() {
  if (!m_pSettings) return;
  std::lock_guard<std::mutex> hold(m_lock);
  const int columns = m_pSettings->GetCalcCount();
  for (int i = 0; i < m_pSettings->m_nTotalRows; ++i) {
    const CProcessedData* record =
        static_cast<std::size_t>(i) < m_records.size() ? m_records[static_cast<std::size_t>(i)].get() : nullptr;
    for (int j = 0; j < columns; ++j) {
      CString text;
      if (record && j < record->GetCount()) text = FormatValue(j, record->GetValues()[j]);
      QuickSetText(j, i, text);
    }
  }
}

// Works in two passes over the grid's own cells, with row -1 as the headings: the first finds the
// longest text of each column, the second right-aligns every cell to that length plus 2. If the
// longest text has 6 characters, the field is 8 wide and "1.5" gets 5 blanks before it. An
// exception ends the printout early; lines already added stay in the list.
void CScrollGrid::GetTextForPrinting(std::vector<std::string>& lines) {
  std::lock_guard<std::mutex> hold(m_lock);
  try {
    if (!m_pSettings) return;
    const int columns = GetNumberCols();
    const long rows = m_pSettings->m_nTotalRows;
    std::vector<std::size_t> widths(static_cast<std::size_t>(std::max(columns, 0)), 0);
    for (int c = 0; c < columns; ++c)
      for (long r = -1; r < rows; ++r)
        widths[static_cast<std::size_t>(c)] =
            std::max(widths[static_cast<std::size_t>(c)], std::string(QuickGetText(c, r)).size());
    for (long r = -1; r < rows; ++r) {
      std::string line;
      for (int c = 0; c < columns; ++c) {
        const std::string cell = TrimBlanks(QuickGetText(c, r));
        const std::size_t width = widths[static_cast<std::size_t>(c)] + 2;
        // The comparison guards the unsigned subtraction, which would otherwise wrap to a huge
        // blank count.
        line += std::string(width > cell.size() ? width - cell.size() : 0, ' ') + cell;
      }
      lines.push_back(line);
    }
  } catch (...) {
    LogError("Print failed - exception in CScrollGrid::GetTextForPrinting.");
  }
}

void CScrollGrid::OnColSized(int col, int* width) {
  if (m_pView && width) m_pView->OnColSizing(col, *width);
}

int CScrollGrid::OnMenuStart(int, long, int) {
  AddDisplayMenuItems(*this);
  return TRUE;
}

void CScrollGrid::OnMenuCommand(int, long, int, int item) {
  // Posted, not sent, so the grid's menu handling has returned before the view acts; Modify can
  // end in this window being replaced.
  if (m_pView && (item == ID_DISPLAY_MODIFY || item == ID_DISPLAY_PRINT || item == ID_EXPORT_DISPLAY_SETTINGS))
    m_pView->PostMessage(WM_COMMAND, static_cast<WPARAM>(item), 0);
}

// CScrolledView ----------------------------------------------------------------------

CScrolledView::CScrolledView(CScrollViewData* settings, const RECT& rect)
    : CTextView(rect, "CScrolledView"), m_pSettings(settings) {
  if (GetClientManager() && settings)
    GetDisplayWindowHost().IncrementDisplayCount(kDisplayTypeScrolled);
  else
    LogError("Scrolled display ctor failed - bad pointers.");
  m_menu.CreatePopupMenu();
  AddDisplayMenuItems(m_menu);
}

CScrolledView::~CScrolledView() {
  if (GetClientManager())
    GetDisplayWindowHost().DecrementDisplayCount(kDisplayTypeScrolled);
  else
    LogError("Scrolled display dtor failed - bad pointers.");
  // The thread has to end while the grid and its records still exist; the members are released
  // only after this body.
  StopQueueThread();
  if (m_grid && m_grid->GetSafeHwnd()) m_grid->DestroyWindow();
}

// Returning -1 makes the window creation fail, and CreateScrolledDisplay then deletes the view.
// Settings are required; the base class gets plain pointers to the settings and the grid, which
// the unique_ptr members here keep alive.
int CScrolledView::OnCreate(LPCREATESTRUCT cs) {
  if (OnCreateBase(cs) == -1 || !m_pSettings) return -1;
  CScrollViewData& s = *m_pSettings;
  m_pCurrentSettings = &s;
  const int px = s.m_nPixelX, py = s.m_nPixelY;
  const int columns = s.GetCalcCount();
  // Multiplied before dividing, since 11 / 8 alone would be 1 in integers: a PixelY of 16 gives
  // 22.
  const int rowHeight = py * 11 / 8;
  const int scrollBarWidth = 2 * px;

  m_grid = std::make_unique<CScrollGrid>(s.m_nFontSize, this);
  m_grid->SetSettings(&s);
  m_pScrollGrid = m_grid.get();
  m_pGrid = m_grid.get();
  CRect client;
  GetClientRect(&client);
  if (!m_grid->CreateGrid(WS_CHILD | WS_VISIBLE, client, this, static_cast<UINT>(std::max(m_nListIndex, 0))))
    return -1;
  m_grid->SetNumberRows(s.m_nTotalRows);
  m_grid->SetNumberCols(columns);
  m_grid->SetTH_Height(rowHeight);
  m_grid->SetSH_Width(0);
  int totalWidth = 0;
  for (int j = 0; j < columns; ++j) {
    auto* row = dynamic_cast<CSelCalcRow4ScrolledView*>(s.m_rows[j]);
    // The default is a cell count times PixelX, for example 12 * 8 = 96, whereas a width stored in
    // the row is already in pixels. The default is written into the row with its flag set, because
    // OnColSizing records a drag only for rows whose flag is on.
    int width = s.m_nCellWidth * px;
    if (row && row->m_bColumnWidthSet) {
      width = row->m_nColumnWidth;
    } else if (row) {
      row->m_nColumnWidth = width;
      row->m_bColumnWidthSet = 1;
    }
    m_grid->SetColWidth(j, width);
    totalWidth += width;
  }
  m_grid->SetDefRowHeight(rowHeight);

  int width = totalWidth + 2 * ::GetSystemMetrics(SM_CXFRAME) + 1;
  if (s.m_nTotalRows > s.m_nDisplayRows) width += scrollBarWidth;
  // One row more than the displayed ones makes room for the headings: 15 rows of height 22 need 22
  // * 16 = 352 besides the frame and caption.
  const int height =
      2 * ::GetSystemMetrics(SM_CYFRAME) + 1 + ::GetSystemMetrics(SM_CYCAPTION) + rowHeight * (s.m_nDisplayRows + 1);
  // An all-zero rectangle means that no position was given. This must be tested before right and
  // bottom are overwritten below.
  const bool centre = m_rcCreate.left == 0 && m_rcCreate.top == 0 && m_rcCreate.right == 0 && m_rcCreate.bottom == 0;
  m_rcCreate.right = m_rcCreate.left + width;
  m_rcCreate.bottom = m_rcCreate.top + height;

  for (int j = 0; j < columns; ++j) {
    const std::string name = ShortNameOf(s.GetCalc(j));
    if (name.empty()) return -1;
    m_grid->QuickSetText(j, -1, name.c_str());
    // Colours belong to the column, not to the record, so they are set once for each kept row;
    // FillCells later changes only the text.
    for (long i = 0; i < s.m_nTotalRows; ++i) {
      m_grid->QuickSetTextColor(j, i, s.m_rows[j]->m_crText);
      m_grid->QuickSetBackColor(j, i, s.m_rows[j]->m_crBackground);
    }
  }
  MoveWindow(&m_rcCreate, TRUE);
  if (centre) GetDisplayWindowHost().CenterWindow(this);
  if (!InitForData()) return -1;
  // Posted so that it is handled only after the creation has returned.
  PostMessage(WM_TEXT_VIEW_READY, 0, 0);
  return 0;
}

void CScrolledView::SetWindowNumber(int number) {
  char caption[64];
  std::snprintf(caption, sizeof caption, "Scrolled Display %d", number);
  if (GetSafeHwnd()) SetWindowText(caption);
  m_nWindowNumber = number;
  SetTitle(caption);
}

void CScrolledView::ShowVariablesMissing() {
  char caption[600];
  std::snprintf(caption, sizeof caption, "Scrolled Display %d - <WARNING: Some selected variables are not available!>",
                m_nWindowNumber);
  if (GetSafeHwnd()) SetWindowText(caption);
}

BOOL CScrolledView::ReInitializeCalcObjects(CCTD* configuration) {
  // Received values: the list of what is sent changes while receiving, and
  // the window rebinds in place.
  if (GetReceivedDataRules()) return RebindReceivedVariables();
  if (!GetDisplayWindowHost().IsDataProviderStopped()) {
    LogError("InitializeAllCalcObjects called while not stopped.");
    return FALSE;
  }
  const int before = m_pSettings ? m_pSettings->GetCalcCount() : 0;
  int changed = 0;
  // TRUE here means that rows remain, not that each variable was found. A substituted variable is
  // reported through changed, and this window then gives way to one built from the updated
  // settings.
  const BOOL result = m_pSettings ? m_pSettings->InitializeAllCalcObjects(configuration, &changed) : FALSE;
  if (m_pSettings && (m_pSettings->GetCalcCount() < before || changed)) {
    if (result) ReplaceWithNew();
    m_bNoPrompt = 1;
    PostMessage(WM_CLOSE, 0, 0);
  }
  return InitForData() ? result : FALSE;
}

BOOL CScrolledView::ReplaceWithNew() {
  CClientManager* hub = GetClientManager();
  if (!hub || !m_pSettings) return FALSE;
  CRect rect;
  GetWindowRect(&rect);
  // Each window owns its settings, hence the copy. The old rectangle is passed on, but OnCreate
  // works out width and height anew from the settings.
  CScrolledView* replacement = CreateScrolledDisplay(new CScrollViewData(*m_pSettings), rect, GetOwner());
  if (!replacement) {
    LogError("Failed to create the scrolled view.");
    return FALSE;
  }
  replacement->ShowWindow(SW_SHOW);
  replacement->UpdateWindow();
  replacement->SetWindowNumber(m_nWindowNumber);
  replacement->m_nListIndex = m_nListIndex;
  // The list slot moves to the replacement together with the flag, so that only one of the two
  // windows claims it when this one closes.
  if (m_bListed) hub->SetDisplayWindowLocked(m_nListIndex, replacement);
  replacement->m_bListed = m_bListed;
  m_bListed = 0;
  return TRUE;
}

void CScrolledView::OnColSizing(int column, int width) {
  char line[96];
  std::snprintf(line, sizeof line, "CScrollGrid::OnColSizing: col = %d, width = %d\n", column, width);
  OutputDebugString(line);
  if (m_pSettings && column >= 0 && column < m_pSettings->GetCalcCount()) {
    auto* row = dynamic_cast<CSelCalcRow4ScrolledView*>(m_pSettings->m_rows[column]);
    // The width is in pixels, as OnCreate reads it back. A row of another type, or none, gives a
    // null cast and is skipped.
    if (row && row->m_bColumnWidthSet) row->m_nColumnWidth = width;
  }
  GetDisplayWindowHost().MarkProgramSetupChanged();
}

void CScrolledView::BringUpAMenu() {
  OutputDebugString("CScrolledView::BringUpAMenu()\n");
  CRect rect;
  GetWindowRect(&rect);
  m_menu.TrackPopupMenu(TPM_CENTERALIGN, rect.left + rect.Width() / 3, rect.top + rect.Height() / 3, this);
}

void CScrolledView::GetPrintLines(std::vector<std::string>& lines) {
  if (m_pScrollGrid) m_pScrollGrid->GetTextForPrinting(lines);
}

// Takes ownership of the settings on every path: if the allocation fails they are deleted here,
// and once the view is constructed they go with it.
CScrolledView* CreateScrolledDisplay(CScrollViewData* settings, const RECT& rect, CWnd* parent) {
  auto* view = new (std::nothrow) CScrolledView(settings, rect);
  if (!view) {
    delete settings;
    return nullptr;
  }
  if (!view->CreateDisplayWindow(kDisplayStyle, rect, parent)) {
    delete view;
    return nullptr;
  }
  view->SetWindowContextHelpId(kScrolledDisplayHelpID);
  return view;
}

BOOL CScrolledView::RunSetupDialog() {
  if (!GetClientManager() || !m_pSettings) return FALSE;
  CScrollViewData edited(*m_pSettings);
  const BOOL ok = RunScrollViewSetupDialog(CCastviewCalculator::GetCTD(), &edited, 0, m_nWindowNumber);
  if (!ok) {
    SetActiveWindow();
    return FALSE;
  }
  // Written back before ReplaceWithNew, which copies from m_pSettings. Cancel has returned by now
  // with the settings untouched; OK replaces the window even if nothing was edited.
  m_pSettings->CopyIfDifferent(edited);
  if (m_pSettings->GetCalcCount() > 0) ReplaceWithNew();
  m_bNoPrompt = 1;
  PostMessage(WM_CLOSE, 0, 0);
  return TRUE;
}

BOOL CScrolledView::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == ID_DISPLAY_MODIFY) {
    RunSetupDialog();
    return TRUE;
  }
  return CTextView::OnCommand(wParam, lParam);
}

}  // namespace CV2004
