/*
 * Runs the File Setup page and, through DispChartixDlg, the whole property sheet with its data,
 * axis and header pages. A choice of input files goes through CheckInputFiles, which opens the
 * readers and then matches the axes' variables to the first file. Starting, stopping and the end
 * of a run arrive as messages in WindowProc, which opens the plot window when a run has completed.
 * WriteControls shows the setup and OnKillActive takes the sizes back into it; OnKillActive must
 * accept them before a save, a change of units or a start from this page.
 */
#include "processing/chartix/ChartixFilePropPage.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <type_traits>

#include "platform/calc/Calc.h"
#include "platform/calc/Messages.h"
#include "platform/mfc/Renderer.h"
#include "platform/mfc/Resources.h"
#include "platform/mfc/WinUser.h"
#include "platform/os/NumberFormat.h"
#include "platform/os/Profile.h"
#include "platform/utility/EditHelpers.h"
#include "processing/algorithms/frame/StepdeckMessages.h"
#include "processing/chartix/AxisPropPage.h"
#include "processing/chartix/ChartixPropSheet.h"
#include "processing/chartix/DataPropPage.h"
#include "processing/chartix/PlotView.h"
#include "processing/chartix/SelOrderFileDlg.h"
#include "processing/framework/HeadPropPage.h"
#include "processing/framework/StepdeckPropSheet.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace {

// An axis whose m_CalcID has this value holds no variable: StoredColumn finds no column for it,
// and SelectPlotVariables does not count it as missing from the file.
constexpr int kNoVariable = 99;
// The order in these lists is a preference, because FirstColumnOf tries the ids one after another
// over all columns.
constexpr std::initializer_list<int> kTimeIDs = {84, 85, 117, 125, 126, 98};
constexpr std::initializer_list<int> kTemperatureIDs = {115, 81, 116, 97};
constexpr std::initializer_list<int> kPressureIDs = {64, 65, 67, 95};
constexpr int kSalinityID = 70;

// OnOutputType stores the list position as the type and WriteControls selects by the type, so the
// entries must stay in the order of the kOutput values.
constexpr TWUtility::SComboItem kOutputTypes[] = {
    {"Printer", kOutputPrinter}, {"Metafile", kOutputMetafile}, {"Jpeg", kOutputJpeg}, {"Bitmap", kOutputBitmap}};
// Each value here and in kUnits equals its position in the list; the code stores GetCurSel()
// directly, so a new entry must keep that match.
constexpr TWUtility::SComboItem kOrientations[] = {{"Driver Default", 0}, {"Landscape", 1}, {"Portrait", 2}};
constexpr TWUtility::SComboItem kUnits[] = {{"Millimeters", 0}, {"Inches", 1}, {"Points", 2}};

using F = CChartixFilePropPage;

// Where the framework's controls are on Chartix's page.
std::vector<CFilePropPage::SControlId> ChartixControls() {
  using P = CFilePropPage;
  return {{P::IDC_INPUT_DIR, F::IDC_INPUT_DIR},         {P::IDC_INPUT_SELECT, F::IDC_INPUT_SELECT},
          {P::IDC_INPUT_LIST, F::IDC_INPUT_LIST},       {P::IDC_INPUT_COUNT, F::IDC_INPUT_COUNT},
          {P::IDC_NAME_APPEND, F::IDC_NAME_APPEND},     {P::IDC_OPEN, F::IDC_OPEN},
          {P::IDC_OUTPUT_SELECT, F::IDC_OUTPUT_SELECT}, {P::IDC_OUTPUT_DIR, F::IDC_OUTPUT_DIR},
          {P::IDC_OUTPUT_FILE, F::IDC_OUTPUT_FILE},     {P::IDC_OUTPUT_FILE_LABEL, F::IDC_OUTPUT_FILE_LABEL},
          {P::IDC_STATUS, F::IDC_STATUS},               {P::IDC_PERCENT, F::IDC_PERCENT},
          {P::IDC_PROGRESS, F::IDC_PROGRESS},           {P::IDC_SETUP_PATH, F::IDC_SETUP_PATH},
          {P::IDC_RESTORE, F::IDC_RESTORE},             {P::IDC_SAVE, F::IDC_SAVE},
          {P::IDC_SAVE_AS, F::IDC_SAVE_AS}};
}

// The first column of one of `ids`, in the order of `ids`; any ordinal unless `ordinal` >= 0.
int FirstColumnOf(const CCnvFileManager& reader, std::initializer_list<int> ids, int ordinal = -1) {
  // The ids are the outer loop, so their order wins over the order of the columns: with ids 115
  // and 81 and a file that has 81 in column 0 and 115 in column 3, the result is 3.
  for (int id : ids) {
    for (int c = 0; c < reader.GetColumnCount(); ++c) {
      const CCalc* calc = reader.GetCalc(c);
      if (calc != nullptr && calc->GetCalcID() == id && (ordinal < 0 || calc->GetOrdinal() == ordinal)) return c;
    }
  }
  return -1;
}

// Looks for exactly the variable the axis holds: identifier, unit, ordinal, duplicate count and
// derived flag all go into the search. A result of -1 tells SelectPlotVariables to choose a
// substitute.
int StoredColumn(const CCnvFileManager& reader, const CAxis& axis) {
  const CCalc* calc = axis.GetCalc();
  if (axis.m_CalcID == kNoVariable || calc == nullptr) return -1;
  return reader.FindColumn(calc->GetCalcID(), calc->GetUnitID(), calc->GetOrdinal(), axis.m_DupCnt, axis.m_Derived);
}

void TakeColumn(CAxis& axis, const CCnvFileManager& reader, int column) {
  const CCalc* calc = reader.GetCalc(column);
  if (calc == nullptr) return;
  // The axis gets a clone because the reader's set is replaced with the next choice of files.
  axis.SetCalc(calc->Clone());
  axis.m_CalcID = calc->GetCalcID();
  axis.m_DupCnt = reader.GetDuplicateOrdinal(column);
}

}  // namespace

