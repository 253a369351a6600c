#pragma once
// The Playback Archived Data sheet: the archived file and the instrument
// configuration of a playback, the playback settings, and Start or keep.
// Its File page is here, the Instrument Configuration tab is the outputs'
// (castview/outputs); the Header tab (the header form's) shows the data
// file's header through IPlaybackHeaderTab.
#include <functional>
#include <string>

#include "platform/builddlg/BuildDlg.h"
#include "platform/builddlg/DynDlg.h"
#include "castview/outputs/ConfigurePropertySheet.h"
#include "castview/outputs/InstrumentConfigurationTab.h"
#include "platform/mfc/PropertySheet.h"

class CConfigCTD;

namespace CV2004 {

class CProgramSetupData;
class CPlaybackArchivedData;

// The File page's controls and the sheet's commands.
enum : UINT {
  IDC_PLAYBACK_START = IDC_CONFIGURE_START,
  IDC_PLAYBACK_SELECT_DATA_FILE = 13153,
  IDC_PLAYBACK_DATA_FILE_LABEL = 13154,
  IDC_PLAYBACK_DATA_FILE = 13155,
  IDC_SKIP_AT_START_LABEL = 13156,
  IDC_SKIP_AT_START = 13157,
  IDC_SKIP_BETWEEN_LABEL = 13158,
  IDC_SKIP_BETWEEN = 13159,
  IDC_PLAYBACK_RATE_LABEL = 13160,
  IDC_PLAYBACK_RATE = 13161,
  IDC_ENABLE_OUTPUTS = 13162,
  IDC_READ_TO_END = 13163,
  IDC_SCANS_TO_READ_LABEL = 13164,
  IDC_SCANS_TO_READ = 13165,
  IDC_PLAYBACK_CONFIGURATION_BOX = 13000,
  IDC_PLAYBACK_CONFIGURATION_LABEL = 13001,
  IDC_PLAYBACK_CONFIGURATION_FILE = 13002,
  IDC_PLAYBACK_SAVE_AND_EXIT = IDC_CONFIGURE_OK,
  IDC_PLAYBACK_DATA_FILE_BOX = 13098,
};
// Results of RunPlaybackArchivedDataDialog.
inline constexpr int kPlaybackDialogClosed = 0;
inline constexpr int kPlaybackDialogKept = 1;
inline constexpr int kPlaybackDialogStart = 4;

// The Header tab as the sheet uses it.
class IPlaybackHeaderTab {
 public:
  virtual ~IPlaybackHeaderTab() = default;
  virtual void SetHeaderText(const std::string& dataPath) = 0;
};

// Lays out the File page.
BOOL BuildPlaybackFileTabTemplate(CBuildDlg& builder);

// Whether the data file and the configuration file have the same stem:
// their last dots at the same place and the parts before them equal
// without regard to case (or both without a dot).
bool ArePathsSynchronized(const std::string& dataPath, const std::string& configurationPath);

class CPlaybackArchivedDataTabFile : public CDynPropertyPage {
 public:
  CPlaybackArchivedDataTabFile(CBuildDlg& builder, CProgramSetupData& setup, CConfigCTD& configuration,
                               CPlaybackArchivedData& sheet);
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  // The page's values into the setup copy; false when a number is wrong.
  bool StoreValues();
  void ShowConfigurationPath(const std::string& path);
  void ShowDataPath(const std::string& path);
  std::string DataPath() const;
  std::string ConfigurationPath() const;

 private:
  void OnSelectDataFile();
  void OnReadToEnd();
  // Offers the configuration files beside the data file (.xmlcon first).
  void OfferConfigurationFor(const std::string& dataPath);

  CProgramSetupData& m_setup;
  CConfigCTD& m_configuration;
  CPlaybackArchivedData& m_sheet;
};

// On the configuration sheets' base: its button row (Report, Help, Start,
// Exit, Cancel) with Start the default, Return anywhere starting.
class CPlaybackArchivedData : public CConfigurePropertySheet, public CInstrumentConfigurationTabHost {
 public:
  CPlaybackArchivedData(CWnd* parent, CProgramSetupData& setup, CConfigCTD& configuration,
                        CTextOutputClientsData& textOutputs, SAlarmSettings& deckUnitAlarms,
                        CTWL65RemoteDisplaySettings& remoteDisplay, SAlarmSettingsPC& pcAlarms);
  int SaveAllPages(int requireDataFile) override;
  void OnDefaultButtonPressed() override;

  void SetFilePage(CPlaybackArchivedDataTabFile* page) { m_pFilePage = page; }
  void SetConfigurationTab(CConfigureInputsTabInstrumentConfiguration* tab) { m_pConfigurationTab = tab; }
  void SetHeaderTab(IPlaybackHeaderTab* tab) { m_pHeaderTab = tab; }
  // The outputs' serial-port check for a start with outputs enabled.
  void SetPortCheck(std::function<bool(CWnd*)> check) { m_portCheck = std::move(check); }

  void SetDataFileName(const std::string& path);
  void OnSynchronizeConFile();
  // The Instrument Configuration tab loaded another file.
  void OnInstrumentConfigurationChange() override;
  // Stores and checks the pages' values; an existing data file is asked for
  // when `requireDataFile`.
  virtual bool StoreAndValidate(bool requireDataFile);
  bool OutputsEnabled() const { return m_bEnableOutputs != 0; }

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  void OnButtonSaveAndExit();
  void OnButtonStart();
  void ShowFilePage();

  CProgramSetupData& m_setup;
  CConfigCTD& m_configuration;
  CPlaybackArchivedDataTabFile* m_pFilePage = nullptr;
  CConfigureInputsTabInstrumentConfiguration* m_pConfigurationTab = nullptr;
  IPlaybackHeaderTab* m_pHeaderTab = nullptr;
  std::function<bool(CWnd*)> m_portCheck;
  int m_bEnableOutputs = 0;
};

// Runs the sheet on the copies: kPlaybackDialogKept (save and exit),
// kPlaybackDialogStart, or kPlaybackDialogClosed.
int RunPlaybackArchivedDataDialog(CWnd* parent, CProgramSetupData& setup, CConfigCTD& configuration,
                                  std::function<bool(CWnd*)> portCheck = {});

}  // namespace CV2004
