#pragma once
// The plot setup's option dialogs: which scans the plots read (opened from
// the Plot Setup page), and how the plot window prints and how large it
// writes files and clipboard copies (opened from the window's Options menu).
//
// Each dialog stores what it takes straight into the setup. A refused box
// (the edit helper has told the user) keeps the dialog open, and the fields
// taken before it keep their new values even when the user then cancels.
#include "platform/builddlg/DynDlg.h"
#include "processing/chartix/ChartixPsu.h"

// "Print Output Options": orientation, full page, and where the printed
// size comes from (the plot window, the File Setup page's print record or
// the values typed here, in the File Setup print record's units).
class CPrintOptionsDlg : public CDynDlg {
 public:
  static void BuildTemplate(CBuildDlg& builder);
  CPrintOptionsDlg(CBuildDlg& builder, CWnd* plotWindow, CChartixPsu& setup);

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  void EnableControls();
  void UpdateLabels();

  CWnd* m_pPlotWindow;
  CChartixPsu& m_Setup;
  CPrintOptions& m_PrintOptions;
  int m_nSizeFrom;  // the size source last shown
  double m_Width, m_Height;
};

// "File Output Options" (file flag 1) or "Clipboard Output Options" (0):
// the data format and, per format, where the size comes from. The dialog
// edits a copy of the setup's output view; the view changes on OK, or when
// the user answers Yes to saving a format's changes on a change of format.
class COutputOptionsDlg : public CDynDlg {
 public:
  static void BuildTemplate(CBuildDlg& builder);
  COutputOptionsDlg(CBuildDlg& builder, CWnd* plotWindow, CChartixPsu& setup, int fileFlag);

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  void Refresh();
  void UpdateLabels();
  // The size source and, when typed, the size of a format into the working
  // copy; false, or the edit helper's exception, for a refused box (the
  // user was told).
  bool TakeEntries(int format);
  void OnFormatChange();

  CWnd* m_pPlotWindow;
  CChartixPsu& m_Setup;
  int m_nFileFlag;
  COutputOptionsView& m_View;
  COutputOptionsView m_Working;
  int m_nFormat = 0;    // the format last shown
  int m_nSizeFrom = 0;  // the size source last shown
  int m_nWidth = 0, m_nHeight = 0;
  double m_Width = 0.0, m_Height = 0.0;
};

// "Process Options": scans to the end of the file or how many, skips at the
// start and between points, bad scans and the pen over bad data.
class CProcessOptionsDlg : public CDynDlg {
 public:
  static void BuildTemplate(CBuildDlg& builder);
  CProcessOptionsDlg(CBuildDlg& builder, CChartixPsu& setup);

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  void EnableScansToProcess();

  CChartixPsu& m_Setup;
};

// Builds the dialogs' templates, runs them modally and destroys them; what
// the user chose is in the setup afterwards, so no result is returned.
void DispPrintOptionsDlg(CWnd* plotWindow, CChartixPsu& setup);
void DispOutputOptionsDlg(CWnd* plotWindow, CChartixPsu& setup, int fileFlag);
void DispProcessOptionsDlg(CChartixPsu& setup);
