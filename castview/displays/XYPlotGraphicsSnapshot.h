#pragma once
// The copy of a live plot that the output window prints, copies and saves:
// the live object's settings, view, contours and annotations, drawn from the
// copies of the selected-point files that the redraw thread kept for it.
#include "castview/displays/XYPlotGraphicsThread.h"

namespace CV2004 {

class CXYPlotGraphicsSnapshot : public CXYPlotGraphicsBase {
 public:
  CXYPlotGraphicsSnapshot(CXYPlotGraphicsBase& live, const SRedrawFiles& source);
  void SetOwner(CWnd* owner) { m_pOwner = owner; }
  CWnd* GetOwner() override { return m_pOwner; }
  void InitializeGraph(int) override { CXYPlotGraphicsBase::InitializeGraph(kRedrawFromMemory); }
  // Replays the downcast copy and then the upcast copy (each deleted after).
  void RedrawAll(bool fromFiles) override;

 protected:
  int PointsNeeded(int kind) override;

 private:
  CWnd* m_pOwner = nullptr;
  SRedrawFiles m_source;
};

}  // namespace CV2004
