/*
 * Owns the settings in use together with their .psa path, modified flag, serial port and error log
 * options, and mirrors the paths, ports and dialog options in an ini file with one section per
 * configuration type. Initialize has to come first, since it sets the ini path that the reading
 * and writing helpers use. Opening, saving under a new name and accepting settings follow the same
 * course: the settings object is installed, its path becomes the current one and is stored both as
 * the current setup and under its type, and the frame is refreshed. GetSettingsForType hands out a
 * separate object to edit, and SetCurrentSettings takes one back and owns it from then on.
 */
#include "terminals/autofire/ProgramSetupManager.h"

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/mfc/Afx.h"
#include "platform/os/Files.h"
#include "platform/os/NumberFormat.h"
#include "platform/os/Profile.h"
#include "platform/os/SystemError.h"
#include "platform/utility/FileDialogVistaOptional.h"
#include "platform/utility/Paths.h"
#include "processing/launchers/folders/Folders.h"
#include "terminals/autofire/Algorithm.h"
#include "terminals/autofire/ConfigurationTypes.h"
#include "terminals/autofire/MainFrame.h"
#include "terminals/autofire/OldSettingsFile.h"
#include "terminals/autofire/SettingsImportExport.h"
#include "terminals/autofire/SetupIniNotFound.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace ptaf {

using TWUtility::CDiagnostics;

namespace {

constexpr const char* kProgramName = "PortalkAF2";
constexpr const char* kVersion = "2.1.4";
// The date of this release's build, as the start-up line names it.
constexpr const char* kBuildDate = "Dec  2 2013";
constexpr const char* kIniFileName = "PortalkAF.ini";
constexpr const char* kLogFileName = "PortalkAF_Log.txt";
constexpr const char* kPortKey = "port";
constexpr const char* kBlockSizeKey = "block_size";
// The spelling is part of the stored format: under another one, folders already saved would no
// longer be found.
constexpr const char* kFolderKey = "default_upolad_folder";
constexpr const char* kFolderOptionKey = "folder_option";
constexpr const char* kLogPathKey = "error log path";
constexpr const char* kKeepLogKey = "keep an error log";
constexpr const char* kLevelKey = "level";
constexpr const char* kConnectSection = "Connect Options";
constexpr const char* kCycleBaudsKey = "Cycle through baud rates when connecting";
constexpr const char* kCycleBitsKey = "Cycle through data bits and parity when connecting";
// Room for the terminating zero is included, so a stored setup path longer than 511 characters is
// cut when read.
constexpr int kSetupPathBuffer = 512;
constexpr int kTextBuffer = 260;
constexpr int kDiagnosticsHelpTopic = 1016;

// The setup path is held here as well as in the settings' m_SetupFilePath, and the port here as
// well as in m_ComPort. Code that changes one has to bring the other along, because saving and the
// ini writers use the copies held here.
struct SState {
  std::unique_ptr<CSettings> settings;
  std::string iniPath;
  std::string setupPath;
  bool modified = false;
  int serialPort = 0;
  int cycleBauds = 1;
  int cycleDataBits = 1;
  TWBuildDlg::SDiagnosticsDlgParamaters errorLog;
};

// Built at the first call, so it does not depend on the order in which other static objects are
// constructed.
SState& State() {
  static SState state;
  return state;
}

// Points into iniPath, so the pointer must not be kept across a change of that string.
const char* Ini() { return State().iniPath.c_str(); }

// The kNotFound default tells an absent key from one stored with an empty value; text longer than
// size - 1 characters is cut.
std::string ReadText(const char* section, const char* key, int size) {
  std::vector<char> buffer(static_cast<std::size_t>(size), '\0');
  GetPrivateProfileString(section, key, CProgramSetupManager::kNotFound, buffer.data(), static_cast<DWORD>(size), Ini());
  return buffer.data();
}

// A stored path: empty when absent.
std::string ReadPath(const char* section, const char* key, int size) {
  std::string text = ReadText(section, key, size);
  return text == CProgramSetupManager::kNotFound ? std::string() : text;
}

void WriteText(const char* section, const char* key, const std::string& value) {
  WritePrivateProfileString(section, key, value.c_str(), Ini());
}

void WriteNumber(const char* section, const char* key, int value) {
  WriteText(section, key, tw::os::CrtFormat("%d", value));
}

// The type's table name doubles as its ini section, so renaming a type cuts it off from its stored
// port, setup path and upload options.
const char* SectionOf(int type) { return ConfigurationTypeOf(type).name; }

// Works without a main window too, as during start-up: the box then has no owner. The result is
// the button's ID, or 0 when the box could not be shown.
int ShowBox(const std::string& text, const char* caption, UINT type) {
  CWnd* main = AfxGetMainWnd();
  return ::MessageBox(main ? main->GetSafeHwnd() : nullptr, text.c_str(), caption, type);
}

void LogSystemError(const std::string& text) {
  CDiagnostics::LogError(text.c_str(), tw::os::ErrorFromErrno(errno), CDiagnostics::LOG_ERRORS);
}

// Null when there is no main window or it is not a CMainFrame; callers then skip applying the
// configuration.
CAlgorithm* Controller() {
  CMainFrame* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
  return frame ? frame->GetController() : nullptr;
}

// The type's name as a file name: every blank a "_".
std::string FileNameOfType(int type) {
  std::string name = ConfigurationTypeOf(type).name;
  for (char& c : name)
    if (c == ' ') c = '_';
  return name;
}

// The folder below the local application data, made when missing; empty
// when it cannot be had.
std::string ProgramFolder() {
  static const char* const kNames[] = {"LOCALAPPDATA", "Tarnwell", "PortalkAF"};
  std::string folder;
  return TWUtility::GetOrCreateFolder(folder, kNames, 3) ? folder : std::string();
}

// An empty folder stays empty, since adding a separator would turn it into the root. "C:\Data"
// becomes "C:\Data/", and a folder already ending in either separator is left alone.
std::string WithSeparator(std::string folder) {
  if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder += '/';
  return folder;
}

bool WriteSetupFile(CSettings& settings, const std::string& path) { return WriteSettingsFile(settings, path); }

}  // namespace

