/*
 * Carries the hub's records to a text display's cells and manages the window around them.
 * QueueProcessedData puts a record on the window's queue thread, OnProcessedData passes it to the
 * grid, and the grid formats what it holds when WM_PAINT arrives on the window's own thread.
 * InitForData has to set the update interval and the formatters from the current settings before
 * values can be shown. The queue thread refers back to the window, so it is stopped before the
 * window goes away.
 */
#include "castview/displays/TextView.h"

#include <algorithm>
#include <exception>

#include "castview/displays/DisplayHelpers.h"
#include "castview/displays/ReceivedDataRules.h"
#include "castview/hub/CastviewCalculator.h"
#include "castview/hub/ClientManager.h"
#include "platform/calc/Calc.h"
#include "platform/config/TW_ConfigCTD.h"
#include "platform/os/DebugOutput.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace CV2004 {

// CTextViewGrid -------------------------------------------------------------------

void CTextViewGrid::DeleteFormats() {
  while (!m_formats.empty()) m_formats.pop_back();
  m_nCount = 0;
}

BOOL CTextViewGrid::SetupFormats(CCTD* /*configuration*/, CSelCalcData* settings) {
  DeleteFormats();
  if (!settings) return FALSE;
  // The count is that of the settings, even when the loop below stops early. After a failure there
  // can be fewer formatters than m_nCount says, which is why FormatValue checks the vector's own
  // size.
  m_nCount = settings->GetCalcCount();
  for (int i = 0; i < m_nCount; ++i) {
    CCalc* calc = settings->GetCalc(i);
    if (!calc) return FALSE;
    CCastviewCalculator::RegisterCalc(calc);
    const CSelCalcRow* row = settings->m_rows[i];
    int digits = row ? row->m_nDecimalDigits : 0;
    // A received value is shown with the digits it was sent with.
    if (CReceivedDataRules* rules = GetReceivedDataRules()) {
      // Replaces the digits chosen in the settings. A count outside 0 to 20 is taken as 0.
      digits = rules->GetTransmittedDigits(calc);
      if (digits < 0 || digits > 20) digits = 0;
    }
    std::unique_ptr<CTextViewFormat> format(CreateTextViewFormat(calc, digits));
    if (!format) return FALSE;
    m_formats.push_back(std::move(format));
  }
  ClearRecord();
  return TRUE;
}

CString CTextViewGrid::FormatValue(int i, double value) {
  CString text(" ");
  if (i >= 0 && i < static_cast<int>(m_formats.size()) && m_formats[static_cast<std::size_t>(i)])
    m_formats[static_cast<std::size_t>(i)]->Format(value, text);
  return text;
}

namespace {
// Posted by a queue thread to its display's grid: the newest record is in.
constexpr UINT WM_TEXT_VIEW_GRID_REPAINT = WM_APP + 0x130;
}  // namespace

// The exchange returns the previous flag, so of five requests made before the message is handled
// only the first one posts.
void CTextViewGrid::RequestRepaint() {
  if (!m_bRepaintPending.exchange(true) && GetSafeHwnd()) PostMessage(WM_TEXT_VIEW_GRID_REPAINT, 0, 0);
}

LRESULT CTextViewGrid::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_TEXT_VIEW_GRID_REPAINT) {
    // From here on a new request posts again. The cells are filled later, at WM_PAINT, so that
    // paint uses whatever record the grid holds by then.
    m_bRepaintPending.store(false);
    Invalidate(FALSE);
    return 0;
  }
  if (message != WM_PAINT) return CUGCtrl::WindowProc(message, wParam, lParam);
  try {
    // The cells are filled before the base class draws them. An exception must not leave the
    // window procedure, so it is logged and the owning display is asked to close.
    FillCells();
    return CUGCtrl::WindowProc(message, wParam, lParam);
  } catch (...) {
    TWUtility::CDiagnostics::Log("OnPaint() caught an exception - fixed display or scrolled display.",
                                 TWUtility::CDiagnostics::LOG_ERRORS);
    if (auto* owner = dynamic_cast<CDisplayWindowBase*>(m_pOwner)) owner->RequestClose();
    return 0;
  }
}

// CTextView ------------------------------------------------------------------------

CTextView::CTextView(const RECT& creationRect, const char* nickname)
    : m_rcCreate(creationRect), m_nickname(nickname ? nickname : "") {}

CTextView::~CTextView() { StopQueueThread(); }

