#pragma once
// The dialogs of a single upload: the TWL 83plus's "Upload Data" (the file,
// the data format, all data or a sample range, comments) and the TWL 97's
// (the file, all data, a date range in whole minutes or a sample range,
// comments). On Upload the settings record holds the choices.
#include "platform/mfc/Afx.h"
#include "platform/utility/DateTime.h"
#include "terminals/usbdevices/UploadSettings.h"

namespace usbDevices {

inline constexpr UINT IDD_UPLOAD_83PLUS = 1199;
inline constexpr UINT IDD_UPLOAD_97 = 196;
inline constexpr int IDC_UPLOAD_PATH = 1149;
inline constexpr int IDC_ALL_DATA = 1150;
inline constexpr int IDC_BY_RANGE = 1151;        // the TWL 83plus's sample range, the TWL 97's date range
inline constexpr int IDC_BY_SAMPLE_RANGE_97 = 1152;
inline constexpr int IDC_START_DATE_LABEL = 1153;
inline constexpr int IDC_END_DATE_LABEL = 1154;
inline constexpr int IDC_START_DATE = 1155;
inline constexpr int IDC_END_DATE = 1156;
inline constexpr int IDC_START_DATE_BUTTON = 1011;
inline constexpr int IDC_END_DATE_BUTTON = 1158;
inline constexpr int IDC_FIRST_SAMPLE_LABEL = 1159;
inline constexpr int IDC_FIRST_SAMPLE = 1160;
inline constexpr int IDC_LAST_SAMPLE_LABEL = 1161;
inline constexpr int IDC_LAST_SAMPLE = 1162;
inline constexpr int IDC_COMMENTS = 1163;
inline constexpr int IDC_FORMAT_BINARY = 1200;
inline constexpr int IDC_FORMAT_TEXT = 1201;
inline constexpr int IDC_MEMORY_SUMMARY = 1202;         // the summary's names
inline constexpr int IDC_MEMORY_SUMMARY_VALUES = 1203;  // and their values beside them

class CUpload83plusDialog : public CDialog {
 public:
  CUpload83plusDialog(CUploadSettings& settings, CWnd* parent = nullptr);
  static void RegisterTemplate();
  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

  int m_nFirstSample = 0;
  int m_nLastSample = 0;
  CString m_strComments;
  CString m_strMemorySummary;

 private:
  void ShowRange(bool shown);
  CUploadSettings& m_settings;
  CMFCEditBrowseCtrl m_path;
};

class CUpload97Dialog : public CDialog {
 public:
  CUpload97Dialog(CUploadSettings& settings, CWnd* parent = nullptr);
  static void RegisterTemplate();
  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

  int m_nFirstSample = 0;
  int m_nLastSample = 0;
  CString m_strComments;
  TWUtility::dateTime m_start;
  TWUtility::dateTime m_end;

 private:
  void ShowChoice();
  void ChooseDate(TWUtility::dateTime& time, int textId);
  CUploadSettings& m_settings;
  CMFCEditBrowseCtrl m_path;
  CMFCButton m_startButton, m_endButton;
};

// Reads a whole number from an edit of the dialog; FALSE (after saying so,
// the edit selected) when it holds none.
BOOL ReadWholeNumber(CDialog& dialog, int id, int* value);
// What a person is told when the folder of a path is none (missing, or a
// file): "Folder is not valid: '<folder>'." and the system's reason; empty
// when the folder exists.
std::string FolderRefusal(const std::string& path);

}  // namespace usbDevices