// ---- the state

CSettings* CProgramSetupManager::CurrentSettings() { return State().settings.get(); }
// Frees the settings but keeps the setup path, port and modified flag; pointers taken from
// CurrentSettings are dead afterwards.
void CProgramSetupManager::DeleteCurrentSettings() { State().settings.reset(); }
const std::string& CProgramSetupManager::IniFilePath() { return State().iniPath; }
const std::string& CProgramSetupManager::SetupPath() { return State().setupPath; }
bool CProgramSetupManager::Modified() { return State().modified; }
int CProgramSetupManager::SerialPort() { return State().serialPort; }
bool CProgramSetupManager::CycleBaudRates() { return State().cycleBauds != 0; }
bool CProgramSetupManager::CycleDataBitsAndParity() { return State().cycleDataBits != 0; }
const TWBuildDlg::SDiagnosticsDlgParamaters& CProgramSetupManager::ErrorLogSettings() { return State().errorLog; }
// Frees the settings and empties the ini path too, so Initialize has to run again before the ini
// file is used.
void CProgramSetupManager::Reset() { State() = SState(); }

void CProgramSetupManager::UpdateFrame() {
  CMainFrame* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
  if (!frame) return;
  frame->UpdateTitle(CurrentSettings(), State().modified);
  frame->UpdateRecentSetupFiles(State().setupPath);
}

// Takes ownership and frees the previous settings. The comparison matters when the current object
// is passed back in, as after saving it under a new name: reset with its own pointer would delete
// the object and keep the dangling pointer.
void CProgramSetupManager::Install(CSettings* settings) {
  SState& s = State();
  if (s.settings.get() != settings) s.settings.reset(settings);
}

// ---- start-up