// Returns the number of files taken, or 0 when the choice is refused. The checks run on the copy
// `kept`, and `list` is assigned only at the end, so a refusal leaves the caller's list untouched.
int CChartixFilePropPage::CheckInputFiles(const std::string& directory, std::vector<std::string>& list) {
  std::vector<std::string> kept = list;
  if (CheckInputFilesSameVariables(directory, kept, true) == 0) return 0;
  // Holding the shared pointer keeps the old set alive while LoadInputFiles puts a new one in its
  // place.
  const CnvReaders previousReaders = m_pChartix->GetFileReaders();
  if (LoadInputFiles(directory, kept) == 0) {
    // The list stays as it was, and so do the readers that go with it.
    m_pChartix->SetFileReaders(previousReaders);
    return 0;
  }
  // This runs before the TS test because it sets m_bTSFlag from the new file's columns. It also
  // changes the axes in the setup, which is why a refusal below runs it again on the previous
  // file.
  SelectPlotVariables(directory + "/" + kept.front());
  CChartixPsu& setup = Setup();
  if (setup.IsTSPlot() && !m_bTSFlag) {
    Notice("Chartix is in TS plot mode, but the files you have selected\nare missing data needed to generate TS plots.",
           "Cannot Select Input Files", MB_OK | MB_ICONWARNING);
    // The previous files again (none when there were none): no reader of a refused file stays.
    const std::vector<std::string> previous = setup.m_InputFileArray;
    if (LoadInputFiles(setup.m_InputDir, previous) == 0) {
      ReportInvalidInputList();
    } else if (!previous.empty()) {
      SelectPlotVariables(setup.m_InputDir + "/" + previous.front());
    }
    return 0;
  }
  list = kept;
  return static_cast<int>(kept.size());
}

// Replaces the readers, one for each name in the order of the list, and returns 0 at the first
// file that cannot be opened or whose header cannot be read. By then the new set is already
// installed with the files before it, so a caller that wants the old readers must put them back.
// An empty list gives an empty set and 1.
int CChartixFilePropPage::LoadInputFiles(const std::string& directory, const std::vector<std::string>& list) {
  if (m_pChartix->m_pPlotView != nullptr) m_pChartix->m_pPlotView->DestroyPlotWindow();
  // A new set: a reader that a run or a plot still holds lives on in its old set.
  auto readers = std::make_shared<CnvReaderSet>();
  m_pChartix->SetFileReaders(readers);
  for (std::size_t i = 0; i < list.size(); ++i) {
    auto reader = std::make_unique<CCnvFileManager>();
    reader->SetFileIndex(static_cast<int>(i));
    if (!reader->Open(directory + "/" + list[i], 0)) return 0;
    if (!reader->ReadHeader()) return 0;
    reader->SetProgressTarget(m_hWnd, reinterpret_cast<const int*>(&m_pModule->m_nStopFlag));
    readers->push_back(std::move(reader));
  }
  return 1;
}

// Matches the axes of the setup to the first input file. Returns 0 only when the file is gone,
// after clearing the selection; an empty path or an empty reader set leaves nothing to do and
// gives 1.
int CChartixFilePropPage::SelectPlotVariables(const std::string& path) {
  if (path.empty()) return 1;
  std::error_code ec;
  // With the error code overload a failing check, such as an unreachable drive, does not throw but
  // counts as a missing file.
  if (!std::filesystem::exists(path, ec)) {
    Notice(path + " was not found.\n\nInput file selections will be cleared.", "Input File Is Missing",
           MB_OK | MB_ICONINFORMATION);
    ClearInputFiles();
    UpdateHeaderViewPage();
    return 0;
  }
  const CnvReaders& readers = m_pChartix->GetFileReaders();
  if (!readers || readers->empty()) return 1;
  const CCnvFileManager& reader = *readers->front();
  m_bTimeFlag = FirstColumnOf(reader, kTimeIDs) >= 0;
  // The ids 96 and 62 make a TS plot possible, but they are not searched for when an ordinary axis
  // needs a substitute.
  const bool temperature = FirstColumnOf(reader, kTemperatureIDs) >= 0 || FirstColumnOf(reader, {96, 62}) >= 0;
  m_bTSFlag = temperature && FirstColumnOf(reader, {kSalinityID}) >= 0;

  CChartixPsu& setup = Setup();
  int firstMissing = -1;
  for (int i = 0; i < 5; ++i) {
    CAxis& axis = setup.m_Axis[i];
    int column = StoredColumn(reader, axis);
    // Axes 0 and 1 belong to every ordinary plot and simply get a substitute. From axis 2 on, the
    // first variable the file lacks is remembered, so that the optional axes can be dropped below.
    if (column < 0 && i >= 2 && axis.m_CalcID != kNoVariable && firstMissing < 0) firstMissing = i;
    if (column < 0 && i == 0) {
      // Axis 0 prefers a pressure of ordinal 0, then ids 84 and 72 in turn; the other axes prefer
      // a temperature and fall back on column 0.
      column = FirstColumnOf(reader, kPressureIDs, 0);
      if (column < 0) column = FirstColumnOf(reader, {84});
      if (column < 0) column = FirstColumnOf(reader, {72});
    } else if (column < 0) {
      column = FirstColumnOf(reader, kTemperatureIDs);
      if (column < 0) column = 0;
    }
    TakeColumn(axis, reader, column);
  }
  if (m_bTSFlag) {
    CAxis& t = setup.m_TS_PlotSetup.m_Axis[0];
    int column = StoredColumn(reader, t);
    // m_bTSFlag was set from these same id lists, so one of the searches finds a column whenever
    // this block runs; a change to the lists has to be made in both places.
    if (column < 0) column = FirstColumnOf(reader, kTemperatureIDs);
    if (column < 0) column = FirstColumnOf(reader, {96, 62});
    TakeColumn(t, reader, column);
    CAxis& s = setup.m_TS_PlotSetup.m_Axis[1];
    column = StoredColumn(reader, s);
    if (column < 0) {
      column = FirstColumnOf(reader, {kSalinityID});
      s.m_Derived = reader.IsDerived(column);
    }
    TakeColumn(s, reader, column);
  }
  // The axes after the first whose variable the file lacks go too: the axes are used in order.
  if (firstMissing >= 0) {
    // If axis 3 is the first one missing, axes 3 and 4 are both taken out of the plot, even when
    // the file has the variable of axis 4.
    for (int i = firstMissing; i < 5; ++i) {
      CAxis& axis = setup.m_Axis[i];
      axis.m_IncludeAxis = 0;
      axis.m_Derived = 0;
      axis.m_DupCnt = 0;
    }
  }
  return 1;
}

