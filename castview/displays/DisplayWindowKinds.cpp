#include "castview/displays/DisplayWindowKinds.h"

#include "castview/displays/DisplaySetupDialogs.h"
#include "castview/displays/FixedView.h"
#include "castview/displays/ScrolledView.h"
#include "castview/displays/XYPlot.h"
#include "castview/displays/XYPlotSetupSheet.h"
#include "castview/hub/ClientManager.h"

namespace CV2004 {

namespace {

// The settings of the kind's class, or null (and the settings deleted) when
// a record claims a type it is not.
template <class Settings>
Settings* Take(CDisplaySettings* settings) {
  auto* typed = dynamic_cast<Settings*>(settings);
  if (!typed) delete settings;
  return typed;
}

CDisplayWindowBase* CreateFixed(CDisplaySettings* settings, const RECT& rect, CWnd* parent, BOOL) {
  CFixedViewData* typed = Take<CFixedViewData>(settings);
  return typed ? CreateFixedDisplay(typed, rect, parent) : nullptr;
}

CDisplayWindowBase* CreateScrolled(CDisplaySettings* settings, const RECT& rect, CWnd* parent, BOOL) {
  CScrollViewData* typed = Take<CScrollViewData>(settings);
  return typed ? CreateScrolledDisplay(typed, rect, parent) : nullptr;
}

// A plot keeps its place in its own settings.
CDisplayWindowBase* CreatePlot(CDisplaySettings* settings, const RECT&, CWnd* parent, BOOL newWindow) {
  CXYPlotSetupData* typed = Take<CXYPlotSetupData>(settings);
  return typed ? CreateXYPlotDisplay(typed, parent, newWindow) : nullptr;
}

// A new text display needs at least one variable.
BOOL NewFixed(CCTD* configuration, CDisplaySettings* settings, int number) {
  auto* typed = dynamic_cast<CFixedViewData*>(settings);
  return typed && RunFixedViewSetupDialog(configuration, typed, 0, number) && typed->GetCalcCount() > 0;
}

BOOL NewScrolled(CCTD* configuration, CDisplaySettings* settings, int number) {
  auto* typed = dynamic_cast<CScrollViewData*>(settings);
  return typed && RunScrollViewSetupDialog(configuration, typed, 0, number) && typed->GetCalcCount() > 0;
}

// A new plot is made only when its setup sheet ends with OK.
BOOL NewPlot(CCTD* configuration, CDisplaySettings* settings, int number) {
  auto* typed = dynamic_cast<CXYPlotSetupData*>(settings);
  return typed && RunXYPlotSetupDialog(configuration, typed, TRUE, number, GetClientManager()) == 1;
}

const SDisplayWindowKind kKinds[] = {
    {kDisplayTypeFixed, &CreateFixed, &NewFixed},
    {kDisplayTypeScrolled, &CreateScrolled, &NewScrolled},
    {kDisplayTypePlot, &CreatePlot, &NewPlot},
};

}  // namespace

const SDisplayWindowKind* FindDisplayWindowKind(int displayType) {
  for (const SDisplayWindowKind& kind : kKinds)
    if (kind.displayType == displayType) return &kind;
  return nullptr;
}

CDisplayWindowBase* CreateDisplayWindowFromSettings(CDisplaySettings* settings, const RECT& rect, CWnd* parent) {
  if (!settings) return nullptr;
  const SDisplayWindowKind* kind = FindDisplayWindowKind(settings->GetDisplayType());
  if (!kind) {
    delete settings;
    return nullptr;
  }
  return kind->create(settings, rect, parent, FALSE);
}

}  // namespace CV2004