int CProgramSetupManager::Initialize() {
  static const char* const kNames[] = {"LOCALAPPDATA", "Tarnwell", "IniFiles"};
  std::string folder;
  if (!TWUtility::GetOrCreateFolder(folder, kNames, 3)) {
    ShowBox("This application requires saving settings to '%LOCALAPPDATA%\\Tarnwell\\IniFiles'.\nPortalkAF2 was not "
            "able to create or access this folder.\nPlease contact your system administrator.",
            kProgramName, MB_ICONERROR);
    // The sole case that returns 0: without the ini folder nothing can be remembered. Start-up
    // without any settings still returns 1.
    return 0;
  }
  SState& s = State();
  // Must precede InitializeErrorLog, which reads its options from this ini file.
  s.iniPath = WithSeparator(folder) + kIniFileName;
  InitializeErrorLog();
  CDiagnostics::Log(tw::os::CrtFormat("PortalkAF2 is starting up - version %s, build date %s. NOTE: PLEASE INCLUDE A "
                                      "CAPTURE (.CAP) FILE if you send this log to Tarnwell.",
                                      kVersion, kBuildDate)
                        .c_str(),
                    CDiagnostics::LOG_ERRORS);
  // Besides returning the path, this call makes it the current setup path when the file exists.
  const std::string current = GetCurrentSetupPath();
  ReadIniSettings();
  if (!current.empty()) {
    // A file that cannot be read falls through to the first-run dialog below.
    if (std::unique_ptr<CSettings> read = ReadSettingsFile(current)) {
      // An obsolete file counts as modified, so the user is asked to save it before closing.
      s.modified = CheckObsoleteFormat(read.get());
      read->m_SetupFilePath = current;
      // The port comes from the type's ini section and replaces whatever the .psa file holds; with
      // none stored it stays 0 here.
      s.serialPort = ReadIniSerialPort(read->m_ConfigurationType);
      read->m_ComPort = s.serialPort;
      // Taken before the move, after which read is null.
      const int type = read->m_ConfigurationType;
      s.settings = std::move(read);
      WriteSetupPathForType(type, current);
      return 1;
    }
  }
  // The first run, or a setup file that has gone.
  CSetupIniNotFound dialog;
  dialog.m_nPort = 0;
  dialog.m_nConfigurationType = kTypeWithoutSettings;
  dialog.m_strIniFile = s.iniPath;
  dialog.DoModal();
  // Set before WriteIniSerialPortSettings, which stores the port held in the state and not one
  // passed to it.
  s.serialPort = dialog.m_nPort;
  std::unique_ptr<CSettings> created(CSettings::Create(dialog.m_nConfigurationType));
  // No settings exist for the chosen type: the program starts without any, and CurrentSettings
  // returns null.
  if (!created) return 1;
  const int type = created->m_ConfigurationType;
  created->m_ComPort = s.serialPort;
  s.settings = std::move(created);
  WriteIniSerialPortSettings(type);
  // Picks a file name not yet taken, so writing the defaults cannot overwrite an earlier setup.
  const std::string path = MakeDefaultSetupPath(type);
  if (path.empty() || !WriteSetupFile(*s.settings, path)) {
    ShowBox("Failed to write settings to\n'" + path + "'.", kProgramName, MB_OK);
  } else {
    s.modified = false;
    s.settings->m_SetupFilePath = path;
    ShowBox("A default setup path has been created at\n'" + path + "'.", kProgramName, MB_OK);
  }
  s.setupPath = path;
  WriteCurrentSetupPath();
  WriteSetupPathForType(type, path);
  return 1;
}