// Marks the display as not ready, then waits for the thread to end before deleting it. OnClose,
// OnDestroy and the destructor may each call this; a later call finds no thread and only sets the
// flags again.
void CTextView::StopQueueThread() {
  m_bFocusOff = 1;
  m_bReady.store(0);
  if (m_pQueueThread) {
    m_pQueueThread->StopAndWait();
    m_pQueueThread.reset();
  }
  m_bThreadRunning = false;
}

int CTextView::OnCreateBase(LPCREATESTRUCT cs) {
  if (CDisplayWindowBase::OnCreate(cs) == -1) return -1;
  auto thread = std::make_unique<CQueueThread>();
  thread->SetOwner(this);
  thread->SetNickname(m_nickname.c_str());
  // Five, the first queue length that IsQueueBackedUp reports as backed up.
  thread->SetBackedUpSize(kTextViewMostQueued + 1);
  // The thread becomes a member only once it has started, so a non-null m_pQueueThread is one that
  // records can be given to. On failure the local pointer deletes it and -1 makes the creation
  // fail.
  if (!thread->StartThread()) return -1;
  m_pQueueThread = std::move(thread);
  m_bThreadRunning = true;
  return 0;
}

// Takes one of two ways: with received data rules the rate comes from them and no configuration is
// needed; otherwise it comes from the configuration's scan interval. Both end by building the
// grid's formatters.
BOOL CTextView::InitForData() {
  OutputDebugString("CTextView::InitForData() called------------------------\n");
  CCTD* configuration = CCastviewCalculator::GetCTD();
  if (CReceivedDataRules* rules = GetReceivedDataRules()) {
    // No configuration: the rate follows the received stream.
    if (!GetClientManager() || !m_pCurrentSettings) return FALSE;
    m_nUpdateInterval = rules->TextViewScansPerUpdate(m_pCurrentSettings->m_dSecBetweenUpdate);
    int missing = 0;
    if (rules->HaveVariableList())
      for (int i = 0; i < m_pCurrentSettings->GetCalcCount() && !missing; ++i)
        if (!rules->IsTransmitted(m_pCurrentSettings->GetCalc(i))) missing = 1;
    m_bSomeVariablesMissing = missing;
    // Posted, not called, so that the notice is shown after this setup has finished. A window not
    // yet created gets no message, but the flag stays set.
    if (missing && GetSafeHwnd()) PostMessage(WM_TEXT_VIEW_VARIABLES_MISSING, 0, 0);
    return m_pGrid ? m_pGrid->SetupFormats(nullptr, m_pCurrentSettings) : FALSE;
  }
  if (!GetClientManager() || !configuration || !m_pCurrentSettings) return FALSE;
  const double scanInterval = configuration->GetScanInterval();
  // With 0.25 seconds per scan, 0.6 seconds between updates give 2.4 and so 2 scans, while 0.1
  // seconds give 0.4 and so 1. A value too large for an int also falls back to 1.
  const double scans = scanInterval > 0.0 ? m_pCurrentSettings->m_dSecBetweenUpdate / scanInterval : 1.0;
  // Seconds per update as whole scans, at least one.
  m_nUpdateInterval = scans >= 1.0 && scans < 2147483647.0 ? static_cast<int>(scans) : 1;
  return m_pGrid ? m_pGrid->SetupFormats(configuration, m_pCurrentSettings) : FALSE;
}

BOOL CTextView::RebindReceivedVariables() {
  if (!m_pCurrentSettings) return FALSE;
  int changed = 0;
  // The variables are bound again before InitForData makes formatters for them. InitForData runs
  // even if the binding fails, and TRUE needs both to succeed.
  const BOOL result = m_pCurrentSettings->InitializeAllCalcObjects(nullptr, &changed);
  return InitForData() ? result : FALSE;
}

int CTextView::BeginNewCast() {
  // The queue is emptied first; in the other order a record still waiting could reach the grid
  // after it was cleared.
  if (m_pQueueThread) m_pQueueThread->EmptyQueue();
  if (m_pGrid) m_pGrid->ClearRecord();
  return 0;
}

void CTextView::OnInputSettingsChange() {
  if (m_pGrid) m_pGrid->ClearRecord();
}

BOOL CTextView::IsQueueBackedUp() {
  // Without a thread the display counts as backed up, as nothing would take the records.
  return !m_pQueueThread || m_pQueueThread->GetQueueSize() > kTextViewMostQueued;
}

