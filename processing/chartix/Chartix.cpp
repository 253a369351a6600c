/*
 * Decides whether a start must read the input files again, and reads the columns that the plotted
 * axes need. StartProcessing asks NeedsReprocessing first: when the data in memory serve, it
 * renews the working setup and redraws the plot window, otherwise it gives the readers their
 * options and starts the framework's thread. For a run, FillData copies the setup and ProcessFile
 * fills one reader per input file. The column numbers in m_nAxisColumn come from the first file
 * and serve the later ones, so index 0 has to be processed first.
 */
#include "processing/chartix/Chartix.h"

#include "platform/calc/Calc.h"
#include "platform/mfc/WinUser.h"
#include "platform/os/Files.h"
#include "platform/os/MessageBox.h"
#include "processing/chartix/ChartixFilePropPage.h"
#include "processing/chartix/PlotView.h"

namespace {

bool SameVariable(const CAxis& a, const CAxis& b) {
  return CalcObjectsAreSameType(a.GetCalc(), b.GetCalc()) && a.m_Derived == b.m_Derived && a.m_DupCnt == b.m_DupCnt;
}

bool ReadSettingsDiffer(const CChartixPsu& a, const CChartixPsu& b) {
  return a.m_ProcessScansToEnd != b.m_ProcessScansToEnd || a.m_ScansToProcess != b.m_ScansToProcess ||
         a.m_SkipAtStart != b.m_SkipAtStart || a.m_SkipBetweenPoints != b.m_SkipBetweenPoints ||
         a.m_PlotBadScans != b.m_PlotBadScans;
}

// Gives -1 both for an axis without a variable and for a variable the file lacks, so callers test
// only for a negative column.
int FindAxisColumn(const CCnvFileManager& reader, const CAxis& axis) {
  const CCalc* calc = axis.GetCalc();
  if (calc == nullptr) return -1;
  return reader.FindColumn(calc->GetCalcID(), calc->GetUnitID(), calc->GetOrdinal(), axis.m_DupCnt, axis.m_Derived);
}

}  // namespace

CChartix::CChartix(LockFn lock, LockFn unlock) : CStepdeck(lock, unlock) {
  m_pPsu = std::make_unique<CChartixPsu>();
  m_PlotRect = RECT{0, 0, GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2};
}

CChartix::~CChartix() {
  // The plot window goes first: it draws from the readers and the working setup.
  if (m_pPlotView != nullptr) m_pPlotView->DestroyPlotWindow();
  StopProcessing();
  OnThreadEnded();
}

int CChartix::Run(int autoStart, int minimized, int fromBatch) {
  m_bFromBatch = fromBatch;
  m_bOutputFailed = 0;
  return DispChartixDlg(*this, autoStart, minimized, fromBatch);
}

SStepdeckData* CChartix::CreateData() {
  // Chartix calls no algorithm library: the record only carries the stop flag.
  return new SStepdeckData;
}

// The setup is copied once per run, so a change made on the pages while the thread reads does not
// alter which columns ProcessFile asks for.
void CChartix::FillData(SStepdeckData* record) {
  FillCommonData(record);
  m_WorkingPsu = Setup();
}

int CChartix::PlottedAxisCount(const CChartixPsu& setup) { return setup.GetAxisCount(); }

const CAxis& CChartix::PlottedAxis(const CChartixPsu& setup, int a) {
  return setup.IsTSPlot() ? setup.m_TS_PlotSetup.m_Axis[a] : setup.m_Axis[a];
}