// True means closing may go on: nothing was modified, the save worked, or the user declined it.
// Cancel, a failed save and a box that could not be shown give false and keep the program open.
bool CProgramSetupManager::PromptSaveSettings() {
  SState& s = State();
  if (!s.modified) return true;
  const int answer = ShowBox("Save current settings to '" + s.setupPath + "'?", kProgramName, MB_YESNOCANCEL);
  switch (answer) {
    case IDYES:
      if (!s.settings || !WriteSetupFile(*s.settings, s.setupPath)) {
        LogSystemError("Failed to save settings to '" + s.setupPath + "'.");
        return false;
      }
      return true;
    case IDNO: return true;
    case IDCANCEL: return false;
    default:
      // A box that could not be shown (0, or no answer a button gives): the
      // user was not asked, so nothing unsaved may be lost by closing.
      if (answer <= 0) {
        LogSystemError("ProgramSetupManager::PromptSaveSettings() - failed to present the dialog.");
        return false;
      }
      CDiagnostics::Log("ProgramSetupManager::PromptSaveSettings() - unexpected result.", CDiagnostics::LOG_ERRORS);
      return false;
  }
}

// ---- files

void CProgramSetupManager::OnFileOpenSetupFile() {
  const std::string& current = State().setupPath;
  // The dialog starts at the current setup only while that file still exists; otherwise no name is
  // proposed.
  const bool exists = !current.empty() && tw::os::FileExists(current);
  TWUtility::CFileDialogVistaOptional dialog(TRUE, ".psa", exists ? current.c_str() : nullptr,
                                             OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_ENABLESIZING,
                                             kSetupFilter, AfxGetMainWnd());
  if (dialog.DoModal() != IDOK) return;
  OpenSetupFile(dialog.GetPathName().str());
}

void CProgramSetupManager::OpenSetupFile(const std::string& path) {
  std::unique_ptr<CSettings> read = ReadSettingsFile(path);
  // An unreadable file leaves the settings, path and port in use untouched, because the state is
  // changed only below this point.
  if (!read) return;
  SState& s = State();
  read->m_SetupFilePath = path;
  s.setupPath = path;
  const int type = read->m_ConfigurationType;
  s.settings = std::move(read);
  // When the new type has no stored port, the read falls back to the one in use: with port 3 open
  // and no "port" key, it stays 3.
  s.serialPort = ReadIniSerialPort(type);
  s.settings->m_ComPort = s.serialPort;
  s.modified = CheckObsoleteFormat(s.settings.get());
  WriteCurrentSetupPath();
  WriteSetupPathForType(type, path);
  UpdateFrame();
  // Comes last, when the settings, port and path already belong to the new file.
  if (CAlgorithm* controller = Controller()) controller->ApplyConfiguration();
}

void CProgramSetupManager::OnFileSaveSetupFile() {
  SState& s = State();
  if (!s.settings) return;
  if (WriteSetupFile(*s.settings, s.setupPath)) {
    // Cleared only after a successful write; after a failed one the flag stays as it was and
    // closing still asks.
    s.modified = false;
    UpdateFrame();
    return;
  }
  const std::string text = "Failed to write settings to '" + s.setupPath + "'.";
  ShowBox(text, kProgramName, MB_ICONERROR);
  LogSystemError(text);
}

// Returns 1 once saved, and then the settings passed in are owned here. With any other result the
// caller still owns them: the dialog's own result, IDCANCEL for null settings, or 2 when the file
// could not be written.
int CProgramSetupManager::OnFileSaveSetupFileAs(CSettings* settings, bool nameFromType) {
  if (!settings) return IDCANCEL;
  std::string proposed = FileNameOfType(settings->m_ConfigurationType) + ".psa";
  // With nameFromType the proposal is the type's name, such as "A_B.psa" for a type "A B"; without
  // it, the name comes from the settings' own path.
  if (!nameFromType) ::ExtractFileName(settings->m_SetupFilePath, proposed);
  const bool exists = !settings->m_SetupFilePath.empty() && tw::os::FileExists(settings->m_SetupFilePath);
  // An existing file takes precedence over either proposal and is offered with its full path.
  const std::string initial = exists ? settings->m_SetupFilePath : proposed;
  TWUtility::CFileDialogVistaOptional dialog(FALSE, ".psa", initial.c_str(),
                                             OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_ENABLESIZING, kSetupFilter,
                                             AfxGetMainWnd());
  const INT_PTR result = dialog.DoModal();
  if (result != IDOK) return static_cast<int>(result);
  const std::string path = dialog.GetPathName().str();
  if (!WriteSetupFile(*settings, path)) {
    const std::string text = "Failed to write settings to '" + path + "'.";
    ShowBox(text, kProgramName, MB_ICONERROR);
    LogSystemError(text);
    return 2;
  }
  SState& s = State();
  // The state changes only from here on, after the write, so a failed or cancelled save leaves the
  // current setup as it was.
  s.modified = false;
  settings->m_SetupFilePath = path;
  Install(settings);
  s.setupPath = path;
  WriteCurrentSetupPath();
  WriteSetupPathForType(settings->m_ConfigurationType, path);
  UpdateFrame();
  return 1;
}

