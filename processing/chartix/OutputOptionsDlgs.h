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
void DispProcessOptionsDlg(CChartixPsu& setup);