// Not a plain query: it also sets m_bDataLoaded, which makes ProcessFile return at once, and
// replaces m_LastProcessedPsu. A second call with the same setup compares it with itself and can
// answer differently.
bool CChartix::NeedsReprocessing() {
  const CChartixPsu& setup = Setup();
  bool read = m_pPlotView == nullptr || ReadSettingsDiffer(setup, m_LastProcessedPsu);
  const CCnvFileManager* first = m_Readers && !m_Readers->empty() ? (*m_Readers)[0].get() : nullptr;
  std::array<int, 5> columns{-1, -1, -1, -1, -1};
  const int n = PlottedAxisCount(setup);
  for (int a = 0; a < n && !read; ++a) {
    const int column = first ? FindAxisColumn(*first, PlottedAxis(setup, a)) : -1;
    if (column < 0 || !first->HasData(column)) read = true;
    columns[static_cast<std::size_t>(a)] = column;
  }
  bool runThread = read;
  if (read) {
    m_bDataLoaded = 0;
  } else {
    m_bDataLoaded = 1;
    // The axes may now point at other columns already in memory, say axis 1 at column 5 instead of
    // 3, so the numbers are replaced although nothing is read.
    m_nAxisColumn = columns;
    // Other variables already in memory: a run without reading redraws them.
    if (n != PlottedAxisCount(m_LastProcessedPsu)) runThread = true;
    for (int a = 0; a < n && !runThread; ++a)
      if (!SameVariable(PlottedAxis(setup, a), PlottedAxis(m_LastProcessedPsu, a))) runThread = true;
  }
  m_LastProcessedPsu = setup;
  return runThread;
}

bool CChartix::StartProcessing() {
  if (!NeedsReprocessing()) {
    // FillData belongs to a run of the thread, so the working copy is renewed here before the
    // plots are rebuilt.
    m_WorkingPsu = Setup();
    if (m_pPlotView != nullptr) {
      m_pPlotView->MarkAllPlotsForRebuild();
      if (m_pPlotView->m_hWnd != nullptr) m_pPlotView->Invalidate();
    }
    if (m_hProgressWnd != nullptr) PostMessage(m_hProgressWnd, WM_CHARTIX_FOCUS_PLOT, 0, 0);
    return true;
  }
  m_bCursorShown = 0;
  const CChartixPsu& s = Setup();
  // The run holds the set itself; a new selection on the File Setup page replaces m_Readers only.
  m_RunReaders = m_Readers;
  if (m_RunReaders) {
    for (auto& reader : *m_RunReaders) {
      reader->SetReadOptions(1, 0, s.m_ProcessScansToEnd ? 0 : s.m_ScansToProcess, s.m_SkipAtStart, s.m_SkipBetweenPoints,
                             s.m_PlotBadScans);
      reader->SetProgressTarget(m_hProgressWnd, reinterpret_cast<const int*>(&m_nStopFlag));
    }
  }
  return CStepdeck::StartProcessing();
}

int CChartix::ProcessFile(int index) {
  if (m_bDataLoaded == 1) return 1;
  if (!m_RunReaders || index < 0 || index >= static_cast<int>(m_RunReaders->size())) return 0;
  CCnvFileManager& reader = *(*m_RunReaders)[static_cast<std::size_t>(index)];
  const CCnvFileManager& first = *(*m_RunReaders)[0];
  reader.FreeAllColumns();
  const CChartixPsu& setup = m_WorkingPsu;
  const int n = PlottedAxisCount(setup);
  for (int a = 0; a < n; ++a) {
    if (index == 0) {
      const int column = FindAxisColumn(first, PlottedAxis(setup, a));
      if (column < 0) {
        const std::string text = "Cannot process file '" + tw::os::FileNameOfPath(first.GetPath()) + "'. Setup is inconsistent.";
        MessageBox(m_hProgressWnd, text.c_str(), "Processing Error", MB_OK | MB_ICONWARNING);
        return 0;
      }
      m_nAxisColumn[static_cast<std::size_t>(a)] = column;
    }
    // Files after the first use the column numbers found at index 0, which relies on the files
    // having the same variables in the same columns.
    const int column = m_nAxisColumn[static_cast<std::size_t>(a)];
    if (column < 0 || column >= reader.GetColumnCount()) return 0;
    if (!reader.HasData(column)) {
      const int id = reader.GetCalc(column)->GetCalcID();
      reader.AllocateColumn(column, CCnvFileManager::KeptAsDoubles(id) ? kStorageDoubles : kStorageFloats);
    }
  }
  return reader.ReadScans();
}
