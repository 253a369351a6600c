#pragma once
// The upload parameters dialog (template 207): a single cast, a range of
// cast numbers or a range of scan numbers, within the minimum and maximum
// the upload found; and the moored-mode dialog (template 209), which asks
// how to upload a TWL 69plus that is in moored mode. Both work on a copy of
// the upload's selection and give it back only on OK.
#include <string>

#include "platform/mfc/Afx.h"
#include "terminals/autofire/UploadRecords.h"

namespace ptaf {

class CUploadParametersDialog : public CDialog {
 public:
  enum { IDD = 207, IDC_FIRST = 1023, IDC_LAST = 1050, IDC_FIRST_LABEL = 1135, IDC_LAST_LABEL = 1136, IDC_PROMPT = 1141 };
  static constexpr const char* kCaption = "Upload Parameters";
  static void RegisterTemplate();

  CUploadParametersDialog(SUploadSelection& selection, CWnd* parent);

  BOOL OnInitDialog() override;
  void OnOK() override;
  void DoDataExchange(CDataExchange* dx) override;

 private:
  // The first failed rule's text, or empty when the values are accepted.
  std::string Refusal(int* focus) const;

  int m_nMin;
  int m_nMax;
  SUploadSelection& m_selection;
  int m_nFirst;
  int m_nLast;
  std::string m_strPrompt;
};

// Runs the dialog on a copy of the selection: the values back on OK, the
// dialog's result (1 OK, 2 cancel) in the selection always.
void RunUploadParametersDialog(SUploadSelection& selection, CWnd* parent);

class CMooredModeWarningsDlg : public CDialog {
 public:
  enum {
    IDD = 209,
    IDC_FIRST_SCAN = 1023,
    IDC_LAST_SCAN = 1050,
    IDC_ALL_DATA = 1045,
    IDC_SCAN_RANGE = 1046,
    IDC_FIRST_LABEL = 1147,
    IDC_LAST_LABEL = 1148,
    IDC_MESSAGE = 1150,
  };
  static constexpr const char* kCaption = "PortalkAF2 - Inconsistent Upload Settings";
  static void RegisterTemplate();

  explicit CMooredModeWarningsDlg(SUploadSelection& selection, CWnd* parent);

  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void DoDataExchange(CDataExchange* dx) override;

 private:
  void ShowRange(bool show);

  int m_nFirstScan;
  int m_nLastScan;
  int m_nSmallest;
  int m_nLargest;
  SUploadSelection& m_selection;
};

// Runs the dialog on a copy of the selection: the option and the scans
// back on OK, the dialog's result (1 OK, 2 cancelled) in the selection always.
void AskMooredModeUploadOption(CWnd* parent, SUploadSelection& selection);

}  // namespace ptaf
