#pragma once
// The base of Castview's configuration sheets (Configure Inputs, Configure
// Outputs, the playback dialog, the plot setup): its own button row in place
// of the standard one, Return turned into the sheet's default command, help
// for the tab shown, and the report of every setting shown in the suite's
// temporary-file viewer.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/mfc/Afx.h"

class CConfigCTD;

namespace CV2004 {

class CProgramSetupData;
class CTextOutputClientsData;
class SAlarmSettings;
class SAlarmSettingsPC;
class CTWL65RemoteDisplaySettings;

// The button row's commands and the sheet's default command.
inline constexpr UINT IDC_CONFIGURE_REPORT = 13004;
inline constexpr UINT IDC_CONFIGURE_HELP = 13005;
inline constexpr UINT IDC_CONFIGURE_OK = 13006;
inline constexpr UINT IDC_CONFIGURE_CANCEL = 13007;
inline constexpr UINT IDC_CONFIGURE_START = 13152;
inline constexpr UINT ID_USER_HIT_ENTER = 13217;
// The page width, in dialog units, of the sheets with a fixed content width.
inline constexpr int kConfigurePageWidth = 310;

// Writes the settings report of these settings (nothing without a loaded
// configuration).
void WriteSettingsReport(FILE* stream, const CProgramSetupData& setup, const CConfigCTD& holder,
                         const CTextOutputClientsData& textOutputs, const SAlarmSettings& deckUnitAlarms,
                         const CTWL65RemoteDisplaySettings& remoteDisplay, const SAlarmSettingsPC& pcAlarms);
// Writes it to an "RPT" temporary file and shows it in the viewer (the
// sheets' Report button and the start dialog's).
void ShowSettingsReport(const CProgramSetupData& setup, const CConfigCTD& holder,
                        const CTextOutputClientsData& textOutputs, const SAlarmSettings& deckUnitAlarms,
                        const CTWL65RemoteDisplaySettings& remoteDisplay, const SAlarmSettingsPC& pcAlarms);

class CConfigurePropertySheet : public CPropertySheet {
 public:
  // Which sheet this is: the playback sheet shows Start and Exit (Start the
  // default), the plot setup sheet has no Report.
  enum ESheetKind { kConfigureSheet = 0, kPlaybackSheet = 1, kPlotSetupSheet = 2 };

  CConfigurePropertySheet(CProgramSetupData& setup, CConfigCTD& holder, CTextOutputClientsData& textOutputs,
                          SAlarmSettings& deckUnitAlarms, CTWL65RemoteDisplaySettings& remoteDisplay,
                          SAlarmSettingsPC& pcAlarms, LPCTSTR title, CWnd* parent = nullptr, UINT firstPage = 0,
                          int passThrough = -1, ESheetKind kind = kConfigureSheet);

  BOOL OnInitDialog() override;
  // Stores every page into the settings; non-zero when all could be stored.
  virtual int SaveAllPages(int argument) = 0;
  // The sheet's default command (Return anywhere in it, or OK by the derived sheet's choice).
  virtual void OnDefaultButtonPressed() = 0;
  // Command 13217, which the Enter hook posts in place of IDOK.
  virtual void OnUserHitEnter();

  void OnButtonReport();
  void OnButtonHelp();
  void OnButtonCancel();

  // Writes the settings report (what the Report button shows) to `stream`.
  void WriteSettingsReport(FILE* stream);
  // Shows a file in TWLTempFileViewer, which deletes it when it closes; the
  // user's text viewer when the suite's viewer is missing. Returns 1.
  static int DisplayTempFile(const std::string& path, const std::string& saveName);
  // The viewer's arguments, one word each, with no quoting: the viewer is
  // started without a shell.
  static std::vector<std::string> ViewerArguments(const std::string& viewer, const std::string& path,
                                                  const std::string& iniFile, const std::string& saveName);
  // The folder the suite's programs are looked for in (empty: the folder of
  // the running program). Tests point it at a folder of their own.
  static void SetProgramFolder(const std::string& folder);

  CProgramSetupData& GetProgramSetupData() { return m_setup; }
  CConfigCTD& GetConfigCTD() { return m_holder; }
  CTextOutputClientsData& GetTextOutputClientsData() { return m_textOutputs; }
  SAlarmSettings& GetDeckUnitAlarmSettings() { return m_deckUnitAlarms; }
  CTWL65RemoteDisplaySettings& GetRemoteDisplaySettings() { return m_remoteDisplay; }
  SAlarmSettingsPC& GetPCAlarmSettings() { return m_pcAlarms; }
  int GetPassThrough() const { return m_nPassThrough; }
  ESheetKind GetSheetKind() const { return m_kind; }

 protected:
  // The Enter hook: IDOK (Return in any page) becomes a posted 13217.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

  CButton m_buttonReport;
  CButton m_buttonHelp;
  CButton m_buttonStart;
  CButton m_buttonOK;
  CButton m_buttonCancel;

 private:
  void BuildButtonRow();

  CProgramSetupData& m_setup;
  CConfigCTD& m_holder;
  CTextOutputClientsData& m_textOutputs;
  SAlarmSettings& m_deckUnitAlarms;
  CTWL65RemoteDisplaySettings& m_remoteDisplay;
  SAlarmSettingsPC& m_pcAlarms;
  int m_nPassThrough;
  ESheetKind m_kind;
};

}  // namespace CV2004