void CChartixFilePropPage::OpenPlotWindow() {
  if (m_pChartix->m_pPlotView != nullptr) {
    // The tool windows it had open come back with the new window.
    m_pChartix->m_pPlotView->CloseToolWindows();
    m_pChartix->m_pPlotView->DestroyPlotWindow();
  }
  m_pChartix->m_bAutoOutput = m_bAutoStart || m_bAutoStartMode;
  auto* view = new CPlotView(m_pChartix);
  const RECT& r = m_pChartix->m_PlotRect;
  if (!view->CreateEx(0, nullptr, "Chartix View", WS_OVERLAPPEDWINDOW, r.left, r.top, r.right - r.left,
                      r.bottom - r.top, nullptr, nullptr)) {
    delete view;
    // DispChartixDlg returns 0 for a run whose plot window could not be created.
    m_pChartix->m_bOutputFailed = 1;
    return;
  }
  // The plot window carries the module window's icon.
  if (HICON icon = tw::mfc::FindIconResource(m_pChartix->IconResource())) {
    view->SetIcon(icon, TRUE);
    view->SetIcon(icon, FALSE);
  }
  if (m_pChartix->m_bAutoOutput || m_pChartix->m_bFromBatch) {
    // An unattended run writes its plots now, while this page's diagnostics
    // log and, with nobody at the screen, its echo on standard error still
    // take the reason of a plot that cannot be written. The window destroys
    // itself after its output.
    view->SendMessage(WM_PLOT_AUTO_OUTPUT);
    // SendMessage returns only when the output is done and the window may be gone, so `view` must
    // not be used from here on.
    return;
  }
  view->ShowWindow(SW_SHOW);
  view->ShowPlot(0);
}

LRESULT CChartixFilePropPage::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  using Base = CFilePropPageOf<CChartixPsu>;
  // Chartix's own message numbers are translated here to the framework's before the base sees
  // them; PageMessage makes the opposite translation, so a new pair needs an entry in both.
  switch (message) {
    // Chartix's thread asks its own questions and reports its own errors.
    case WM_STEPDECK_CANNOT_FINISH:
    case WM_STEPDECK_QUESTION: return CDynPropertyPage::WindowProc(message, wParam, lParam);
    case WM_STEPDECK_THREAD_ENDED: {
      // Read before the base handles the message, and used again after it to decide whether the
      // focus goes to the plot.
      const bool opened = m_bRunning && m_bCompleted;
      if (opened) OpenPlotWindow();
      const LRESULT result = Base::WindowProc(message, wParam, lParam);
      // A run started from another page goes back to it with the plot in front.
      if (opened && m_nActivePage != 0) PostMessage(WM_CHARTIX_FOCUS_PLOT);
      return result;
    }
    case WM_CHARTIX_FOCUS_PLOT:
      if (m_pChartix->m_pPlotView != nullptr && m_pChartix->m_pPlotView->m_hWnd != nullptr)
        m_pChartix->m_pPlotView->SetFocus();
      return 0;
    case WM_START_STOP_PROCESSING:
      if (!m_bRunning && !m_pModule->IsProcessing()) {
        // Started from this page: its entries count as it is left, and a refused one stops the start
        // (a window that nobody answers closes rather than wait).
        if ((Sheet() == nullptr || Sheet()->GetActiveIndex() == 0) && !OnKillActive()) {
          CloseIfNobodyAnswers();
          return 0;
        }
        // A sheet that asks which files to skip has someone at it: it stays open after the run.
        if (m_pPsu->m_LastProcessed > 0 && !m_bFromBatch) m_bAutoStartMode = 0;
      }
      return Base::WindowProc(WM_STEPDECK_START_STOP, wParam, lParam);
    case WM_STEPDECK_RUN_BEGINS:
    case WM_STEPDECK_RUN_STOPPED:
      SendDlgItemMessage(IDC_PROGRESS, PBM_SETPOS, 0, 0);
      return Base::WindowProc(message, wParam, lParam);
    case WM_STEPDECK_RUN_COMPLETE:
      if (!m_bAutoStartMode) SendDlgItemMessage(IDC_PROGRESS, PBM_SETPOS, 0, 0);
      return Base::WindowProc(message, wParam, lParam);
    case WM_DEFAULT_DATA_SETUP: OnDefaultDataSetup(); return 0;
    case WM_DEFAULT_FILE_SETUP: return Base::WindowProc(WM_STEPDECK_DEFAULT_FILE_SETUP, wParam, lParam);
    case WM_OPEN_RECENT_SETUP: return Base::WindowProc(WM_STEPDECK_OPEN_RECENT, wParam, lParam);
    case WM_CHARTIX_RANGE_CHANGED: RefreshAxisPages(static_cast<int>(wParam)); return 0;
    default: return Base::WindowProc(message, wParam, lParam);
  }
}

BOOL CChartixFilePropPage::OnInitDialog() {
  auto fill = [this](UINT id, const TWUtility::SComboItem* items, int count) {
    TWUtility::FillCombo(GetDlgItem(static_cast<int>(id)), items, count);
  };
  // The lists are filled before the base's OnInitDialog because a selection made on an empty list
  // would have no effect.
  fill(IDC_OUTPUT_TYPE, kOutputTypes, 4);
  fill(IDC_ORIENTATION, kOrientations, 3);
  fill(IDC_UNITS, kUnits, 3);
  if (CWnd* label = GetDlgItem(IDC_UNITS_LABEL)) {
    // The label's place is measured in client coordinates before ShowOutputOptions moves or widens
    // it; the later moves all start from this rectangle.
    label->GetWindowRect(&m_UnitsLabelRect);
    ScreenToClient(&m_UnitsLabelRect);
  }
  if (CStepdeckPropSheet* sheet = Sheet()) sheet->m_nHelpTopic = kHelpContext;
  // The calculation library's messages belong to this window.
  AssignMsgWnd(m_hWnd);
  const BOOL result = CFilePropPageOf<CChartixPsu>::OnInitDialog();
  // The input checks of the base chose the axes' variables from the first file.
  RebuildAxisPages(Setup().IsTSPlot(), Setup().IsSingleX());
  return result;
}

// Brings the other pages into line after the setup changed as a whole. The set of pages is rebuilt
// first, because RefreshAllAxisPages goes by m_nAxisPages.
void CChartixFilePropPage::UpdateDataPage() {
  if (m_pPlotPage != nullptr && m_pPlotPage->IsOpened()) m_pPlotPage->FillControls();
  // A setup opened, restored or reset may hold another plot type: the sheet
  // shows the axis pages of the type the setup now holds.
  RebuildAxisPages(Setup().IsTSPlot(), Setup().IsSingleX());
  RefreshAllAxisPages();
}

CAxisPropPage* CChartixFilePropPage::AxisPage(int axis) const {
  return axis >= 0 && axis < 5 ? m_AxisPages[static_cast<std::size_t>(axis)] : nullptr;
}

CAxisPropPage* CChartixFilePropPage::ShownAxisPage(int axis) const {
  // A page taken out of the sheet and added again has no controls until it is shown again.
  CAxisPropPage* page = axis < m_nAxisPages ? AxisPage(axis) : nullptr;
  return page != nullptr && page->IsOpened() && ::IsWindow(page->m_hWnd) ? page : nullptr;
}

void CChartixFilePropPage::RefreshAllAxisPages() {
  for (int a = 0; a < m_nAxisPages; ++a)
    if (CAxisPropPage* page = ShownAxisPage(a)) page->LoadControls();
}

