#pragma once
// What the user chooses before an upload (every instrument but the TWL
// 72plus): the data file, the upload format, the block size and which part
// of the memory ("Upload Data", template 134), with the header form on a
// second page of the sheet. The sheets of the uploads share their row of
// buttons: Help, Upload and Cancel across the page's width.
#include <string>
#include <vector>

#include "castview/outputs/headerform/HeaderForm.h"
#include "castview/outputs/headerform/HeaderPropertyPage.h"
#include "platform/mfc/Afx.h"
#include "terminal/link/UploadParameters.h"

namespace PT95 {

inline constexpr UINT IDD_UPLOAD_DATA = 134;
// The sheets' own buttons and what the sheet ends with.
inline constexpr UINT IDC_SHEET_HELP = 1059;
inline constexpr UINT IDC_SHEET_UPLOAD = 1080;
inline constexpr UINT IDC_SHEET_UPLOAD_OTHER = 1081;
inline constexpr UINT IDC_SHEET_CANCEL = 1082;
inline constexpr DWORD_PTR kUploadHelpContext = 200;

class CUploadSheetBase : public CPropertySheet {
 public:
  using CPropertySheet::CPropertySheet;
  BOOL OnInitDialog() override;

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  // Upload chosen: the sheet ends with 1080 when the pages agree.
  virtual void OnUpload() = 0;

 private:
  CButton m_buttonHelp, m_buttonUpload, m_buttonCancel;
};

class CUploadPropertyPage : public CPropertyPage {
 public:
  enum {
    IDC_TEXT = 1010,
    IDC_BINARY = 1011,
    IDC_BLOCK_SIZE = 1016,
    IDC_FIRST = 1018,
    IDC_BROWSE = 1021,
    IDC_PATH = 1023,
    IDC_COUNT = 1027,
    IDC_MEMORY_SUMMARY = 1030,  // the summary's names
    IDC_MEMORY_SUMMARY_VALUES = 1031,  // and their values beside them
    IDC_RANGE_GROUP = 1071,
    IDC_SELECTION_FIRST = 1072,  // + selection 0 to 5
    IDC_FIRST_LABEL = 1078,
    IDC_COUNT_LABEL = 1079,
    IDC_BAUD_GROUP = 1092,
    IDC_BAUD = 1003,
    IDC_HYSTERESIS = 1093,
    IDC_COEFFICIENTS = 1094,
    IDC_NOTE = 1095,
    IDC_FORMAT_GROUP = 1096,
  };

  // `rs485`: the RS-485 terminal's page, which offers all data as one file
  // or a scan range (in binary unless the instrument is of the Oxbow Plus
  // family, which uploads text and is offered no choice of format).
  // `inductiveModem` with it: the inductive-modem terminal's, which uploads
  // text in blocks of 800 by default.
  explicit CUploadPropertyPage(TWTerminal::CUploadParameters* parameters, bool rs485 = false,
                               bool inductiveModem = false);
  static void RegisterTemplate();

  // Upload: the choices into the parameters and, with `upload`, the check
  // of the files an upload would replace. Non-zero when the sheet may close.
  int OnOK(int upload);
  void OnButtonSelectPath();
  void SetPath(const std::string& path);
  const std::string& GetPath() const { return m_strPath; }

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void TakeControlValues();
  void ShowSelection();
  void StoreRange(int selection);
  void OnSelectionChanged();
  void OnHysteresis();
  void OnCoefficients();
  int OverwriteCheck();
  bool IsTwl95() const;

  const bool m_bRs485;
  const bool m_bInductiveModem;
  int m_nPreviousSelection = 0;
  int m_bInitialized = 0;
  std::vector<std::string> m_candidates;
  std::vector<std::string> m_existing;
  TWTerminal::CUploadParameters* m_pParameters;
  std::string m_strMemorySummary;
  int m_nFirst = 0;
  int m_nCount = 0;
  int m_nBlockSize = 0;
  int m_nFormat = 0;
  int m_nSelection = 0;
  std::string m_strPath;
  std::string m_strFileName;
};

}  // namespace PT95

namespace pt69v2 {

class CUploadPropertySheet : public PT95::CUploadSheetBase {
 public:
  CUploadPropertySheet(TWTerminal::CUploadParameters* parameters, CV2004::SHeaderForm* form, CWnd* parent,
                       bool rs485 = false, bool inductiveModem = false);
  ~CUploadPropertySheet() override;
  PT95::CUploadPropertyPage* GetUploadPage() { return m_pUploadPage; }
  CV2004::CHeaderFormConfigurationPropertyPage* GetHeaderPage() { return m_pHeaderPage; }

 protected:
  void OnUpload() override;

 private:
  TWTerminal::CUploadParameters* m_pParameters;
  PT95::CUploadPropertyPage* m_pUploadPage;
  CV2004::CHeaderFormConfigurationPropertyPage* m_pHeaderPage;
};

}  // namespace pt69v2

namespace PT95 {

// The upload options for the controller's copies: the save dialog for the
// data file, then the sheet. 1080 when Upload was chosen, 1082 for Cancel,
// 2 when no path could be suggested or the save dialog was cancelled.
// `rs485`, `inductiveModem`: the RS-485 and the inductive-modem terminals' pages.
int ShowUploadOptions(TWTerminal::CUploadParameters& parameters, CV2004::SHeaderForm& form, CWnd* parent,
                      bool rs485 = false, bool inductiveModem = false);

}  // namespace PT95