BOOL CTextView::IsUpdateDue(int scanNumber) {
  // An interval of 4 makes scans 0, 4 and 8 due; an interval of 1 makes every scan due.
  return m_nUpdateInterval <= 1 || scanNumber % m_nUpdateInterval == 0;
}

// Takes ownership of the record: it is deleted here when there is no thread, and otherwise belongs
// to the queue.
void CTextView::QueueProcessedData(CProcessedData* data) {
  if (!m_pQueueThread) {
    delete data;
    return;
  }
  m_pQueueThread->AddToQueue(data);
}

// Runs on the queue thread and passes the record's ownership to the grid. A std::exception is
// logged and the display asked to close, so it does not escape into the thread.
void CTextView::OnProcessedData(CProcessedData* data) {
  try {
    if (m_pGrid)
      m_pGrid->SetLatestRecord(data);
    else
      delete data;
  } catch (const std::exception& e) {
    TWUtility::CDiagnostics::Log((std::string("Text display failed to take a record: ") + e.what()).c_str(),
                                 TWUtility::CDiagnostics::LOG_ERRORS);
    RequestClose();
  }
}

void CTextView::OnClose() {
  OutputDebugString("CTextView::OnClose() starting\n");
  // The offer to save is made only when neither a close request nor m_bNoPrompt is set. If it
  // returns FALSE the window stays open, with its thread still running because nothing was stopped
  // before the answer.
  if (m_bCloseRequest.load() || m_bNoPrompt || OfferToSaveDsa()) {
    m_bReady.store(0);
    StopQueueThread();
    CDisplayWindowBase::OnClose();
  }
  OutputDebugString("CTextView::OnClose() all done\n");
}

void CTextView::StorePlacement() { StorePlacementIn(m_pCurrentSettings); }

void CTextView::OnMove(int x, int y) {
  CDisplayWindowBase::OnMove(x, y);
  if (!m_pCurrentSettings) return;
  GetWindowRect(m_pCurrentSettings->GetPositionRect());
  GetDisplayWindowHost().MarkProgramSetupChanged();
  StorePlacement();
  IsWindowCoveringMainMenuOrStatusBar();
}

void CTextView::OnDestroy() {
  StopQueueThread();
  CDisplayWindowBase::OnDestroy();
}

void CTextView::OnSize(UINT type, int cx, int cy) {
  CDisplayWindowBase::OnSize(type, cx, cy);
  // The grid fills the client area. Windows sends a size message during creation too, when the
  // grid may not exist yet.
  if (m_pGrid && m_pGrid->GetSafeHwnd()) m_pGrid->MoveWindow(0, 0, cx, cy, TRUE);
  StorePlacement();
}

BOOL CTextView::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == ID_DISPLAY_PRINT) {
    OnPrint();
    return TRUE;
  }
  return CDisplayWindowBase::OnCommand(wParam, lParam);
}

LRESULT CTextView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_TEXT_VIEW_READY) {
    m_bReady.store(1);
    return 0;
  }
  if (message == WM_TEXT_VIEW_VARIABLES_MISSING) {
    // Tested again because the variables may have been bound anew between the posting and now.
    if (m_bSomeVariablesMissing) ShowVariablesMissing();
    return 0;
  }
  if (message == WM_TEXT_VIEW_MOVE_TO) {
    // Takes over the sender's RECT, so it must have been allocated with new. The window is moved
    // before it is shown; with a null pointer it is shown where it is.
    std::unique_ptr<RECT> rect(reinterpret_cast<RECT*>(wParam));
    if (rect) MoveWindow(rect.get(), TRUE);
    ShowWindow(SW_SHOW);
    UpdateWindow();
    return 0;
  }
  return CDisplayWindowBase::WindowProc(message, wParam, lParam);
}

void CTextView::OnPrint() {
  std::vector<std::string> lines;
  // The lines are collected before the printer dialog opens, so the printout holds the values of
  // the moment the command was given.
  GetPrintLines(lines);
  CString caption;
  GetWindowText(caption);
  const std::string name = std::string("Castview: ") + caption.GetString();
  BOOL printed = FALSE;
  {
    // Lasts through the printer dialog and the printing, and ends before the result is looked at.
    CHubModalScope modal;
    printed = PrintTextLines(lines, name.c_str());
  }
  if (!printed) {
    OutputDebugString("CTextView::OnPrint() - printing got canceled.\n");
    OutputDebugString((name + "\n").c_str());
    for (const std::string& line : lines) OutputDebugString((line + "\n").c_str());
  }
}

}  // namespace CV2004
