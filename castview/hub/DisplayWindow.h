#pragma once
// What the hub uses of a display window (the fixed, scrolled and plot
// windows derive from it): the scan road's operations and the fields the hub
// reads and writes.
#include "castview/hub/XYPlotLineAnnotation.h"
#include "castview/hub/queue/Client.h"
#include "platform/mfc/Afx.h"

namespace CV2004 {

class CDisplayWindow : public CWnd, public CQueueThreadOwner {
 public:
  virtual void StopQueueThread() = 0;
  virtual void InitializeAllCalcObjects(CCTD* configuration) = 0;
  virtual int BeginNewCast() = 0;
  virtual void EndOfCast() = 0;
  virtual void OnInputSettingsChange() = 0;
  virtual BOOL IsQueueBackedUp() = 0;
  virtual BOOL IsUpdateDue(int scanNumber) = 0;
  virtual void QueueProcessedData(CProcessedData* data) = 0;
  virtual CCalcArrayInterface* GetCalcArray() = 0;
  // Whether the window is an XY plot (it takes marks, bottles and missing points).
  virtual bool IsXYPlot() const { return false; }
  virtual void QueueMissingPoint() {}
  // Erase All Plots.
  virtual void ErasePlot() {}

  int m_nWindowID = 0;
  int m_bListed = 0;
  int m_nListIndex = -1;
  // Set by the window when it wants the scan road to close it.
  std::atomic<int> m_bCloseRequest{0};
  // Set by the window once it can take records.
  std::atomic<int> m_bReady{0};
};

}  // namespace CV2004
