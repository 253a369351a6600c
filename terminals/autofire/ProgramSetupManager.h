#pragma once
// PortalkAF2's program-wide set-up: the deployment settings in use and the
// program setup file (.psa) they belong to, the settings file PortalkAF.ini
// with its sections and keys, the folders of the settings, the setup files
// and the diagnostics log, and the log itself. It runs the start-up step
// (with the first-run dialog), opens, saves and converts setup files, hands
// settings to the configuration dialog and takes the accepted ones back, and
// asks to save them when the program closes. Everything runs on the window
// thread; there is one manager.
#include <memory>
#include <string>

#include "platform/builddlg/StandardDialogs.h"
#include "terminals/autofire/Settings.h"

namespace ptaf {

// The three choices of the TWL 72plus upload dialog that the settings file keeps.
struct SUploadDialogOptions {
  int folderOption = 2;
  int blockSize = 100000;
  std::string folder;
};

// What ConvertOldIni gives.
enum EConvertOldIniResult : int {
  kConvertDone = 0,
  kConvertCannotOpen = 1,
  kConvertNotValid = 2,
  kConvertNotConverted = 3,
};

class CProgramSetupManager {
 public:
  static constexpr const char* kNotFound = "<<Not Found>>";
  static constexpr const char* kCurrentSection = "Current Program Settings";
  static constexpr const char* kSetupPathKey = "Setup Path";
  static constexpr const char* kErrorLogSection = "Error Log";
  static constexpr const char* kSetupFilter = "ASCII program setup files (*.psa)|*.psa||";

  // Start-up: the settings folder and file, the log, the settings in use
  // (or the first run). 0 only when the settings folder cannot be had.
  static int Initialize();
  // False keeps the program open.
  static bool PromptSaveSettings();

  static void OnFileOpenSetupFile();
  static void OpenSetupFile(const std::string& path);
  static void OnFileSaveSetupFile();
  // 1 saved (the object is then the settings in use and owned here), 2 the
  // write failed, else the dialog's result. The caller keeps an object that
  // was not installed.
  static int OnFileSaveSetupFileAs(CSettings* settings, bool nameFromType);
  static void OnFileOpenOldIni();
  static int ConvertOldIni(const std::string& path);

  // A new object owned by the caller, or null. A new setup file's name is
  // only proposed: the file is written when the settings are accepted.
  static CSettings* GetSettingsForType(int type);
  // Takes ownership.
  static void SetCurrentSettings(CSettings* settings);
  static bool IsModified(const CSettings& settings);
  static void SetCommunicationSettings(int baud, int dataBits, char parity);
  static void ReadUploadDialogSettings(SUploadDialogOptions& options);
  static void WriteUploadDialogSettings(const SUploadDialogOptions& options);
  // The folder of the file an upload was last given (its file dialog opens there).
  static void WriteUploadFolder(const std::string& folder);

  static std::string GetCurrentSetupPath();
  static void WriteCurrentSetupPath();
  static std::string GetSetupPathForType(int type);
  static void WriteSetupPathForType(int type, const std::string& path);
  static int ReadIniSerialPort(int type);
  static void WriteIniSerialPortSettings(int type);
  static void ReadIniSettings();
  static std::string MakeDefaultSetupPath(int type);
  static bool CheckObsoleteFormat(const CSettings* settings);

  static void InitializeErrorLog();
  static std::string GetDefaultErrorLogPath();
  static void WriteErrorLogSettings();
  static void OnErrorLog();

  // The state.
  static CSettings* CurrentSettings();
  // Deletes the settings in use (at shutdown).
  static void DeleteCurrentSettings();
  static const std::string& IniFilePath();
  static const std::string& SetupPath();
  static bool Modified();
  static int SerialPort();
  static bool CycleBaudRates();
  static bool CycleDataBitsAndParity();
  static const TWBuildDlg::SDiagnosticsDlgParamaters& ErrorLogSettings();
  // Back to the state before start-up (tests run the program more than once).
  static void Reset();

 private:
  static void UpdateFrame();
  static void Install(CSettings* settings);
};

}  // namespace ptaf
