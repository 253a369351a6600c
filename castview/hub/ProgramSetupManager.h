#pragma once
// The program setup manager: the current setup that the whole program
// reads, a saved copy as last read from or written to the file, and a
// reading buffer; it opens and saves .psa files, finds or creates a setup at
// start-up and keeps the "changed" mark of the main window's title.
#include <memory>
#include <string>

#include "castview/hub/ProgramSetupData.h"
#include "castview/hub/SetupFiles.h"
#include "libs/xml/DocObj.h"
#include "platform/mfc/Afx.h"

namespace CV2004 {

// Results of OpenPSAFile beside those of ReadSetupFile.
inline constexpr LONG kSetupNoDataProvider = static_cast<LONG>(0xA0000009u);
inline constexpr LONG kSetupNotApplied = static_cast<LONG>(0xA000000Cu);
inline constexpr const char* kSetupRootElement = "CastviewProgramSetup";
inline constexpr const char* kSoftwareVersion = "7.23.1";
// Posted to the data provider when a setup could not be applied at start-up.
inline constexpr UINT ID_CONFIGURE_INPUTS = 61244;

// What the manager needs of the program around it (the data provider, the
// main frame, the status window, the command line). The defaults stand for
// a program without windows: a data provider that accepts every setup.
class CProgramSetupHost {
 public:
  virtual ~CProgramSetupHost() = default;
  virtual bool HasDataProvider() { return true; }
  virtual void OnChangeCTD() {}
  virtual void OnProgramSetupApplied() {}
  virtual void RestoreControlWindowPositions() {}
  // The serial-port conflict test; true when the setup may be saved.
  virtual bool ValidateSetupData(const CProgramSetupData&) { return true; }
  virtual bool IsStatusWindowVisible() { return m_bStatusWindowVisible; }
  virtual void ShowStatusWindow(bool show) { m_bStatusWindowVisible = show; }
  virtual void ApplyMainWindowPosition(const RECT&) {}
  virtual void RefreshTitle() {}
  virtual void AddToRecentFiles(const std::string&) {}
  virtual void PostConfigureInputs() {}
  // The command line asked for automatic playback (aa=).
  virtual bool IsAutomaticPlayback() { return false; }
  // The setup path the command line gave (aa=, autostart= or p=), or empty.
  virtual std::string GetCommandLinePsaPath() { return {}; }
  // Castview.ini.
  virtual std::string GetIniFilePath();
  // The folder of the running program.
  virtual std::string GetProgramFolder();
  // The pauses of start-up (1500 ms, 200 ms).
  virtual void Pause(DWORD milliseconds);

 private:
  bool m_bStatusWindowVisible = false;
};

class CProgramSetupManager : public TWLXML::IDocObj {
 public:
  // Makes the application's manager once; true when it exists.
  static bool Create();
  // Deletes the application's manager.
  static void Cleanup();

  void SetHost(CProgramSetupHost* host);

  // The root element: SoftwareVersion, Settings, Clients.
  LONG ReadXML(TWLXML::CInputNode* node) override;
  LONG WriteXML(TWLXML::COutputNode* node) override;

  // Finds, creates if needed and opens the program setup; 1 on success.
  int OnStartup();
  // Opens the file the reading setup's path names.
  LONG OpenPSAFile();
  void OpenRecentPSA(const std::string& path);
  void OnFileOpenSetupFile();
  // Before another setup replaces the current one: its unsaved changes are
  // offered for saving as at the exit (asked with the prompt option, saved
  // with the save option). False when the person cancelled or the save failed.
  bool KeepChangesBeforeOpening();
  // Saves the current setup under its path; false (after telling the user)
  // when it could not be saved.
  bool OnFileSaveSetupFile();
  bool OnFileSaveSetupFileAs();
  // The Save Setup File command: Save As while the setup has no file yet.
  bool OnSaveSetupFileCommand();
  void OnFileRestoreSetupFile();
  bool ValidateSetupData();
  // The whole file under another path; the current path, the saved setup
  // and the changed mark stay.
  bool SaveCopyAs(const std::string& path);
  void ApplyChanges(const CProgramSetupData& setup);
  void RestoreSetup();
  void SetModified();
  void ClearModified();
  bool IsModified() const { return m_bChanged != 0; }
  void WriteReportHeader(FILE* stream) const;

  // The option commands of the Options menu.
  void OnConfirmProgramSetupChange();
  void OnOptionAlwaysSavePSA();
  void OnConfirmInstrumentConfigurationChange();
  void OnConfirmDisplaySetupChange();
  void OnOverwriteOutputFileWarning();
  void OnCheckScanLength();
  void OnCompareSerialNumbers();
  // Enabled and checked states of 61320 ("Automatically save ... on exit").
  bool IsAlwaysSaveEnabled() const;
  bool IsAlwaysSaveChecked() const;

  CProgramSetupData& GetCurrentSetup() { return m_current; }
  const CProgramSetupData& GetSavedSetup() const { return m_saved; }
  CProgramSetupData& GetReadingSetup() { return m_reading; }
  // The setup whose outputs are being set up: the one read while a file is
  // being opened (its outputs are made before it becomes current), else the
  // current one. The publishers take their ports from it.
  const CProgramSetupData& GetSetupOfOutputs() const { return m_bOpening ? m_reading : m_current; }
  bool ClientsWereRead() const { return m_bClientsRead != 0; }

  // The setup file's default place (%LOCALAPPDATA%/Tarnwell/Castview/Castview.psa),
  // empty when no folder can be had.
  std::string GetDefaultSetupFilePath();
  bool CreateDefaultSetupFile();

 private:
  CProgramSetupManager() = default;
  bool WriteSetupFile(const std::string& path);
  void SaveSetupFilePathToIni();

  CProgramSetupData m_current;
  CProgramSetupData m_saved;
  CProgramSetupData m_reading;
  int m_bChanged = 0;
  int m_bClientsRead = 0;
  int m_bOpening = 0;  // a file is being read and taken into use
  std::string m_writingTo;  // the setup file being written, while it is
  CProgramSetupHost m_defaultHost;
  CProgramSetupHost* m_pHost = &m_defaultHost;
};

// The application's manager, null before it exists.
CProgramSetupManager* GetProgramSetupManager();

}  // namespace CV2004