void CProgramSetupManager::OnFileOpenOldIni() {
  TWUtility::CFileDialogVistaOptional dialog(TRUE, ".ini", nullptr,
                                             OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_ENABLESIZING,
                                             "Old instrument configuration files (*.ini)|*.ini||", AfxGetMainWnd());
  if (dialog.DoModal() != IDOK) return;
  const std::string path = dialog.GetPathName().str();
  switch (ConvertOldIni(path)) {
    case kConvertCannotOpen:
      LogSystemError("Failed to open '" + path + "' for reading.");
      ShowBox("Failed.  See error log for details.", kProgramName, MB_ICONINFORMATION);
      break;
    case kConvertNotValid:
      ShowBox(tw::os::CrtFormat("The file '%s' is not valid.", path.c_str()), kProgramName, MB_ICONINFORMATION);
      break;
    case kConvertNotConverted:
      ShowBox(tw::os::CrtFormat("Either the file '%s' is not valid or this feature is not implemented yet for the "
                                "configuration type.",
                                path.c_str()),
              kProgramName, MB_ICONINFORMATION);
      break;
    // A finished conversion needs no box here: ConvertOldIni and the save it calls have already
    // reported the outcome.
    default: break;
  }
}

// Builds new settings from the old file's lines and lets the user save them as a .psa file. They
// replace the current settings only if that save succeeds; otherwise they are freed on return.
int CProgramSetupManager::ConvertOldIni(const std::string& path) {
  std::vector<std::string> lines;
  const int read = ReadOldSettingsFile(path, &lines);
  if (read == kOldFileCannotBeOpened) return kConvertCannotOpen;
  if (read != kOldFileRead) return kConvertNotValid;
  const int type = OldSettingsConfigurationType(lines);
  if (type < 0) return kConvertNotValid;
  std::unique_ptr<CSettings> converted(CSettings::Create(type));
  if (!converted) return kConvertNotValid;
  if (converted->ImportOldIni(lines) == 0) return kConvertNotConverted;
  // Replacing the extension cuts four characters, ".ini", so "C:/a/old.ini" becomes
  // "C:/a/old.psa". A path of four characters or fewer would leave no name in front of it.
  if (path.size() <= 4) {
    CDiagnostics::Log("Software error - attempting to chang old .ini file to new .psa file - path too short.",
                      CDiagnostics::LOG_ERRORS);
    converted->m_SetupFilePath.clear();
  } else {
    converted->m_SetupFilePath = path.substr(0, path.size() - 4) + ".psa";
  }
  converted->m_ComPort = ReadIniSerialPort(type);
  // With false, the dialog proposes the name derived from the old file instead of the type's name.
  if (OnFileSaveSetupFileAs(converted.get(), false) == 1) {
    // Install already owns the object; without the release it would be deleted a second time here.
    converted.release();  // the settings in use now
    if (CAlgorithm* controller = Controller()) controller->ApplyConfiguration();
    ShowBox("Successfully converted the .ini file to a .psa file.  It is recommended that you review your settings "
            "prior to deployment.",
            "PortalkAF", MB_OK);
  }
  // Also returned when the save was cancelled or failed: the result concerns the conversion, and
  // the save shows its own error.
  return kConvertDone;
}

// ---- settings exchange

