#pragma once
// The plotting module's object: the framework's module base with Chartix's
// setup, the file readers that the File Setup page opens, and a processing
// run that reads into memory only the columns the plot's axes need. A run
// whose setup reads the same columns as the last one reads nothing: the
// plots are drawn again from the data in memory.
#include <array>
#include <memory>
#include <vector>

#include "processing/chartix/ChartixPsu.h"
#include "processing/chartix/CnvFileManager.h"
#include "processing/framework/Stepdeck.h"

class CPlotView;

// Messages of Chartix's own to the File Setup page.
inline constexpr UINT WM_CHARTIX_FOCUS_PLOT = 1035;
inline constexpr UINT WM_START_STOP_PROCESSING = 1036;

// The input files' readers, one per input file in the order of the list.
// The set is shared: whoever draws from or reads into a reader holds the
// set, so a new selection of files never frees a reader still in use.
using CnvReaderSet = std::vector<std::unique_ptr<CCnvFileManager>>;
using CnvReaders = std::shared_ptr<CnvReaderSet>;

class CChartix : public CStepdeck {
 public:
  CChartix(LockFn lock, LockFn unlock);
  ~CChartix() override;

  // The module's window is its property sheet.
  int Run(int autoStart, int minimized, int fromBatch) override;
  SStepdeckData* CreateData() override;
  // The thread's first step: the run draws from a copy of the setup.
  void FillData(SStepdeckData* record) override;
  int ProcessFile(SStepdeckData*, int index) override { return ProcessFile(index); }
  // Reads the plotted columns of input file `index`; 1 on success.
  int ProcessFile(int index);

  // Starts a run, or, when the data in memory serve the setup, redraws the
  // plots without one (true then too); false when a thread could not start.
  bool StartProcessing() override;
  // Whether a run must run the thread; keeps the setup as the last processed.
  bool NeedsReprocessing();

  CChartixPsu& Setup() const { return static_cast<CChartixPsu&>(*m_pPsu); }
  void SetFileReaders(CnvReaders readers) { m_Readers = std::move(readers); }
  const CnvReaders& GetFileReaders() const { return m_Readers; }
  int GetFileReaderCount() const { return m_Readers ? static_cast<int>(m_Readers->size()) : 0; }

  // The axes a run reads: the TS setup's two for a TS plot, else axes 0, 1
  // and the included ones after them.
  static int PlottedAxisCount(const CChartixPsu& setup);
  static const CAxis& PlottedAxis(const CChartixPsu& setup, int a);

  CChartixPsu m_WorkingPsu;
  CChartixPsu m_LastProcessedPsu;
  std::array<int, 5> m_nAxisColumn{-1, -1, -1, -1, -1};
  int m_bDataLoaded = 0;
  int m_bCursorShown = 0;
  // Set for a run with auto start: the plot window writes its plots unattended
  // (as it does for a batch run) and closes; a plot it could not write fails the run.
  int m_bAutoOutput = 0;
  int m_bOutputFailed = 0;
  CPlotView* m_pPlotView = nullptr;
  // The plot window's rectangle and the tool windows' places (ini keys of the File Setup page).
  RECT m_PlotRect{0, 0, 0, 0};
  int m_nLegendX = 0, m_nLegendY = 0, m_nCursorX = 0, m_nCursorY = 0;
  int m_bReopenCursor = 0, m_bReopenColorLegend = 0, m_bReopenSymbolLegend = 0;
  // The sheet page that was active when processing started.
  int m_nActivePage = 0;

 protected:
  // Chartix's message ends with the list of bad elements.
  const char* SevereReadAdvice() const override { return ""; }
  const char* DefaultSetupCaption() const override { return "Default program setup file"; }

 private:
  CnvReaders m_Readers;
  CnvReaders m_RunReaders;  // the set the running thread reads
};
