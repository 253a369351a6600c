#pragma once
// The module's keys in the suite settings file StepdeckSuite.ini: its own
// section (setup path and options), the file dialog option and the
// diagnostics log settings that every module shares.
#include <string>

class CStepdeck;

class CStepdeckSettings {
 public:
  // The settings file: Tarnwell/IniFiles below the local application data
  // (moved there from the older folder when only that one has it), else the
  // Windows folder.
  static std::string FindIniPath();
  // The folder of default setup files and the diagnostics log, ending with
  // a separator: Tarnwell/TWLZezuDozuessing-Win32 below the local application
  // data, else the profile folder, else "" (the current folder).
  static std::string ProcessingFolder();

  CStepdeckSettings();

  // The module section's options and, with `readSetupPath`, its setup file
  // path ("PSU not found" when absent) into `setupPath`.
  void ReadIniSettings(const CStepdeck& module, bool readSetupPath, std::string* setupPath);
  // The module section: the setup path and the options of this kind.
  void WriteIniSettings(const CStepdeck& module) const;
  // The file dialog option and the diagnostics keys; writes the three
  // diagnostics keys back when any was missing.
  void ReadDiagnostics();
  void WriteDiagnostics() const;
  // Starts the diagnostics log when it is kept, with the start-up line.
  void StartLog(const char* displayName) const;
  void StopLog(const char* displayName) const;

  std::string m_strIniPath;
  // The log's start-up line, of the display name and the version.
  const char* m_pStartLogFormat = "%s is starting up, version %s";
  int m_bConfirmPsuChanges = 1;
  int m_bConfirmConChanges = 1;
  int m_bOverwriteWarning = 1;
  int m_bInconsistentWarning = 1;
  int m_nVistaStyleFileDialogs = 0;
  std::string m_strLogPath;
  int m_bKeepLog = 1;
  int m_nLogLevel = 2;
};

// Whether a kind has the option in its section.
bool KindHasOverwriteWarning(int kind);
bool KindHasInconsistentDataWarning(int kind);
