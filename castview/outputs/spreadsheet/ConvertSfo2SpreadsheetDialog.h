#pragma once
// "Convert Shared File Output" (dialog 212): the input and output paths, the
// Convert button (Abort while converting) and the progress bar. The
// converter runs on its own thread; the dialog learns of it by messages.
#include <memory>
#include <string>

#include "castview/outputs/spreadsheet/ConvertSFO2Spreadsheet.h"
#include "platform/mfc/Afx.h"

namespace CV2004 {

enum EConvertSfoControl : UINT {
  IDD_CONVERT_SFO = 212,
  IDC_SFO_OUTPUT_PATH = 1133,
  IDC_SFO_BROWSE_OUTPUT = 1152,
  IDC_SFO_INPUT_PATH = 1153,
  IDC_SFO_BROWSE_INPUT = 1154,
  IDC_SFO_PROGRESS = 1155,
  IDC_SFO_HELP = 1156,
  IDC_SFO_TEXT = 1157,
  IDC_SFO_INPUT_GROUP = 1158,
  IDC_SFO_OUTPUT_GROUP = 1159,
};
inline constexpr DWORD kConvertSfoHelpTopic = 5300;

class CConvertSfo2SpreadsheetDialog : public CDialog {
 public:
  explicit CConvertSfo2SpreadsheetDialog(CWnd* parent = nullptr);
  ~CConvertSfo2SpreadsheetDialog() override;
  static void RegisterTemplate();
  bool IsConverting() const { return !m_bMayClose; }
  // How many conversions have ended while the dialog was open.
  int GetConversionsEnded() const { return m_nConversionsEnded; }

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT OnConversionDone(WPARAM settingsSeen, LPARAM scans);
  LRESULT OnConversionStarted(WPARAM, LPARAM);
  LRESULT OnConversionProgress(WPARAM percent, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  void OnBrowseInput();
  void OnBrowseOutput();
  void EnableControls(BOOL enable);

  std::unique_ptr<CConvertSFO2Spreadsheet> m_pConverter;
  std::string m_strInputPath;
  std::string m_strOutputPath;
  bool m_bMayClose = true;
  int m_nConversionsEnded = 0;
  CProgressCtrl m_progress;
};

}  // namespace CV2004
