#pragma once
// Chartix's Plot Setup page, in the place of the other modules' Data Setup
// page: the plot-wide settings (plot type, title, fonts, grid, colours,
// symbols, legends, padding of automatic ranges) and the overlay, TS plot and
// process options dialogs. Choosing a plot type rebuilds the sheet's axis
// pages; the colours and the font name being edited reach the setup when the
// page is left.
#include <string>

#include "platform/builddlg/DynDlg.h"

class CChartix;
class CChartixFilePropPage;
class CChartixPsu;

class CDataPropPage : public CDynPropertyPage {
 public:
  enum : UINT {
    IDC_ADD_FILE_NAME = 301, IDC_PADDING = 302, IDC_PADDING_SPIN = 303, IDC_BLACK_TEXT_AXES = 304,
    IDC_FONT_SAMPLE = 305, IDC_FONT_SIZE = 306, IDC_FONT_TYPE = 307, IDC_GRID_IN_FRONT = 308, IDC_GRID_LINES = 309,
    IDC_GRID_STYLE = 310, IDC_INSIDE_COLOR = 311, IDC_INSIDE_SWATCH = 312, IDC_MARK_DATA_POINTS = 313,
    IDC_MONOCHROME = 314, IDC_OUTSIDE_COLOR = 315, IDC_OUTSIDE_SWATCH = 316, IDC_OVERLAY_SETUP = 317,
    IDC_PLOT_TYPE = 318, IDC_SYMBOLS_ONLY = 319, IDC_PROCESS_OPTIONS = 320, IDC_LINE_LEGENDS = 321,
    IDC_PLOT_SHADOW = 322, IDC_SYMBOL_FREQUENCY = 323, IDC_SYMBOL_FREQUENCY_SPIN = 324, IDC_SYMBOL_SIZE = 325,
    IDC_TITLE = 326, IDC_TITLE_COLOR = 327, IDC_TITLE_SWATCH = 328, IDC_TS_SETUP = 329,
  };
  // What the font sample shows, in the chosen font.
  static constexpr const char* kFontSampleText = "AaBbCcDdEeFf-012345";
  static constexpr int kSymbolFrequencyHigh = 9;
  static constexpr int kPaddingHigh = 20;

  static void BuildTemplate(CBuildDlg& builder);
  CDataPropPage(CBuildDlg& builder, CChartix* module, CChartixFilePropPage* filePage);

  // Shows the setup in the controls; the File Setup page calls it again on an
  // opened page when the setup changes.
  void FillControls();
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnKillActive() override;
  void OnPaint() override;
  bool IsOpened() const { return m_bOpened != 0; }

 private:
  CChartixPsu& Setup() const;
  int Selection(UINT combo) const;
  void FillFontList();
  void ApplyPlotTypeRule();
  void OnPlotType();
  void ApplyGridRule();
  void ApplySymbolRules();
  void ChooseColor(int& color, UINT swatch);
  // A whole number within 0..high in the edit moves the spin buttons to it;
  // anything else gets the spin buttons' value back.
  void CheckSpinEdit(UINT edit, UINT spin, int high);

  CChartix* m_pModule;
  CChartixFilePropPage* m_pFilePage;
  int m_nTitleColor = 0;
  int m_nInsideBackColor = 0;
  int m_nOutsideBackColor = 0;
  std::string m_strFontName;
  RECT m_FontSample{};
  int m_bOpened = 0;
};
