#pragma once
// The window of Convert95: the upload, the two outputs and their formats,
// the columns of the pressure file, Convert and Cancel, and the progress of
// the conversion, which runs on a thread of its own.
#include <atomic>
#include <string>
#include <thread>

#include "platform/builddlg/DynDlg.h"
#include "platform/builddlg/StandardDialogs.h"
#include "tools/converters/convert95/Convert95data.h"

class CConvert95Dlg : public CDynDlg {
 public:
  enum : UINT {
    IDC_BROWSE_INPUT = 1000,
    IDC_BROWSE_PRESSURE = 1001,
    IDC_INPUT_PATH = 1002,
    IDC_BROWSE_REFERENCE = 1003,
    IDC_PRESSURE_PATH = 1004,
    IDC_REFERENCE_PATH = 1005,
    IDC_CONVERT = 1006,
    IDC_CANCEL_CONVERSION = 1007,
    IDC_PROGRESS = 1008,
    IDC_STATUS = 1009,
    IDC_PROGRESS_GROUP = 1010,
    IDC_PRESSURE_RAW = 1011,
    IDC_PRESSURE_ENGINEERING = 1012,
    IDC_PSI = 1014,
    IDC_DBAR = 1015,
    IDC_SENSOR_TEMPERATURE = 1016,
    IDC_BOARD_TEMPERATURE = 1017,
    IDC_SECONDS = 1018,
    IDC_DATE_TIME = 1019,
    IDC_SAMPLE_NUMBER = 1020,
    IDC_DIAGNOSTICS = 1021,
    IDC_REFERENCE_RAW = 1022,
    IDC_REFERENCE_ENGINEERING = 1023,
    IDC_HELP_BUTTON = 1025,
    IDC_INPUT_FOLDER = 1026,
    IDC_LAST_OUTPUT_FOLDER = 1027,
    IDC_GROUP_INPUT = 1030,
    IDC_GROUP_DEFAULT = 1031,
    IDC_GROUP_PRESSURE = 1032,
    IDC_GROUP_PRESSURE_FORMAT = 1033,
    IDC_GROUP_COLUMNS = 1034,
    IDC_GROUP_REFERENCE = 1035,
    IDC_GROUP_REFERENCE_FORMAT = 1036,
    IDM_ABOUTBOX = 16,
    IDM_DIAGNOSTICS = 4368,
  };
  static constexpr DWORD kHelpTopic = 20;

  explicit CConvert95Dlg(TWBuildDlg::SDiagnosticsDlgParamaters& diagnostics, CWnd* parent = nullptr);
  ~CConvert95Dlg() override;

  // Before the window opens: the upload to convert (its outputs derived).
  void SetInputPath(const std::string& path) { m_strInputPath = path; }
  const std::string& GetPressurePath() const { return m_strPressurePath; }
  const std::string& GetReferencePath() const { return m_strReferencePath; }
  bool IsConverting() const { return m_cancelFlag == 0; }
  // The text the last conversion ended with.
  static const char* EndCodeText(int code);

  BOOL OnInitDialog() override;
  void OnCancel() override;
  void OnOK() override { OnCancel(); }

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  static CBuildDlg Template();
  void DeriveOutputNames();
  void ShowValues();
  void TakeValues();
  void OnButtonSelectPathXML();
  void SelectOutput(bool pressure);
  void OnButtonConvert();
  void OnButtonCancelConversion();
  void OnConversionDone(int code);
  void OnConversionProgress(WPARAM position, LPARAM size);
  void OnDiagnostics();
  void ShowConvertButton(bool convert);
  void EnableColumns();
  void JoinConversion();

  TWBuildDlg::SDiagnosticsDlgParamaters& m_diagnostics;
  std::string m_strInputPath;
  std::string m_strPressurePath;
  std::string m_strReferencePath;
  int m_nPressureFormat = PT95::FORMAT_ENGINEERING;
  int m_nReferenceFormat = PT95::FORMAT_ENGINEERING;
  int m_bColumns[PT95::kColumnCount] = {1, 1, 1, 1, 1, 1, 1};
  // Non-zero while no conversion runs; the running converter reads it at
  // every character.
  std::atomic<int> m_cancelFlag{1};
  std::thread m_thread;
};
