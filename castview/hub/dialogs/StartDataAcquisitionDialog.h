#pragma once
// The start dialog ("Start Real-Time Data Acquisition"): where and when the
// cast is archived, the instrument configuration, Configure Inputs and
// Configure Outputs, the two time-outs and the deck unit's reset, then
// Start. Built in code by the dialog builder.
#include "platform/builddlg/DynDlg.h"

class CCTD;

namespace CV2004 {

class CProgramSetupData;

enum EStartDialogControl : UINT {
  IDC_ARCHIVE_GROUP = 14001,
  IDC_DATA_FILE_LABEL = 14004,
  IDC_DATA_FILE = 14005,
  IDC_SELECT_DATA_FILE = 14006,
  IDC_CONFIGURATION_GROUP = 14007,
  IDC_CONFIGURATION_LABEL = 14008,
  IDC_CONFIGURATION_FILE = 14009,
  IDC_CONFIGURE_INPUTS = 14010,
  IDC_CONFIGURE_OUTPUTS = 14011,
  IDC_TIMEOUT_STARTUP_LABEL = 14014,
  IDC_TIMEOUT_STARTUP = 14015,
  IDC_TIMEOUT_SCANS_LABEL = 14016,
  IDC_TIMEOUT_SCANS = 14017,
  IDC_START_ACQUISITION = 14018,
  IDC_START_REPORT = 14019,
  IDC_START_HELP = 14020,
  IDC_SAVE_AND_EXIT = 14021,
  IDC_START_CANCEL = 14022,
  IDC_ARCHIVE_NOW = 14023,
  IDC_ARCHIVE_LATER = 14024,
  IDC_ARCHIVE_NEVER = 14025,
  IDC_RESET_DECK_UNIT = 14026,
  // Posted by the dialog to itself: the unsupported-configuration prompt.
  IDC_UNSUPPORTED_PROMPT = 14027,
};

// The results of RunStartDialog.
inline constexpr int kStartDialogStarted = 1;
inline constexpr int kStartDialogNotStarted = 2;
inline constexpr int kStartDialogInputsChanged = 6;
// Its help topic.
inline constexpr UINT kStartDialogHelpTopic = 5120;

// What the dialog asks of the data provider.
class CStartDialogHost {
 public:
  virtual ~CStartDialogHost() = default;
  // Configure Inputs; non-zero when it was applied.
  virtual int DoConfigureInputs(CWnd*) { return 0; }
  virtual void DoConfigureOutputs(CWnd*) {}
  // Whether the serial ports are free for a start (reports a conflict itself).
  virtual bool CheckPortsForStart(CWnd*) { return true; }
  // The page the next Configure Inputs opens at: 1 the serial ports, 2 the water sampler.
  virtual void SetConfigureInputsPage(int) {}
  // The water sampler's bottle positions or auto-fire table for the start;
  // false after showing the first error.
  virtual bool ValidateWaterSampler(const CProgramSetupData&, CCTD*) { return true; }
  // The settings report of this setup.
  virtual void ShowSettingsReport(const CProgramSetupData&) {}
  virtual void ShowHelp(UINT) {}
};

// Whether Castview can acquire in real time from this configuration.
BOOL IsRealTimeSupported(const CCTD* configuration);
// Whether the reset-deck-unit choice applies to this configuration.
BOOL ShowsDeckUnitReset(const CCTD* configuration);
// The prompt for a configuration that is not supported ("" for one that is).
const char* UnsupportedConfigurationText(const CCTD* configuration);

class CStartDataAcquisitionDialog : public CDynDlg {
 public:
  CStartDataAcquisitionDialog(CBuildDlg& builder, CStartDialogHost& host, CWnd* parent);
  static void BuildTemplate(CBuildDlg& builder);

  // The dialog's values into a program setup.
  void Save(CProgramSetupData& setup);

  int m_bModified = 0;
  int m_bInputsChanged = 0;

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnCancel() override;

 private:
  void OnButtonConfigureInputs();
  void OnButtonConfigureOutputs();
  void OnButtonStartDataAcquisition();
  void OnButtonReport();
  void OnButtonSaveAndExit();
  void OnButtonSelectDataFile();
  void OnArchiveChoice(UINT id);
  void OnUnsupportedPrompt();
  void ShowDeckUnitReset();
  void EnableStart();
  // Archiving is chosen only with a data file: otherwise the user is told
  // and sent to choose one.
  bool HasDataFileToArchiveTo();
  bool MakeDataFileFolder();

  CStartDialogHost& m_host;
};

// Runs the dialog modally inside the hub's modal state.
int RunStartDialog(CWnd* parent, CStartDialogHost& host);

}  // namespace CV2004
