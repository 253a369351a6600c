#pragma once
// The Select Data Source dialog (template 214): TCP or the shared file, the
// shared file's path and whether displays are updated while catching up,
// and optionally a Castview setup file to take the variable list from
// before connecting.
#include <string>

#include "platform/mfc/Afx.h"

namespace CVRem {

class CRemoteDataProvider;
class CRemoteProgramSetupData;

inline constexpr UINT IDD_SELECT_DATA_SOURCE = 214;
inline constexpr UINT IDC_SOURCE_PATH = 1010;
inline constexpr UINT IDC_SELECT_PATH = 1154;
inline constexpr UINT IDC_VIA_TCPIP = 1172;
inline constexpr UINT IDC_VIA_SHARED_FILE = 1173;
inline constexpr UINT IDC_DO_NOT_UPDATE_WHILE_CATCHING_UP = 1177;
inline constexpr UINT IDC_BROWSE_PSA = 1178;
inline constexpr UINT IDC_CHOSEN_PSA = 1183;
inline constexpr UINT IDC_TCPIP_TEXT = 1184;
inline constexpr UINT IDC_SHARED_FILE_TEXT = 1185;

class CSelectDataSourceDlg : public CDialog {
 public:
  explicit CSelectDataSourceDlg(CWnd* parent);

  std::string m_strPath;
  int m_bUseSharedFile = 0;
  int m_bUpdateDisplaysWhileCatchingUp = 1;
  // The Castview setup chosen with Browse, or empty.
  std::string m_strCastviewSetup;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  void UpdateEnabledStates();
  // The chosen file, or empty when the dialog was cancelled.
  std::string ChooseFile(const char* extension, const char* filter);
};

// Runs the dialog on the setup; on OK stores the source, path and check box
// (`changed` says whether any differs) and, when a Castview setup was
// chosen, reads the variable list from it. The dialog's result.
INT_PTR RunDataSourceDialog(CWnd* parent, CRemoteProgramSetupData& setup, CRemoteDataProvider* provider,
                            bool* changed);

}  // namespace CVRem