// Shows two axis pages for a TS plot and five otherwise, and renames their tabs. It may be called
// repeatedly: pages are removed only while axes 2 to 4 are in the sheet and added only when they
// are not.
void CChartixFilePropPage::RebuildAxisPages(bool ts, bool singleX) {
  CStepdeckPropSheet* sheet = Sheet();
  // DispChartixDlg fills the pages in order, so a page for axis 4 means that all five exist.
  if (sheet == nullptr || AxisPage(4) == nullptr) return;
  auto name = [&](int a, const std::string& text) {
    CAxisPropPage* page = AxisPage(a);
    // The title must outlive this call, so pszTitle points into the page's own caption and not at
    // `text`. The flag and title serve a tab made later, SetItem a tab that is already there.
    page->m_strCaption = text.c_str();
    page->m_psp.dwFlags |= PSP_USETITLE;
    page->m_psp.pszTitle = static_cast<const char*>(page->m_strCaption);
    const int at = sheet->GetPageIndex(page);
    if (at < 0) return;
    if (CTabCtrl* tabs = sheet->GetTabControl(); tabs != nullptr && tabs->m_hWnd != nullptr) {
      TCITEM item{TCIF_TEXT, 0, 0, const_cast<LPSTR>(text.c_str()), 0, -1, 0};
      tabs->SetItem(at, &item);
    }
  };
  if (ts) {
    // File, data and five axis pages make 7, or 8 with the header page; once axes 2 to 4 are gone
    // at most 5 are left, so a second call removes nothing.
    if (sheet->GetPageCount() >= 7) {
      for (int a = 4; a >= 2; --a) sheet->RemovePage(AxisPage(a));
    }
    m_nAxisPages = 2;
    name(0, "Temperature");
    name(1, "Salinity");
    return;
  }
  if (sheet->GetPageIndex(AxisPage(2)) < 0) {
    // AddPage appends at the end, so the header page is taken out first and added again after the
    // axis pages to stay last.
    CPropertyPage* head = m_pHeadPage != nullptr && sheet->GetPageIndex(m_pHeadPage) >= 0 ? m_pHeadPage : nullptr;
    if (head != nullptr) sheet->RemovePage(head);
    for (int a = 2; a <= 4; ++a) sheet->AddPage(AxisPage(a));
    if (head != nullptr) sheet->AddPage(head);
  }
  m_nAxisPages = 5;
  name(0, singleX ? "X Axis" : "Y Axis");
  // With a single X axis these pages become Y Axis 1 to Y Axis 4; otherwise they are X Axis 1 to X
  // Axis 4, beside the one Y axis of page 0.
  for (int a = 1; a <= 4; ++a) name(a, tw::os::CrtFormat("%c Axis %d", singleX ? 'Y' : 'X', a));
}

