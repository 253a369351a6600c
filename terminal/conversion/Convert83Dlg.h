#pragma once
// "Convert Data for TWL 83plus": the upload to convert, which outputs to
// make (.asc, .cnv or both) and where, and for the .cnv whether pressure
// becomes depth (with the latitude) and whether the Julian day restarts on
// 1 January. Built at run time with the dialog builder.
#include "platform/builddlg/DynDlg.h"
#include "terminal/conversion/Convert83DlgParams.h"

namespace TWTerminal {

class CConvert83Dlg : public CDynDlg {
 public:
  enum {
    IDC_INPUT_GROUP = 30001,
    IDC_BROWSE_XML = 30002,
    IDC_XML_PATH = 30003,
    IDC_CNV_GROUP = 30004,
    IDC_BROWSE_CNV = 30005,
    IDC_CNV_PATH = 30006,
    IDC_RESET_JULIAN_DAYS = 30015,
    IDC_HELP_BUTTON = 30016,
    IDC_FORMAT_GROUP = 30017,
    IDC_RADIO_ASC = 30018,
    IDC_RADIO_CNV = 30019,
    IDC_RADIO_BOTH = 30020,
    IDC_OPTIONS_GROUP = 30022,
    IDC_OUTPUT_DEPTH = 30024,
    IDC_LATITUDE_LABEL = 30027,
    IDC_LATITUDE = 30028,
    IDC_ASC_GROUP = 30034,
    IDC_BROWSE_ASC = 30035,
    IDC_ASC_PATH = 30036,
  };
  static constexpr UINT kHelpContext = 20;

  // Runs the dialog on a copy of the parameters; on Convert (IDOK) the copy
  // goes back. The dialog's result.
  static int DisplayDialog(CConvert83DlgParams& params);
  static void BuildDialogResource(CBuildDlg& builder);

  CConvert83Dlg(CBuildDlg& builder, const CConvert83DlgParams& params, CWnd* parent);

  BOOL OnInitDialog() override;
  void OnOK() override { OnButtonConvert(); }
  void PostNcDestroy() override {}
  const CConvert83DlgParams& Params() const { return m_params; }

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  void OnButtonSelectPathXML();
  void OnButtonSelectPathCNV();
  void OnButtonSelectPathASC();
  void OnButtonHelp();
  void OnCheckOutputDepth();
  void OnButtonConvert();
  void EnableOptionalOutputVariables();
  // The edit's value in `value`; 0 after telling the user what is wrong.
  int EditToDouble(int id, double& value, const char* fieldName);
  int QueryOverwritePaths();
  void SelectOutputPath(std::string& path, int edit, const char* extension, const char* filter, const char* who);

  CConvert83DlgParams m_params;
  int m_bOutputDepth = 0;
  double m_dLatitude = 0.0;
  int m_bResetJulianDays = 0;
};

}  // namespace TWTerminal
