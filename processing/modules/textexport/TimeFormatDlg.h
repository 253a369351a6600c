#pragma once
// The dialog choosing the five time conversion formats: per kind of time
// column a title, what it applies to and a list of formats.
#include "platform/builddlg/DynDlg.h"
#include "processing/modules/textexport/TextexportPsu.h"

namespace textexport {

class CTimeFormatDlg : public CDynDlg {
 public:
  enum : UINT { IDC_FIRST_TITLE = 201, IDC_FIRST_TEXT = 211, IDC_FIRST_LIST = 301 };

  static void BuildTemplate(CBuildDlg& builder);
  CTimeFormatDlg(CBuildDlg& builder, CTextexportPsu& setup, CWnd* parent);

  // Builds and runs the dialog; "Save and Exit" stores the chosen codes.
  static bool Display(CTextexportPsu& setup, CWnd* parent);

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;

 private:
  CTextexportPsu& m_setup;
};

}  // namespace textexport
