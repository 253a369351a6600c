#pragma once
// The dialog before a glider payload upload is converted: the input, the
// .cnv and .xmlcon outputs, the default output folder rule and, for an
// upload with an oxygen sensor, the hysteresis correction and coefficients
// to use instead of those in the file.
#include <memory>

#include "platform/builddlg/DynDlg.h"

class COxTWL_F_Sensor;

namespace TWTerminal {

class CConvertPayloadDlgParams {
 public:
  static constexpr int kPathSize = 260;

  CConvertPayloadDlgParams();
  CConvertPayloadDlgParams(const CConvertPayloadDlgParams& other);
  CConvertPayloadDlgParams& operator=(const CConvertPayloadDlgParams& other);
  virtual ~CConvertPayloadDlgParams();
  bool operator==(const CConvertPayloadDlgParams& other) const;
  bool operator!=(const CConvertPayloadDlgParams& other) const { return !(*this == other); }

  const char* GetInputPath() const { return m_szInputPath; }
  const char* GetOutputPath() const { return m_szOutputPath; }
  const char* GetConfigurationPath() const { return m_szConfigurationPath; }
  void SetInputPath(const char* path);
  void SetOutputPath(const char* path);
  void SetConfigurationPath(const char* path);
  const COxTWL_F_Sensor* GetOverrideOxygenSensor() const { return m_pOverrideOxygenSensor.get(); }
  // Keeps a copy; null clears.
  void SetOverrideOxygenSensor(const COxTWL_F_Sensor* sensor);

  int m_bOxygenSensorPresent = 1;
  int m_bApplyHysteresisCorrection = 1;

 private:
  char m_szInputPath[kPathSize] = {};
  char m_szOutputPath[kPathSize] = {};
  char m_szConfigurationPath[kPathSize] = {};
  std::unique_ptr<COxTWL_F_Sensor> m_pOverrideOxygenSensor;
};

class CConvertPayloadDlg : public CDynDlg {
 public:
  enum : UINT {
    kInputBox = 30001,
    kInputBrowse = 30002,
    kInputEdit = 30003,
    kDefaultBox = 30004,
    kInputFolderRadio = 30005,
    kLastOutputRadio = 30006,
    kOutputBox = 30007,
    kOutputBrowse = 30008,
    kOutputEdit = 30009,
    kConfigurationBox = 30010,
    kConfigurationBrowse = 30011,
    kConfigurationEdit = 30012,
    kCoefficients = 30013,
    kHysteresisCheck = 30014,
    kHelp = 30015,
    kOxygenBox = 30016,
  };
  static constexpr DWORD kHelpContext = 20;
  static constexpr UINT kHelpShowContext = 1;

  // Shows the dialog over a copy of `params`; on OK the copy goes back.
  // Returns the dialog's result.
  static INT_PTR DisplayDialog(CConvertPayloadDlgParams& params);

  CConvertPayloadDlg(CBuildDlg& builder, CConvertPayloadDlgParams& params);
  BOOL OnInitDialog() override;
  void OnOK() override;

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  static CBuildDlg Template();
  void OnButtonSelectPathXML();
  void OnButtonSelectPathCNV();
  void OnButtonSelectPathXMLCON();
  void SelectOutputPath(bool configuration);
  void OnRadioDefaultFolder();
  void OnCheckHysteresis();
  void OnButtonCoefficients();
  void ChangeInput(const char* path);
  void ShowOxygenControls();

  CConvertPayloadDlgParams& m_params;
  int m_bOxygenSensorPresent;
};

}  // namespace TWTerminal