// Lays the page out group by group. Controls are placed relative to ones already placed, so the
// order of the calls matters: a neighbour has to exist before PosRight or PosBelow names it, and a
// frame comes after the controls it encloses.
void CChartixFilePropPage::BuildTemplate(CBuildDlg& b) {
  constexpr DWORD kLabel = WS_VISIBLE | SS_LEFT;
  constexpr DWORD kEdit = WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
  constexpr DWORD kButton = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
  constexpr DWORD kList = WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST;
  constexpr int kWide = 276;
  constexpr int kPath = 232;
  b.SetDlg(WS_CHILD | WS_CAPTION | DS_MODALFRAME, "File Setup");
  b.SetMargins(8, 6);
  auto label = [&](UINT id, const char* text, int extra = 4) {
    b.SetControl(id, WC_STATIC, kLabel, text, b.FindExtent(text) + extra, 8);
  };
  auto button = [&](UINT id, const char* text) {
    b.SetControl(id, WC_BUTTON, kButton, text, std::max(44, b.FindExtent(text) + 10), 14);
  };
  auto right = [&](UINT id, UINT of, int gap = 4) { b.PosRight(id, of, gap, CBuildDlg::kAlignMiddle); };
  UINT lastBox = 0;
  // The first control of a group, below the last frame.
  auto first = [&](UINT id) {
    if (lastBox == 0) {
      b.SetY(14, id);
    } else {
      b.PosBelow(id, lastBox, 12, CBuildDlg::kAlignLeft);
    }
    b.SetX(16, id);
  };
  auto frame = [&](UINT box, UINT from, UINT to) {
    b.SetControl(box, WC_BUTTON, WS_VISIBLE | BS_GROUPBOX, "", 0, 0);
    b.DrawBox(box, from, to, 8, 6, 6);
    // The next call of first() goes below this box, so the frames must be made from top to bottom.
    lastBox = box;
  };

  // A group that opens with a labelled path.
  auto pathGroup = [&](UINT labelId, const char* text, UINT edit, int width) {
    label(labelId, text);
    first(labelId);
    b.SetControl(edit, WC_EDIT, kEdit, "", width, 12);
    b.PosBelow(edit, labelId, 2);
  };

  pathGroup(IDC_SETUP_LABEL, "Program setup file", IDC_SETUP_PATH, kWide);
  button(IDC_OPEN, "Open...");
  b.PosBelow(IDC_OPEN, IDC_SETUP_PATH, 4);
  button(IDC_SAVE, "Save");
  right(IDC_SAVE, IDC_OPEN);
  button(IDC_SAVE_AS, "Save As...");
  right(IDC_SAVE_AS, IDC_SAVE);
  button(IDC_RESTORE, "Restore");
  right(IDC_RESTORE, IDC_SAVE_AS);
  frame(IDC_SETUP_GROUP, IDC_SETUP_LABEL, IDC_RESTORE);

  pathGroup(IDC_INPUT_DIR_LABEL, "Input directory", IDC_INPUT_DIR, kPath);
  b.SetControl(IDC_INPUT_COUNT, WC_STATIC, kLabel, "Input files, 0 selected", kPath, 8);
  b.PosBelow(IDC_INPUT_COUNT, IDC_INPUT_DIR, 4);
  b.SetComboBox(IDC_INPUT_LIST, kList, kPath, 80);
  b.PosBelow(IDC_INPUT_LIST, IDC_INPUT_COUNT, 2);
  button(IDC_INPUT_SELECT, "Select...");
  right(IDC_INPUT_SELECT, IDC_INPUT_LIST);
  frame(IDC_INPUT_GROUP, IDC_INPUT_DIR_LABEL, IDC_INPUT_SELECT);

  // Two rows: the output type with the printer's settings, then the size.
  label(IDC_OUTPUT_TO_LABEL, "Output to");
  first(IDC_OUTPUT_TO_LABEL);
  b.SetComboBox(IDC_OUTPUT_TYPE, kList, 52, 60);
  right(IDC_OUTPUT_TYPE, IDC_OUTPUT_TO_LABEL);
  label(IDC_ORIENTATION_LABEL, "Orientation");
  right(IDC_ORIENTATION_LABEL, IDC_OUTPUT_TYPE, 8);
  b.SetComboBox(IDC_ORIENTATION, kList, b.FindExtent("Driver Default") + 18, 50);
  right(IDC_ORIENTATION, IDC_ORIENTATION_LABEL);
  const char* fullPage = "Print full page";
  b.SetControl(IDC_FULL_PAGE, WC_BUTTON, WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, fullPage,
               b.FindExtent(fullPage) + 14, 10);
  right(IDC_FULL_PAGE, IDC_ORIENTATION, 8);
  // The units label also reads "Units are in pixels", over the hidden list, at 2.5 times its width.
  const int unitsWidth = std::max(b.FindExtent("Units") + 4, b.FindExtent("Units are in pixels") * 2 / 5 + 2);
  // The 2/5 in the width undoes the widening in ShowOutputOptions: for a text extent of 70 it
  // gives 70 * 2 / 5 + 2 = 30, and 30 * 5 / 2 = 75 covers the longer text again.
  b.SetControl(IDC_UNITS_LABEL, WC_STATIC, kLabel, "Units", unitsWidth, 8);
  b.PosBelow(IDC_UNITS_LABEL, IDC_OUTPUT_TO_LABEL, 10);
  b.SetComboBox(IDC_UNITS, kList, b.FindExtent("Millimeters") + 18, 50);
  right(IDC_UNITS, IDC_UNITS_LABEL);
  label(IDC_WIDTH_LABEL, "Width");
  right(IDC_WIDTH_LABEL, IDC_UNITS, 8);
  b.SetControl(IDC_WIDTH, WC_EDIT, kEdit, "", 36, 12);
  right(IDC_WIDTH, IDC_WIDTH_LABEL);
  label(IDC_HEIGHT_LABEL, "Height");
  right(IDC_HEIGHT_LABEL, IDC_WIDTH, 8);
  b.SetControl(IDC_HEIGHT, WC_EDIT, kEdit, "", 36, 12);
  right(IDC_HEIGHT, IDC_HEIGHT_LABEL);
  frame(IDC_OPTIONS_GROUP, IDC_OUTPUT_TO_LABEL, IDC_HEIGHT);

  pathGroup(IDC_OUTPUT_DIR_LABEL, "Output directory", IDC_OUTPUT_DIR, kPath);
  button(IDC_OUTPUT_SELECT, "Select...");
  right(IDC_OUTPUT_SELECT, IDC_OUTPUT_DIR);
  const int names = b.FindMaxExtent({"Name append", "Output file"}) + 4;
  b.SetControl(IDC_NAME_APPEND_LABEL, WC_STATIC, kLabel, "Name append", names, 8);
  b.PosBelow(IDC_NAME_APPEND_LABEL, IDC_OUTPUT_DIR, 8);
  b.SetControl(IDC_NAME_APPEND, WC_EDIT, kEdit, "", 80, 12);
  right(IDC_NAME_APPEND, IDC_NAME_APPEND_LABEL);
  b.SetControl(IDC_OUTPUT_FILE_LABEL, WC_STATIC, kLabel, "Output file", names, 8);
  b.PosBelow(IDC_OUTPUT_FILE_LABEL, IDC_NAME_APPEND_LABEL, 10);
  b.SetControl(IDC_OUTPUT_FILE, WC_EDIT, kEdit, "", kPath - names - 4, 12);
  right(IDC_OUTPUT_FILE, IDC_OUTPUT_FILE_LABEL);
  frame(IDC_FILES_GROUP, IDC_OUTPUT_DIR_LABEL, IDC_OUTPUT_FILE);

  b.SetControl(IDC_STATUS, WC_STATIC, kLabel, "Not processing", kWide, 8);
  first(IDC_STATUS);
  b.SetControl(IDC_PROGRESS, PROGRESS_CLASS, WS_VISIBLE | WS_BORDER, "", kWide, 10);
  b.PosBelow(IDC_PROGRESS, IDC_STATUS, 2);
  b.SetControl(IDC_PERCENT, WC_STATIC, kLabel, "", 24, 8);
  right(IDC_PERCENT, IDC_PROGRESS);
  frame(IDC_STATUS_GROUP, IDC_STATUS, IDC_PERCENT);

  // The frames as one column, as wide as the widest.
  const UINT boxes[] = {IDC_SETUP_GROUP, IDC_INPUT_GROUP, IDC_OPTIONS_GROUP, IDC_FILES_GROUP, IDC_STATUS_GROUP};
  int widest = 0;
  for (UINT box : boxes) widest = std::max(widest, b.GetWidth(box));
  for (UINT box : boxes) b.SetSize(box, widest, b.GetHeight(box));
}

namespace {

CBuildDlg& OwnTemplate() {
  // Built at the first call and kept for the life of the program, so pages made without a template
  // of their own share this one.
  static CBuildDlg builder = [] {
    CBuildDlg b(1024, 512);
    CChartixFilePropPage::BuildTemplate(b);
    return b;
  }();
  return builder;
}

}  // namespace

CChartixFilePropPage::CChartixFilePropPage(CChartix* module, CBuildDlg& pageTemplate)
    : CFilePropPageOf<CChartixPsu>(module, pageTemplate.GetTemplate(), ChartixControls()), m_pChartix(module) {
  m_Settings.m_pStartLogFormat = "%s is starting up version %s.";
}

CChartixFilePropPage::CChartixFilePropPage(CChartix* module) : CChartixFilePropPage(module, OwnTemplate()) {}

CChartixPropSheet* CChartixFilePropPage::ChartixSheet() const { return dynamic_cast<CChartixPropSheet*>(Sheet()); }

UINT CChartixFilePropPage::PageMessage(UINT frameworkMessage) const {
  switch (frameworkMessage) {
    case WM_STEPDECK_START_STOP: return WM_START_STOP_PROCESSING;
    case WM_STEPDECK_DEFAULT_DATA_SETUP: return WM_DEFAULT_DATA_SETUP;
    case WM_STEPDECK_DEFAULT_FILE_SETUP: return WM_DEFAULT_FILE_SETUP;
    case WM_STEPDECK_OPEN_RECENT: return WM_OPEN_RECENT_SETUP;
    default: return frameworkMessage;
  }
}

// The pointer is borrowed from the current set and null for an index outside it; after the next
// LoadInputFiles it may dangle, so it should not be stored.
CCnvFileManager* CChartixFilePropPage::GetFileReader(int i) const {
  const CnvReaders& readers = m_pChartix->GetFileReaders();
  if (!readers || i < 0 || i >= static_cast<int>(readers->size())) return nullptr;
  return (*readers)[static_cast<std::size_t>(i)].get();
}