CSettings* CProgramSetupManager::GetSettingsForType(int type) {
  SState& s = State();
  // A copy, so that edits the user cancels do not touch the settings in use. The caller owns
  // whatever this method returns, until it is passed to SetCurrentSettings.
  if (s.settings && s.settings->m_ConfigurationType == type) return s.settings->Clone();
  const std::string stored = GetSetupPathForType(type);
  if (!stored.empty()) {
    if (std::unique_ptr<CSettings> read = ReadSettingsFile(stored)) {
      // Called for its warning alone; the modified flag belongs to the current settings, which are
      // not replaced yet.
      CheckObsoleteFormat(read.get());
      read->m_SetupFilePath = stored;
      read->m_ComPort = ReadIniSerialPort(type);
      return read.release();
    }
  }
  // Reached when the type has no stored path, its file is gone or it could not be read.
  CSettings* created = CSettings::Create(type);
  if (!created) return nullptr;
  // The name is taken when the settings are accepted (SetCurrentSettings):
  // a configuration cancelled leaves no file behind.
  created->m_SetupFilePath = MakeDefaultSetupPath(type);
  created->m_ComPort = ReadIniSerialPort(type);
  return created;
}

// Takes ownership of the settings; null is ignored. The port goes into the state first because
// WriteIniSerialPortSettings stores it from there.
void CProgramSetupManager::SetCurrentSettings(CSettings* settings) {
  if (!settings) return;
  SState& s = State();
  s.serialPort = settings->m_ComPort;
  WriteIniSerialPortSettings(settings->m_ConfigurationType);
  // Settings of a new default setup file: the file with the type's defaults,
  // as a type's first configuration starts from them.
  const std::string& path = settings->m_SetupFilePath;
  if (!path.empty() && !tw::os::FileExists(path)) {
    // A fresh object with the type's defaults is written, not the settings just accepted, whose
    // values stay in memory until the user saves.
    std::unique_ptr<CSettings> defaults(CSettings::Create(settings->m_ConfigurationType));
    if (!defaults || !WriteSetupFile(*defaults, path)) {
      const std::string text = "Failed to write settings to '" + path + "'.";
      ShowBox(text, kProgramName, MB_ICONERROR);
      LogSystemError(text);
    }
  }
  // Frees the previous settings, so pointers to them must not be used after this.
  Install(settings);
  s.setupPath = settings->m_SetupFilePath;
  WriteCurrentSetupPath();
  WriteSetupPathForType(settings->m_ConfigurationType, s.setupPath);
  // Worked out after the default file has been written and the new settings installed.
  s.modified = IsModified(*settings);
  UpdateFrame();
}

bool CProgramSetupManager::IsModified(const CSettings& settings) { return IsSettingsModified(settings); }

// Changes the settings in memory and writes no file, so the new values last beyond this run only
// if the setup is saved. The path is unchanged, so just the title is refreshed.
void CProgramSetupManager::SetCommunicationSettings(int baud, int dataBits, char parity) {
  SState& s = State();
  if (!s.settings) return;
  s.settings->m_BaudRate = baud;
  s.settings->m_DataBits = dataBits;
  s.settings->m_Parity = parity;
  s.modified = IsModified(*s.settings);
  if (CMainFrame* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd())) frame->UpdateTitle(s.settings.get(), s.modified);
}

void CProgramSetupManager::ReadUploadDialogSettings(SUploadDialogOptions& options) {
  const char* section = SectionOf(CurrentSettings() ? CurrentSettings()->m_ConfigurationType : kTypeWithoutSettings);
  options.blockSize = static_cast<int>(GetPrivateProfileInt(section, kBlockSizeKey, 100000, Ini()));
  const std::string folder = ReadText(section, kFolderKey, kTextBuffer);
  // An absent key keeps the folder the caller put in options; a folder stored as empty replaces
  // it.
  if (folder != kNotFound) options.folder = folder;
  const int option = static_cast<int>(GetPrivateProfileInt(section, kFolderOptionKey, 2, Ini()));
  // Anything outside 0 to 2 becomes 2, the same as an absent key: a stored 7 or -1 gives 2.
  options.folderOption = option < 0 || option > 2 ? 2 : option;
}

