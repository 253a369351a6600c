#pragma once
// The Configure Plot sheet: the General, X axis, left Y axis and right Y
// axis pages, each editing its copies of the plot settings.
#include "platform/mfc/Afx.h"
#include "tools/plotter/PlotSettings.h"

// Control identifiers of the pages.
enum {
  IDC_TITLE = 1000, IDC_TITLE_FONT, IDC_AXIS_TITLE_FONT, IDC_AXIS_LABEL_FONT, IDC_TITLE_COLOR, IDC_TITLE_SWATCH,
  IDC_BACKGROUND_COLOR, IDC_BACKGROUND_SWATCH, IDC_PLOT_ALL, IDC_CULLING, IDC_SCANS_TO_SKIP,
  IDC_LABEL = 1020, IDC_TYPE, IDC_GRID_STYLE, IDC_AXIS_COLOR, IDC_AXIS_SWATCH, IDC_GRID_COLOR, IDC_GRID_SWATCH,
  IDC_AUTOMATIC, IDC_FIXED, IDC_MINIMUM, IDC_MAXIMUM, IDC_MAJOR, IDC_MINOR, IDC_SIG_DIGITS, IDC_LINE_WIDTH,
};

// A page with colour swatches painted beside their buttons.
class CPlotPage : public CPropertyPage {
 public:
  CPlotPage(UINT templateId, DWORD helpContext) : CPropertyPage(templateId), helpContext_(helpContext) {}
  BOOL OnInitDialog() override;
  void OnPaint() override;

 protected:
  void ChooseColor(COLORREF& color);
  void OnHelp();
  struct Swatch {
    int id;
    COLORREF* color;
    CRect rect;
  };
  std::vector<Swatch> swatches_;
  DWORD helpContext_;
  DECLARE_MESSAGE_MAP()
};

class CGeneral : public CPlotPage {
 public:
  CGeneral();
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;
  CString Title;
  int TitleFontSize = 0, AxisTitleFontSize = 0, AxisLabelFontSize = 0, PlotAllData = 0, ScansToSkip = 0;
  COLORREF TitleColor = 0, BackgroundColor = 0;

 private:
  void OnTitleColor() { ChooseColor(TitleColor); }
  void OnBackgroundColor() { ChooseColor(BackgroundColor); }
  DECLARE_MESSAGE_MAP()
};

// The range controls of the axis pages, shared by the three.
class CAxisPage : public CPlotPage {
 public:
  CAxisPage(UINT templateId, bool xAxis) : CPlotPage(templateId, 1010), xAxis_(xAxis) {}
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;
  CString Label, Maximum, Minimum;
  int Type = 0, GridStyle = 0, AutoScale = 1, SigDigits = 0, MajorDivisions = 1, MinorDivisions = 1, LineWidth = 1;
  COLORREF Color = 0, GridColor = 0;

 private:
  void EnableRange(BOOL enable);
  void OnAutomatic() { EnableRange(FALSE); }
  void OnFixed() { EnableRange(TRUE); }
  void OnAxisColor() { ChooseColor(Color); }
  void OnGridColor() { ChooseColor(GridColor); }
  bool xAxis_;
  DECLARE_MESSAGE_MAP()
};

class CXAXIS : public CAxisPage {
 public:
  CXAXIS() : CAxisPage(130 + 1, true) {}
};
class CYAXISA : public CAxisPage {
 public:
  CYAXISA() : CAxisPage(130 + 2, false) {}
};
class CYAXISB : public CAxisPage {
 public:
  CYAXISB() : CAxisPage(130 + 3, false) {}
};

class CConfigurePlotSheet : public CPropertySheet {
 public:
  explicit CConfigurePlotSheet(UINT startPage, CWnd* parent = nullptr);
  // Copies the settings into the pages, and back.
  void Load(const PlotSettings& s);
  void Store(PlotSettings& s) const;

  CGeneral general;
  CXAXIS xAxis;
  CYAXISA leftAxis;
  CYAXISB rightAxis;
};

// The check of the settings after OK: the message of the first failure and
// the page to open again, or an empty message.
struct PlotSettingsProblem {
  CString message;
  int page = 0;
};
PlotSettingsProblem CheckPlotSettings(const PlotSettings& s);

// The dialog templates of the four pages, in the resource table.
void RegisterConfigurePlotTemplates();