namespace {

// The smallest (or, with `larger`, the largest) of `value` over the loaded readers, in list order.
template <class Value>
double Extreme(const CnvReaders& readers, bool larger, Value value) {
  double result = 0.0;
  // This flag makes the first reader's value count whatever it is: for maxima -3 and -1 the result
  // is -1, where a start from 0 would have given 0. Without readers the result is 0.
  bool first = true;
  if (!readers) return result;
  for (const auto& reader : *readers) {
    const double v = value(*reader);
    if (first || (larger ? v > result : v < result)) result = v;
    first = false;
  }
  return result;
}

}  // namespace

int CChartixFilePropPage::GetMaxScanCount() const {
  return static_cast<int>(Extreme(m_pChartix->GetFileReaders(), true,
                                  [](const CCnvFileManager& r) { return static_cast<double>(r.GetScansRead()); }));
}

double CChartixFilePropPage::GetLowestMinimum(int column) const {
  return Extreme(m_pChartix->GetFileReaders(), false,
                 [column](const CCnvFileManager& r) { return r.GetMinimum(column); });
}

double CChartixFilePropPage::GetHighestMaximum(int column) const {
  return Extreme(m_pChartix->GetFileReaders(), true,
                 [column](const CCnvFileManager& r) { return r.GetMaximum(column); });
}

double CChartixFilePropPage::GetLowestSpanMinimum(int column) const {
  return Extreme(m_pChartix->GetFileReaders(), false,
                 [column](const CCnvFileManager& r) { return r.GetSpanMinimum(column); });
}

double CChartixFilePropPage::GetHighestSpanMaximum(int column) const {
  return Extreme(m_pChartix->GetFileReaders(), true,
                 [column](const CCnvFileManager& r) { return r.GetSpanMaximum(column); });
}

// Matches pages to the column through m_nAxisColumn and does not stop at the first match, so two
// axes with the same variable are both updated.
void CChartixFilePropPage::RefreshAxisPages(int column) {
  for (int a = 0; a < m_nAxisPages; ++a) {
    CAxisPropPage* page = ShownAxisPage(a);
    if (page != nullptr && m_pChartix->m_nAxisColumn[static_cast<std::size_t>(a)] == column) page->ShowVariableRange();
  }
}

std::string CChartixFilePropPage::OutputExtension() const {
  switch (Setup().m_OutputType.GetValue()) {
    case kOutputMetafile: return "wmf";
    case kOutputJpeg: return "jpg";
    case kOutputBitmap: return "dib";
    default: return "";
  }
}

void CChartixFilePropPage::WriteControls() {
  const CChartixPsu& s = Setup();
  auto select = [this](UINT id, int value) {
    if (auto* list = static_cast<CComboBox*>(GetDlgItem(static_cast<int>(id)))) list->SetCurSel(value);
  };
  select(IDC_OUTPUT_TYPE, s.m_OutputType.GetValue());
  select(IDC_ORIENTATION, s.m_PrintSetup.m_Orientation.GetValue());
  CheckDlgButton(IDC_FULL_PAGE, s.m_PrintSetup.m_PrintFullPage ? BST_CHECKED : BST_UNCHECKED);
  // A stored output file is kept: the proposal is only for a new choice.
  ShowOutputOptions();
  CFilePropPageOf<CChartixPsu>::WriteControls();
}

// Shows the size that belongs to the current output type: real numbers with a unit for the printer
// and the metafile, whole pixels for JPEG and bitmap. It reads the setup and not the controls, so
// a change has to be stored there before the call.
void CChartixFilePropPage::ShowOutputOptions() {
  const CChartixPsu& s = Setup();
  const int type = s.m_OutputType.GetValue();
  const bool printer = type == kOutputPrinter;
  for (UINT id : {IDC_ORIENTATION, IDC_FULL_PAGE})
    if (CWnd* w = GetDlgItem(static_cast<int>(id))) w->EnableWindow(printer ? TRUE : FALSE);
  CWnd* label = GetDlgItem(IDC_UNITS_LABEL);
  CWnd* units = GetDlgItem(IDC_UNITS);
  CWnd* width = GetDlgItem(IDC_WIDTH);
  CWnd* height = GetDlgItem(IDC_HEIGHT);
  if (type == kOutputPrinter || type == kOutputMetafile) {
    if (label != nullptr) {
      label->MoveWindow(&m_UnitsLabelRect);
      label->SetWindowText("Units");
    }
    const int unitsValue =
        printer ? s.m_PrintSetup.m_OutputUnits.GetValue() : s.m_MetafileSetup.m_OutputUnits.GetValue();
    if (units != nullptr) {
      units->ShowWindow(SW_SHOW);
      static_cast<CComboBox*>(units)->SetCurSel(unitsValue);
    }
    TWUtility::DoubleToEdit(printer ? s.m_PrintSetup.m_OutputWidth : s.m_MetafileSetup.m_OutputWidth, width, "%g");
    TWUtility::DoubleToEdit(printer ? s.m_PrintSetup.m_OutputHeight : s.m_MetafileSetup.m_OutputHeight, height, "%g");
  } else {
    if (units != nullptr) units->ShowWindow(SW_HIDE);
    if (label != nullptr) {
      CRect wide = m_UnitsLabelRect;
      // A label 40 wide becomes 40 * 5 / 2 = 100, enough for the longer text, and reaches over the
      // place of the hidden units list.
      wide.right = wide.left + m_UnitsLabelRect.Width() * 5 / 2;
      label->MoveWindow(&wide);
      label->SetWindowText("Units are in pixels");
    }
    const CFileOptions& pixels = type == kOutputJpeg ? s.m_JpegSetup : s.m_BitmapSetup;
    TWUtility::IntToEdit(pixels.m_OutputWidth, width);
    TWUtility::IntToEdit(pixels.m_OutputHeight, height);
  }
  EnableSizeControls();
}

// The full page flag counts for the printer only: with it set, a switch from printer to metafile
// enables the size controls again.
void CChartixFilePropPage::EnableSizeControls() {
  const CChartixPsu& s = Setup();
  // A printer that prints the whole page takes no size.
  const BOOL sized = s.m_OutputType.GetValue() != kOutputPrinter || !s.m_PrintSetup.m_PrintFullPage ? TRUE : FALSE;
  for (UINT id : {IDC_UNITS_LABEL, IDC_UNITS, IDC_WIDTH_LABEL, IDC_WIDTH, IDC_HEIGHT_LABEL, IDC_HEIGHT})
    if (CWnd* w = GetDlgItem(static_cast<int>(id))) w->EnableWindow(sized);
}

