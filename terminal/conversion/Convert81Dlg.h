#pragma once
// "Convert Data for TWL81": the upload, the .cnv to write, the deployment
// pressure of a recorder without pressure sensor, the optional .cnv columns,
// the time format and the latitude for depth. Built at run time with the
// dialog builder; the choices are kept in settings keys 63 to 73.
#include "platform/builddlg/DynDlg.h"
#include "terminal/conversion/Convert81DlgParams.h"

namespace TWTerminal {

class CConvert81dlg : public CDynDlg {
 public:
  enum {
    IDC_INPUT_GROUP = 30001,
    IDC_BROWSE_XML = 30002,
    IDC_XML_PATH = 30003,
    IDC_CNV_GROUP = 30004,
    IDC_BROWSE_CNV = 30005,
    IDC_CNV_PATH = 30006,
    IDC_PRESSURE_GROUP = 30007,
    IDC_PRESSURE_NOTE = 30008,
    IDC_INSERT_PRESSURE = 30009,
    IDC_PRESSURE_LABEL = 30010,
    IDC_PRESSURE = 30011,
    IDC_TIME_GROUP = 30012,
    IDC_TIME_SECONDS = 30013,
    IDC_TIME_JULIAN = 30014,
    IDC_RESET_JULIAN_DAYS = 30016,
    IDC_HELP_BUTTON = 30017,
    IDC_DIRECTORY_GROUP = 30019,
    IDC_INPUT_DIRECTORY = 30020,
    IDC_LAST_OUTPUT_DIRECTORY = 30021,
    IDC_VARIABLES_GROUP = 30022,
    IDC_DENSITY = 30023,
    IDC_DEPTH = 30024,
    IDC_SOUND_VELOCITY = 30025,
    IDC_SALINITY = 30026,
    IDC_LATITUDE_LABEL = 30027,
    IDC_LATITUDE = 30028,
    IDC_DATE_TIME = 30029,
    IDC_GET_LATITUDE = 30030,
    IDC_GET_REFERENCE_PRESSURE = 30031,
  };
  static constexpr UINT kHelpContext = 20;

  // Runs the dialog on a copy of the parameters; on OK the copy goes back.
  static int DisplayDialog(CConvert81DlgParams& params);
  static void BuildDialogResource(CBuildDlg& builder);

  CConvert81dlg(CBuildDlg& builder, const CConvert81DlgParams& params, CWnd* parent);

  BOOL OnInitDialog() override;
  void OnOK() override;
  void PostNcDestroy() override {}
  const CConvert81DlgParams& Params() const { return m_params; }

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  void OnButtonSelectPathXML();
  void OnButtonSelectPathCNV();
  void OnCheckInsertDeploymnetPressure();
  void OnRadioButton_TimeFormatGroup();
  void OnCheckOutputDateTime();
  void OnCheckOutputDepth();
  void EnableOptionalOutputVariables();
  void ApplyTimeFormatRule();
  void Show(int id, bool visible);
  int Checked(int id) const;

  CConvert81DlgParams m_params;
  int m_bOutputSalinity = 0, m_bOutputSoundVelocity = 0, m_bOutputDepth = 0, m_bOutputDensity = 0;
  int m_bOutputDateTime = 0, m_bInsertDeploymentPressure = 0;
  double m_dLatitude = 0, m_dDeploymentPressure = 0;
  int m_nTimeUnit = 0, m_bResetJulianDays = 0;
};

}  // namespace TWTerminal
