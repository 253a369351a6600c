/*
 * Copies a live plot's settings and view, then fills its own chart by replaying the two
 * selected-point files.
 */
#include "castview/displays/XYPlotGraphicsSnapshot.h"

#include <algorithm>

namespace CV2004 {

CXYPlotGraphicsSnapshot::CXYPlotGraphicsSnapshot(CXYPlotGraphicsBase& live, const SRedrawFiles& source)
    : CXYPlotGraphicsBase(live.Settings(), true), m_source(source) {
  TakeViewOf(live);
}

// Both curves share one point count, so the larger file decides.
int CXYPlotGraphicsSnapshot::PointsNeeded(int) { return std::max(m_source.downcastCount, m_source.upcastCount); }

void CXYPlotGraphicsSnapshot::RedrawAll(bool) {
  RedrawOneFile(m_source.downcastPath, m_source.downcastCount, false);
  RedrawOneFile(m_source.upcastPath, m_source.upcastCount, true);
}

}  // namespace CV2004