void CChartixFilePropPage::OnOutputType() {
  const auto* list = static_cast<const CComboBox*>(GetDlgItem(IDC_OUTPUT_TYPE));
  const int type = list != nullptr ? list->GetCurSel() : -1;
  if (type < 0) return;
  // The type goes into the setup first because ShowOutputOptions reads it from there.
  Setup().m_OutputType.SetValue(type);
  ShowOutputOptions();
  ProposeOutputFile();
  UpdateOutputFileRow();
}

void CChartixFilePropPage::OnUnits() {
  // Takes the sizes in the edits under the old unit first; the setup still holds that unit, and
  // ConvertOutputUnits then converts the stored values.
  if (!OnKillActive()) {
    // The sizes are not taken, so the units stay as they were; the refused text stays to be corrected.
    const CChartixPsu& s = Setup();
    const CRange<int>& units =
        s.m_OutputType.GetValue() == kOutputPrinter ? s.m_PrintSetup.m_OutputUnits : s.m_MetafileSetup.m_OutputUnits;
    static_cast<CComboBox*>(GetDlgItem(IDC_UNITS))->SetCurSel(units.GetValue());
    return;
  }
  ConvertOutputUnits();
}

void CChartixFilePropPage::ConvertOutputUnits() {
  CChartixPsu& s = Setup();
  const int type = s.m_OutputType.GetValue();
  if (type != kOutputPrinter && type != kOutputMetafile) return;
  const auto* list = static_cast<const CComboBox*>(GetDlgItem(IDC_UNITS));
  const int to = list != nullptr ? list->GetCurSel() : -1;
  if (to < 0) return;
  CRange<int>& units = type == kOutputPrinter ? s.m_PrintSetup.m_OutputUnits : s.m_MetafileSetup.m_OutputUnits;
  // The old unit has to be read before SetValue replaces it. A change from Millimeters to Inches
  // gives from = 0 and to = 1.
  const int from = units.GetValue();
  units.SetValue(to);
  auto convert = [&](double& value) { value = ConvertUnits(from, to, value); };
  if (type == kOutputPrinter) {
    convert(s.m_PrintSetup.m_OutputWidth);
    convert(s.m_PrintSetup.m_OutputHeight);
    // The plot window's print size is held in the same units.
    convert(s.m_PrintOptionsView.m_OutputWidth);
    convert(s.m_PrintOptionsView.m_OutputHeight);
  } else {
    convert(s.m_MetafileSetup.m_OutputWidth);
    convert(s.m_MetafileSetup.m_OutputHeight);
    // Both views keep metafile sizes of their own in this unit, so they are converted together
    // with the setup's; a size left out would be a number in the old unit.
    for (COutputOptionsView* view : {&s.m_FileOptionsView, &s.m_ClipOptionsView}) {
      convert(view->m_MetafileView.m_OutputWidth);
      convert(view->m_MetafileView.m_OutputHeight);
    }
  }
  ShowOutputOptions();
}

// Moves the sizes from the edits into the setup, and serves as the check before a save, a unit
// change and a start. A refusal comes either as false from the Take function or as a
// CUserException; both clear m_bControlsValid and keep the page active.
BOOL CChartixFilePropPage::OnKillActive() {
  CChartixPsu& s = Setup();
  const int type = s.m_OutputType.GetValue();
  CWnd* width = GetDlgItem(IDC_WIDTH);
  CWnd* height = GetDlgItem(IDC_HEIGHT);
  try {
    bool taken = false;
    if (type == kOutputPrinter || type == kOutputMetafile) {
      CPrintOptions& print = s.m_PrintSetup;
      CMetafileOptions& metafile = s.m_MetafileSetup;
      taken = type == kOutputPrinter ? TakeRealSize(width, height, print.m_OutputWidth, print.m_OutputHeight)
                                     : TakeRealSize(width, height, metafile.m_OutputWidth, metafile.m_OutputHeight);
    } else {
      CFileOptions& pixels = type == kOutputJpeg ? s.m_JpegSetup : s.m_BitmapSetup;
      taken = TakePixelSize(width, height, pixels.m_OutputWidth, pixels.m_OutputHeight);
    }
    if (!taken) {
      m_bControlsValid = 0;
      return FALSE;
    }
  } catch (CUserException* e) {
    // The reader told the user; the page stays until the entry is corrected.
    e->Delete();
    m_bControlsValid = 0;
    return FALSE;
  }
  m_bControlsValid = 1;
  return CFilePropPageOf<CChartixPsu>::OnKillActive();
}

BOOL CChartixFilePropPage::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  const UINT code = HIWORD(wParam);
  CChartixPsu& s = Setup();
  if (code == CBN_SELCHANGE && id == IDC_OUTPUT_TYPE) {
    OnOutputType();
    return TRUE;
  }
  if (code == CBN_SELCHANGE && id == IDC_UNITS) {
    OnUnits();
    return TRUE;
  }
  if (code == CBN_SELCHANGE && id == IDC_ORIENTATION) {
    const int orientation = static_cast<const CComboBox*>(GetDlgItem(IDC_ORIENTATION))->GetCurSel();
    if (orientation >= 0) s.m_PrintSetup.m_Orientation.SetValue(orientation);
    return TRUE;
  }
  // A save keeps what the page shows: the sizes are taken first, and a refused one stops it.
  if (code == BN_CLICKED && (id == IDC_SAVE || id == IDC_SAVE_AS) && !OnKillActive()) return TRUE;
  if (code == BN_CLICKED && id == IDC_FULL_PAGE) {
    s.m_PrintSetup.m_PrintFullPage = IsDlgButtonChecked(IDC_FULL_PAGE) == BST_CHECKED ? 1 : 0;
    EnableSizeControls();
    return TRUE;
  }
  return CFilePropPageOf<CChartixPsu>::OnCommand(wParam, lParam);
}

void CChartixFilePropPage::OnDefaultDataSetup() {
  // The calculation library's shared data are the suite's, not the plot's: they stay.
  Setup().SetDefaultData();
  // The axes of the reset setup are matched to the first input file before the pages show them.
  SelectPlotVariables(Setup().GetInputFilePath(0));
  UpdateDataPage();
}

namespace {

// The window places Chartix keeps in the ini file, each with its key.
template <class Visit>
void VisitWindowPlaces(CChartix& module, Visit visit) {
  // Reading and writing both go through this list, so a key cannot be spelled differently in the
  // two. Visitors take the value as auto because the rectangle holds LONGs and the positions are
  // ints.
  visit("left", module.m_PlotRect.left);
  visit("top", module.m_PlotRect.top);
  visit("right", module.m_PlotRect.right);
  visit("bottom", module.m_PlotRect.bottom);
  visit("legend X", module.m_nLegendX);
  visit("legend Y", module.m_nLegendY);
  visit("cursor position X", module.m_nCursorX);
  visit("cursor position Y", module.m_nCursorY);
}

}  // namespace