void CProgramSetupManager::WriteUploadDialogSettings(const SUploadDialogOptions& options) {
  // Must choose the section as ReadUploadDialogSettings does, or the options would be written
  // where they are not read back.
  const char* section = SectionOf(CurrentSettings() ? CurrentSettings()->m_ConfigurationType : kTypeWithoutSettings);
  WriteNumber(section, kFolderOptionKey, options.folderOption);
  WriteNumber(section, kBlockSizeKey, options.blockSize);
  WriteText(section, kFolderKey, options.folder);
}

// Stores the folder alone and leaves the stored block size and folder option as they are.
void CProgramSetupManager::WriteUploadFolder(const std::string& folder) {
  WriteText(SectionOf(CurrentSettings() ? CurrentSettings()->m_ConfigurationType : kTypeWithoutSettings), kFolderKey,
            folder);
}

// ---- the settings file

std::string CProgramSetupManager::GetCurrentSetupPath() {
  const std::string path = ReadPath(kCurrentSection, kSetupPathKey, kSetupPathBuffer);
  // A stored path whose file has gone counts as none, and the current setup path is then left
  // unchanged.
  if (path.empty() || !tw::os::FileExists(path)) return {};
  State().setupPath = path;
  return path;
}

void CProgramSetupManager::WriteCurrentSetupPath() { WriteText(kCurrentSection, kSetupPathKey, State().setupPath); }

// Applies the same existence check as GetCurrentSetupPath but does not change the current path, so
// it can be used for types not in use.
std::string CProgramSetupManager::GetSetupPathForType(int type) {
  const std::string path = ReadPath(SectionOf(type), kSetupPathKey, kSetupPathBuffer);
  return !path.empty() && tw::os::FileExists(path) ? path : std::string();
}

void CProgramSetupManager::WriteSetupPathForType(int type, const std::string& path) {
  WriteText(SectionOf(type), kSetupPathKey, path);
}

// The port in use is the default, so the result depends on the state at the time of the call, not
// on the ini file alone.
int CProgramSetupManager::ReadIniSerialPort(int type) {
  return static_cast<int>(GetPrivateProfileInt(SectionOf(type), kPortKey, State().serialPort, Ini()));
}

void CProgramSetupManager::WriteIniSerialPortSettings(int type) { WriteNumber(SectionOf(type), kPortKey, State().serialPort); }

void CProgramSetupManager::ReadIniSettings() {
  SState& s = State();
  // An absent key reads as 1, so cycling is on until the ini file turns it off.
  s.cycleBauds = static_cast<int>(GetPrivateProfileInt(kConnectSection, kCycleBaudsKey, 1, Ini()));
  s.cycleDataBits = static_cast<int>(GetPrivateProfileInt(kConnectSection, kCycleBitsKey, 1, Ini()));
}

// Finds a free name without creating the file, so a second call returns the same path until
// something is written there. Empty when neither the program folder nor USERPROFILE can be had;
// the user has then been told.
std::string CProgramSetupManager::MakeDefaultSetupPath(int type) {
  std::string folder = ProgramFolder();
  if (folder.empty()) {
    const char* profile = std::getenv("USERPROFILE");
    if (!profile || !*profile) {
      ShowBox("This application requires saving settings to '%LOCALAPPDATA%\\Tarnwell\\PortalkAF'.\nPortalkAF was not "
              "able to create or access this folder.\nPlease contact your system administrator.",
              kProgramName, MB_OK);
      return {};
    }
    folder = profile;
  }
  const std::string base = WithSeparator(folder) + FileNameOfType(type);
  std::string path = base + ".psa";
  // Numbers are tried from 1 upwards: with "A.psa" and "A_1.psa" present, the result is "A_2.psa".
  for (int n = 1; tw::os::FileExists(path); ++n) path = base + tw::os::CrtFormat("_%d", n) + ".psa";
  return path;
}