int CChartixFilePropPage::ReadIniSettings(bool readPath) {
  const int result = CFilePropPageOf<CChartixPsu>::ReadIniSettings(readPath);
  const char* section = m_pModule->DisplayName();
  const char* file = m_Settings.m_strIniPath.c_str();
  char sort[16] = {};
  // A missing entry counts as yes; of the stored texts only exactly yes turns sorting on.
  GetPrivateProfileString(section, "sort input files", "yes", sort, sizeof sort, file);
  if (CChartixPropSheet* sheet = ChartixSheet()) sheet->m_bSortInputFiles = std::string(sort) == "yes" ? 1 : 0;
  // The present value is the default for a missing key, so without ini entries the plot window
  // keeps the half-screen rectangle from CChartix's constructor.
  VisitWindowPlaces(*m_pChartix, [&](const char* key, auto& value) {
    // A negative position comes back through the unsigned result.
    const int stored = static_cast<int>(GetPrivateProfileInt(section, key, static_cast<int>(value), file));
    value = static_cast<std::remove_reference_t<decltype(value)>>(stored);
  });
  return result;
}

void CChartixFilePropPage::WriteIniSettings() {
  CFilePropPageOf<CChartixPsu>::WriteIniSettings();
  const char* section = m_pModule->DisplayName();
  const char* file = m_Settings.m_strIniPath.c_str();
  if (CChartixPropSheet* sheet = ChartixSheet())
    WritePrivateProfileString(section, "sort input files", sheet->m_bSortInputFiles ? "yes" : "no", file);
  // Written as signed decimals, so a place left of the main screen is stored as, say, -8, and
  // ReadIniSettings gets it back through its cast to int.
  VisitWindowPlaces(*m_pChartix, [&](const char* key, const auto& value) {
    WritePrivateProfileString(section, key, tw::os::CrtFormat("%d", static_cast<int>(value)).c_str(), file);
  });
}

bool CChartixFilePropPage::ChooseInputFiles(const std::string& folder, std::string& directory,
                                            std::vector<std::string>& names) {
  constexpr int kNamesBuffer = 32768;
  // The dialog structure below points straight into this buffer and into `folder`; both have to
  // live until DoModal returns.
  std::vector<char> buffer(kNamesBuffer, '\0');
  CSelOrderFileDlg dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST | OFN_ALLOWMULTISELECT,
                          "Converted Input Files (*.cnv)|*.cnv||", this);
  dialog.SetBufferSize(kNamesBuffer);
  dialog.m_ofn.lpstrTitle = "Select One or More Input Files";
  dialog.m_ofn.lpstrFile = buffer.data();
  dialog.m_ofn.nMaxFile = static_cast<DWORD>(buffer.size());
  dialog.m_ofn.lpstrInitialDir = folder.c_str();
  // The hook takes the selection at OK and ends the dialog as cancelled.
  const INT_PTR result = dialog.DoModal();
  // The result code does not tell whether files were chosen: a good choice ends with IDCANCEL like
  // a real cancel, and IsCompleted tells the two apart.
  if (result == IDOK) {
    TWUtility::CDiagnostics::Log("The input file dialog ended with OK: its hook did not take the selection.",
                                 TWUtility::CDiagnostics::LOG_WARNINGS);
    dialog.CollectSelection();
  } else if (result != IDCANCEL) {
    TWUtility::CDiagnostics::Log(tw::os::CrtFormat("The input file dialog ended unexpectedly (%d).",
                                                   static_cast<int>(result)).c_str(),
                                 TWUtility::CDiagnostics::LOG_ERRORS);
  }
  if (!dialog.IsCompleted()) return false;
  directory = dialog.GetFolder().str();
  const auto* sheet = dynamic_cast<const CChartixPropSheet*>(Sheet());
  const bool sorted = sheet != nullptr && sheet->m_bSortInputFiles;
  // Sorting needs `names` to come in empty or already in order: inserting b into a, c gives a, b,
  // c. The comparison is by character code, so capital letters come before small ones.
  for (int i = 0; i < dialog.GetCount(); ++i) {
    const std::string name = dialog.GetName(i).str();
    // Sorted: each name before the first that is greater.
    names.insert(sorted ? std::upper_bound(names.begin(), names.end(), name) : names.end(), name);
  }
  return true;
}

// Builds the sheet and its pages, runs it until it is closed, and returns 1 only if a run
// completed and no plot output failed.
int DispChartixDlg(CChartix& module, int autoStart, int minimized, int fromBatch) {
  CChartixPropSheet sheet(module.DisplayName(), &module);
  // Each template is declared before its page and so is destroyed after it.
  CBuildDlg fileTemplate(1024, 512);
  CChartixFilePropPage::BuildTemplate(fileTemplate);
  CChartixFilePropPage filePage(&module, fileTemplate);
  filePage.SetRunFlags(minimized, fromBatch, autoStart);
  CBuildDlg plotTemplate;
  CDataPropPage::BuildTemplate(plotTemplate);
  CDataPropPage plotPage(plotTemplate, &module, &filePage);
  filePage.m_pPlotPage = &plotPage;
  std::array<CBuildDlg, 5> axisTemplates;
  std::vector<std::unique_ptr<CAxisPropPage>> axisPages;
  for (int a = 0; a < 5; ++a) {
    CAxisPropPage::BuildTemplate(axisTemplates[static_cast<std::size_t>(a)], a);
    axisPages.push_back(std::make_unique<CAxisPropPage>(axisTemplates[static_cast<std::size_t>(a)], a, &module, &filePage));
    // The file page borrows these pointers; axisPages owns the pages until this function ends.
    filePage.m_AxisPages[static_cast<std::size_t>(a)] = axisPages.back().get();
  }
  CHeadPropPage headPage(&module.Setup(), filePage.GetTemplate());
  filePage.m_pHeadPage = &headPage;
  // The order here is the order of the tabs. The file page has to be index 0, because WindowProc
  // takes active index 0 for a start from that page, and RebuildAxisPages keeps the header page
  // last.
  sheet.AddPage(&filePage);
  sheet.AddPage(&plotPage);
  for (auto& page : axisPages) sheet.AddPage(page.get());
  sheet.AddPage(&headPage);
  sheet.DoModal();
  // Each failed file went to the diagnostics log with its reason (and, with
  // nobody at the screen, to standard error): the run's end sums them up.
  if (module.m_bOutputFailed && !tw::mfc::CurrentRenderer().HasUser())
    std::fprintf(stderr, "%s: the plots could not all be written to their output files.\n", module.DisplayName());
  return filePage.m_bCompleted && !module.m_bOutputFailed ? 1 : 0;
}