// Shows the warning on each call that finds an obsolete version, so it should run once per file
// read. True tells the caller to treat the settings as modified; null settings give false.
bool CProgramSetupManager::CheckObsoleteFormat(const CSettings* settings) {
  if (!settings) return false;
  const int compared = CSettings::CompareVersion(settings->m_DisplayVersion);
  // Two results count as obsolete, -1 and -9999; any other comparison is accepted without a
  // message.
  if (compared != -1 && compared != -9999) return false;
  ShowBox("The .psa file was created with an older version of PortalkAF.  The file format has changed.  Reconfigure "
          "the Header Form (in Configure menu) and save the .psa file again.",
          "PortalkAF - Warning - Obsolete File Format", MB_OK);
  return true;
}

// ---- the error log

void CProgramSetupManager::InitializeErrorLog() {
  SState& s = State();
  s.errorLog.programName = kProgramName;
  const std::string stored = ReadPath(kErrorLogSection, kLogPathKey, kTextBuffer);
  const bool found = !stored.empty();
  // The text of the default path is a temporary that lasts until the end of this statement, so it
  // has to be copied into logPath here.
  s.errorLog.logPath = found ? stored.c_str() : GetDefaultErrorLogPath().c_str();
  s.errorLog.keepLog = static_cast<int>(GetPrivateProfileInt(kErrorLogSection, kKeepLogKey, 1, Ini()));
  s.errorLog.level = static_cast<int>(GetPrivateProfileInt(kErrorLogSection, kLevelKey, 2, Ini()));
  if (s.errorLog.keepLog) CDiagnostics::Initialize(s.errorLog.logPath, s.errorLog.level, 0);
  // Follows the reads of keepLog and level, so a first run stores their defaults, 1 and 2, beside
  // the new path. A path already stored leaves the ini file unwritten.
  if (!found) WriteErrorLogSettings();
}

// Falls back from the program folder to USERPROFILE, as MakeDefaultSetupPath does, and returns an
// empty path after a message when both fail.
std::string CProgramSetupManager::GetDefaultErrorLogPath() {
  std::string folder = ProgramFolder();
  if (folder.empty()) {
    const char* profile = std::getenv("USERPROFILE");
    if (!profile || !*profile) {
      ShowBox("Failed to create a default path for error logging.\nPlease ask you system administrator to set the "
              "environment variable %USERPROFILE%.",
              kProgramName, MB_ICONERROR);
      return {};
    }
    folder = profile;
  }
  return WithSeparator(folder) + kLogFileName;
}

void CProgramSetupManager::WriteErrorLogSettings() {
  const SState& s = State();
  WriteText(kErrorLogSection, kLogPathKey, s.errorLog.logPath.str());
  WriteText(kErrorLogSection, kKeepLogKey, s.errorLog.keepLog ? "1" : "0");
  WriteNumber(kErrorLogSection, kLevelKey, s.errorLog.level);
}

void CProgramSetupManager::OnErrorLog() {
  SState& s = State();
  s.errorLog.programName = kProgramName;
  s.errorLog.helpTopic = kDiagnosticsHelpTopic;
  s.errorLog.showHelp = 1;
  // The dialog works on a copy, so cancelling or confirming without a change leaves the running
  // log and the ini file alone. The program name and help fields are set before copying so that
  // they cannot count as a difference.
  TWBuildDlg::SDiagnosticsDlgParamaters copy = s.errorLog;
  if (TWBuildDlg::CDiagnosticsDlg::DisplayDialog(copy, AfxGetMainWnd()) != IDOK || copy == s.errorLog) return;
  s.errorLog.logPath = copy.logPath;
  s.errorLog.level = copy.level;
  s.errorLog.keepLog = copy.keepLog;
  // The running log is shut down before the new path and level take effect. With keepLog off it is
  // not started again, but the choice is still stored below.
  CDiagnostics::Cleanup();
  if (s.errorLog.keepLog) CDiagnostics::Initialize(s.errorLog.logPath, s.errorLog.level, 0);
  WriteErrorLogSettings();
}

}  // namespace ptaf
