/*
 * Opens, saves, restores and edits the current program setup and picks the one to load at
 * start-up. Three records share the work: m_reading takes a file as it is read, m_current is the
 * setup in use, and m_saved is the last one opened or saved, to which a restore returns. A caller
 * puts the path in m_reading and calls OpenPSAFile, which has the client manager accept what was
 * read before it becomes current. An ordinary save validates, writes, and only then updates
 * m_saved. Windows, title and data provider are reached through the host object.
 */
#include "castview/hub/ProgramSetupManager.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "castview/hub/CastviewCalculator.h"
#include "castview/hub/ClientManager.h"
#include "castview/hub/marks/NmeaDataManager.h"
#include "castview/hub/splash/CastviewSplashScreen.h"
#include "libs/xml/TWLXML.h"
#include "platform/mfc/CommonDialogs.h"
#include "platform/os/Clock.h"
#include "platform/os/DebugOutput.h"
#include "platform/os/Files.h"
#include "platform/os/MessageBox.h"
#include "platform/os/NumberFormat.h"
#include "platform/os/Process.h"
#include "platform/os/Profile.h"
#include "processing/launchers/folders/Folders.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace CV2004 {

namespace {

using TWUtility::CDiagnostics;

// Holds the one instance; the pointer is null until Create and again after Cleanup, so users of
// GetProgramSetupManager have to test it.
std::unique_ptr<CProgramSetupManager>& TheManager() {
  static std::unique_ptr<CProgramSetupManager> manager;
  return manager;
}

constexpr SSetupFileKind kCastviewSetupFile = {kSetupRootElement, "Castview", "Castview", "Castview - under construction",
                                               "Castview.psa"};

void ShowError(const std::string& text) { ShowSetupError(text, "Castview"); }

// The start-up questions go over the splash screen while it is up.
void ShowStartupMessage(const std::string& text, UINT type) {
  // Falls back to the ordinary error box when the splash screen did not take the message, so the
  // text is shown either way.
  if (!CCastviewSplashScreen::MessageBoxOverSplash(text.c_str(), type)) ShowError(text);
}

}  // namespace

// An empty result means that the folder could not be had; OnStartup and SaveSetupFilePathToIni
// both test for it.
std::string CProgramSetupHost::GetIniFilePath() {
  std::string folder;
  if (!TWUtility::GetIniFilesFolder(folder)) return {};
  return folder + "Castview.ini";
}

// Keeps the trailing separator so that a file name can be appended directly: "/opt/cast/castview"
// gives "/opt/cast/". A path with no separator gives an empty string.
std::string CProgramSetupHost::GetProgramFolder() {
  char path[4096] = {};
  GetModuleFileName(nullptr, path, sizeof path);
  std::string folder = path;
  const std::size_t slash = folder.find_last_of("/\\");
  return slash == std::string::npos ? std::string() : folder.substr(0, slash + 1);
}

void CProgramSetupHost::Pause(DWORD milliseconds) { Sleep(milliseconds); }

CProgramSetupManager* GetProgramSetupManager() { return TheManager().get(); }

bool ProgramSetupNamesWaterSampler() {
  CProgramSetupManager* manager = GetProgramSetupManager();
  return manager && manager->GetCurrentSetup().m_waterSampler.m_nType != 0;
}

// A second call keeps the existing manager and its setup.
bool CProgramSetupManager::Create() {
  if (!TheManager()) TheManager().reset(new CProgramSetupManager);
  return TheManager() != nullptr;
}

// Destroys the instance, so a pointer obtained earlier from GetProgramSetupManager must not be
// used after this.
void CProgramSetupManager::Cleanup() {
  OutputDebugString("CProgramSetupManager::Cleanup() called.\n");
  TheManager().reset();
  OutputDebugString("CProgramSetupManager::Cleanup() finished.\n");
}

// Null goes back to the built-in host, which lets the other methods call m_pHost without testing
// it.
void CProgramSetupManager::SetHost(CProgramSetupHost* host) { m_pHost = host ? host : &m_defaultHost; }

// The settings go into m_reading and leave m_current alone, but the clients are read straight into
// the client manager. m_bClientsRead is cleared first and set just before that step, so
// OpenPSAFile can tell whether the clients were reached at all; it does not say that reading them
// succeeded.
LONG CProgramSetupManager::ReadXML(TWLXML::CInputNode* node) {
  m_bClientsRead = 0;
  if (!node) return TWLXML::XML_E_FAIL;
  if (const LONG result = node->ReadChildObject("Settings", &m_reading); result != 0) return TWLXML::XML_E_FAIL;
  CClientManager* hub = GetClientManager();
  if (!hub) return TWLXML::XML_E_FAIL;
  m_bClientsRead = 1;
  return node->ReadChildObject("Clients", hub);
}

LONG CProgramSetupManager::WriteXML(TWLXML::COutputNode* node) {
  if (!node) return TWLXML::XML_E_FAIL;
  if (const LONG result = node->PutChildWithStringAttribute("SoftwareVersion", kSoftwareVersion, "value"); result != 0)
    return result;
  // The configuration beside the file is written by its bare name, as such a
  // file is read.
  CProgramSetupData settings = m_current;
  // Done on a copy, because m_current has to keep the path that the running program uses.
  // m_writingTo is the file being written, which for SaveCopyAs differs from the current setup's
  // own path.
  settings.SetConfigurationFilePath(PathForSetupFile(m_writingTo, m_current.m_strConfigurationFilePath));
  if (const LONG result = node->WriteChildObject("Settings", &settings); result != 0) return result;
  CClientManager* hub = GetClientManager();
  if (!hub) return TWLXML::XML_E_FAIL;
  return node->WriteChildObject("Clients", hub);
}

// Expects the path in m_reading. With a path that is not valid it returns early and leaves the
// current setup in place; any later refusal goes through RestoreSetup and comes back as
// kSetupNotApplied. OnStartup chooses its next step by this difference.
LONG CProgramSetupManager::OpenPSAFile() {
  if (!m_pHost->HasDataProvider()) {
    CDiagnostics::Log("Bad pointer in OpenPSAFile()", CDiagnostics::LOG_ERRORS);
    return kSetupNoDataProvider;
  }
  const std::string path = m_reading.m_strSetupFilePath;
  const bool statusWindowWasVisible = m_pHost->IsStatusWindowVisible();
  // Stays set while the file is read and the clients are loaded, and is cleared on both ways out.
  m_bOpening = 1;
  LONG status = ReadSetupFile(kCastviewSetupFile, path, this);
  if (status == kSetupPathNotValid) {
    m_bOpening = 0;
    m_pHost->OnChangeCTD();
    return status;
  }
  // A configuration named by its bare name lies beside the setup file.
  m_reading.SetConfigurationFilePath(PathBesideSetupFile(path, m_reading.m_strConfigurationFilePath));
  if ((m_reading.m_bStatusWindowIsVisible != 0) != statusWindowWasVisible)
    m_pHost->ShowStatusWindow(m_reading.m_bStatusWindowIsVisible != 0);
  CClientManager* hub = GetClientManager();
  // The hub selects the configuration the setup names and makes the
  // display windows it read; a configuration it cannot have refuses the setup.
  const bool clientsTaken = m_bClientsRead && hub &&
                            hub->LoadClientsFromSettings(status == 0, m_reading.m_strConfigurationFilePath.c_str());
  m_bOpening = 0;
  // The client manager's answer decides here, not the read status by itself; that status was
  // passed to LoadClientsFromSettings as its first argument.
  if (clientsTaken) {
    CNmeaDataManager::Place().ApplyRead();
    m_current = m_reading;
    // From here on a restore returns to this setup rather than to the one before it.
    m_saved = m_current;
    m_pHost->ApplyMainWindowPosition(m_current.m_mainWindowPosition);
    hub->RememberClientArea();
    // In automatic playback the path is not recorded, so the next normal start still finds the
    // setup used before.
    if (!m_pHost->IsAutomaticPlayback()) SaveSetupFilePathToIni();
    ClearModified();
    OutputDebugString("CProgramSetupManager::OpenPSAFile succeeded\n");
    m_current.m_calcData.SetCalcLibraryStaticData();
    m_pHost->OnProgramSetupApplied();
    CDiagnostics::Log(path.c_str(), CDiagnostics::LOG_INFORMATION);
    status = 0;
  } else {
    // A file read whole but refused is refused for its configuration; the
    // person is told which file it named, before the old setup comes back.
    if (status == 0 && !m_reading.m_strConfigurationFilePath.empty()) {
      const std::string text = tw::os::CrtFormat(
          "The program setup file %s was not opened: the instrument configuration file %s that it names cannot be opened.",
          path.c_str(), m_reading.m_strConfigurationFilePath.c_str());
      CDiagnostics::LogShown(text.c_str(), CDiagnostics::LOG_ERRORS);
      ShowError(text);
    }
    RestoreSetup();
    status = kSetupNotApplied;
  }
  m_pHost->OnChangeCTD();
  if (status == 0) ClearModified();
  return status;
}

// Putting back the record is not enough: the status window, the main window, the client manager
// and the calculation library hold state of their own, so each is given the values again. Changes
// made since the last open or save are lost.
void CProgramSetupManager::RestoreSetup() {
  m_current = m_saved;
  m_pHost->ShowStatusWindow(m_current.m_bStatusWindowIsVisible != 0);
  m_pHost->ApplyMainWindowPosition(m_current.m_mainWindowPosition);
  if (CClientManager* hub = GetClientManager()) {
    hub->RememberClientArea();
    hub->OnRestore(m_current.m_strConfigurationFilePath.c_str());
  }
  m_current.m_calcData.SetCalcLibraryStaticData();
  ClearModified();
  m_pHost->OnChangeCTD();
  m_pHost->RestoreControlWindowPositions();
}

void CProgramSetupManager::OnFileRestoreSetupFile() {
  OutputDebugString("CProgramSetupManager::OnFileRestoreSetupFile\n");
  RestoreSetup();
  m_pHost->OnProgramSetupApplied();
  ClearModified();
}

bool CProgramSetupManager::KeepChangesBeforeOpening() {
  // The qualified name is needed, since the member function of the same name hides the free one.
  // The lambda lets that function save through this manager.
  return CV2004::KeepChangesBeforeOpening(IsModified(), m_current.m_nConfirmProgramSetupChange, "Castview",
                                          [this] { return OnSaveSetupFileCommand(); });
}

void CProgramSetupManager::OpenRecentPSA(const std::string& path) {
  OutputDebugString(("CProgramSetupManager::OpenRecentPSA - index = " + path + "\n").c_str());
  if (!KeepChangesBeforeOpening()) return;
  // Only m_reading gets the new path; m_current keeps its own until the file has been accepted.
  m_reading.SetSetupFilePath(path);
  OpenPSAFile();
}

void CProgramSetupManager::OnFileOpenSetupFile() {
  OutputDebugString("CProgramSetupManager::OnFileOpenSetupFile\n");
  std::string chosen;
  if (!ChooseSetupFileToOpen(m_current.m_strSetupFilePath, chosen)) return;
  // Asked after the file is chosen, so someone who cancels the choice is not troubled with a
  // question about saving.
  if (!KeepChangesBeforeOpening()) return;
  m_reading.SetSetupFilePath(chosen);
  OpenPSAFile();
}

// Without a data provider there is nothing to check against, and true lets the save go on;
// OpenPSAFile refuses in the same situation.
bool CProgramSetupManager::ValidateSetupData() {
  if (!m_pHost->HasDataProvider()) {
    CDiagnostics::Log("GetDataProvider() failed in CProgramSetupManager::ValidateSetupData().Settings saved may not be valid.",
                      CDiagnostics::LOG_DEVELOPER_DEBUGGING_MESSAGES);
    return true;
  }
  return m_pHost->ValidateSetupData(m_current);
}

bool CProgramSetupManager::WriteSetupFile(const std::string& path) {
  // Has to be set before the write, because WriteXML uses it to shorten the configuration path.
  m_writingTo = path;
  const bool written = CV2004::WriteSetupFile(kCastviewSetupFile, path, this);
  m_writingTo.clear();
  return written;
}

// The order matters: m_saved and the modified mark change only after the file is written, so a
// failed save leaves the changes marked and the earlier setup available to a restore.
bool CProgramSetupManager::OnFileSaveSetupFile() {
  OutputDebugString("CProgramSetupManager::OnFileSaveSetupFile\n");
  if (!ValidateSetupData()) return false;
  if (!WriteSetupFile(m_current.m_strSetupFilePath)) return false;
  SaveSetupFilePathToIni();
  m_saved = m_current;
  ClearModified();
  return true;
}

bool CProgramSetupManager::OnFileSaveSetupFileAs() {
  if (!ValidateSetupData()) return false;
  std::string chosen;
  if (!ChooseSetupFileToSave(kCastviewSetupFile, m_current.m_strSetupFilePath, chosen)) return false;
  m_current.SetSetupFilePath(chosen);
  return OnFileSaveSetupFile();
}

bool CProgramSetupManager::OnSaveSetupFileCommand() {
  // A setup without a real name cannot be written in place, so the person is asked for one.
  if (m_current.m_strSetupFilePath.empty() || m_current.m_strSetupFilePath == kUntitledSetupFile)
    return OnFileSaveSetupFileAs();
  return OnFileSaveSetupFile();
}

// Leaves the current path, m_saved, the modified mark and the ini entry alone, so work goes on in
// the original file.
bool CProgramSetupManager::SaveCopyAs(const std::string& path) {
  if (!ValidateSetupData()) return false;
  return WriteSetupFile(path);
}

// m_saved is not touched, so a restore can still undo the change.
void CProgramSetupManager::ApplyChanges(const CProgramSetupData& setup) {
  m_current = setup;
  SetModified();
}

// The title is refreshed only when the mark changes, here and in ClearModified, so repeated calls
// cost nothing.
void CProgramSetupManager::SetModified() {
  if (!m_bChanged) {
    m_bChanged = 1;
    m_pHost->RefreshTitle();
  }
}

void CProgramSetupManager::ClearModified() {
  if (m_bChanged) {
    m_bChanged = 0;
    m_pHost->RefreshTitle();
  }
}

void CProgramSetupManager::WriteReportHeader(FILE* stream) const {
  std::fprintf(stream, "PSA file: %s\n\n", m_current.m_strSetupFilePath.c_str());
}

void CProgramSetupManager::SaveSetupFilePathToIni() {
  const std::string ini = m_pHost->GetIniFilePath();
  // An empty ini path counts as a failure without trying the write. The recent files list gets the
  // path only after it has been recorded.
  if (ini.empty() || !WritePrivateProfileString("Setup", "SetupFilePath", m_current.m_strSetupFilePath.c_str(), ini.c_str())) {
    CDiagnostics::LogError("Failed to record the program setup path in Castview.ini.", GetLastError(),
                           CDiagnostics::LOG_ERRORS);
    return;
  }
  m_pHost->AddToRecentFiles(m_current.m_strSetupFilePath);
}

std::string CProgramSetupManager::GetDefaultSetupFilePath() {
  std::string folder;
  const char* const names[] = {"LOCALAPPDATA", "Tarnwell", "Castview"};
  if (!TWUtility::GetOrCreateFolder(folder, names, 3)) {
    const char* profile = std::getenv("USERPROFILE");
    // An empty variable is refused like a missing one, because folder.back() below needs at least
    // one character.
    if (!profile || !*profile) {
      CDiagnostics::LogError("getenv(USERPROFILE) failed.", GetLastError(), CDiagnostics::LOG_ERRORS);
      return {};
    }
    folder = profile;
  }
  if (folder.back() != '/' && folder.back() != '\\') folder += '/';
  return folder + "Castview.psa";
}

bool CProgramSetupManager::CreateDefaultSetupFile() {
  const std::string path = GetDefaultSetupFilePath();
  if (path.empty()) return false;
  std::string name = path;
  // Each name is built from `path`, not from the last one tried, so the numbers do not pile up. If
  // /data/Castview.psa and /data/Castview_1.psa exist, the result is /data/Castview_2.psa. The 4
  // is the length of ".psa".
  for (int counter = 1; SetupFileExists(name); ++counter)
    name = path.substr(0, path.size() - 4) + "_" + std::to_string(counter) + ".psa";
  // Both records need the name: the save below uses m_current, and a following OpenPSAFile uses
  // m_reading.
  m_current.SetSetupFilePath(name);
  m_reading.SetSetupFilePath(name);
  OnFileSaveSetupFile();
  return true;
}

// Tries the command line, then the path in the ini file, then the default file. A command line
// path is final: if it is missing or refused, the result is 0 and no other file is tried.
int CProgramSetupManager::OnStartup() {
  m_current.m_strSetupFilePath.clear();
  m_reading.m_strSetupFilePath.clear();
  const std::string commandLinePath = m_pHost->GetCommandLinePsaPath();
  if (!commandLinePath.empty()) {
    m_current.SetSetupFilePath(commandLinePath);
    m_reading.SetSetupFilePath(commandLinePath);
    if (SetupFileExists(m_reading.m_strSetupFilePath)) {
      const LONG status = OpenPSAFile();
      ClearModified();
      return status == 0 ? 1 : 0;
    }
    const std::string text = tw::os::CrtFormat("Invalid PSA path on command line: %s", m_reading.m_strSetupFilePath.c_str());
    CDiagnostics::LogShown(text.c_str(), CDiagnostics::LOG_ERRORS);
    ClearModified();
    ShowStartupMessage(text, MB_OK | MB_ICONERROR);
    return 0;
  }
  m_pHost->Pause(1500);
  bool fromIni = false;
  const std::string ini = m_pHost->GetIniFilePath();
  char buffer[300] = {};
  if (!ini.empty()) {
    SetLastError(0);
    // The untitled name is the fallback value, so a missing key and a stored untitled name look
    // the same and both lead to the default file.
    GetPrivateProfileString("Setup", "SetupFilePath", kUntitledSetupFile, buffer, sizeof buffer, ini.c_str());
    if (std::string(buffer) != kUntitledSetupFile && buffer[0]) {
      m_reading.SetSetupFilePath(buffer);
      fromIni = true;
    }
  }
  if (!fromIni) {
    const std::string defaultPath = GetDefaultSetupFilePath();
    m_reading.SetSetupFilePath(defaultPath);
    const std::string bundled = m_pHost->GetProgramFolder() + "Castview.psa";
    // The bundled file is copied only where no default file exists yet, and TRUE makes CopyFile
    // refuse to overwrite one. A failed copy is only logged, since the existence check below
    // creates a new file.
    if (!defaultPath.empty() && !SetupFileExists(defaultPath) && SetupFileExists(bundled) &&
        !CopyFile(bundled.c_str(), defaultPath.c_str(), TRUE)) {
      const std::string text = tw::os::CrtFormat("CProgramSetupManager::OnStartup failed to copy setup file '%s' to location '%s'.",
                                                 bundled.c_str(), defaultPath.c_str());
      CDiagnostics::LogError(text.c_str(), GetLastError(), CDiagnostics::LOG_ERRORS);
    }
  }
  if (!SetupFileExists(m_reading.m_strSetupFilePath)) {
    // Kept for the message, because CreateDefaultSetupFile puts the new name in m_reading.
    const std::string oldPath = m_reading.m_strSetupFilePath;
    if (!CreateDefaultSetupFile()) {
      ClearModified();
      return 0;
    }
    if (fromIni)
      ShowStartupMessage(tw::os::CrtFormat("The path %s is not valid. A default program setup file has been created at %s.",
                                           oldPath.c_str(), m_reading.m_strSetupFilePath.c_str()),
                         MB_OK | MB_ICONINFORMATION);
    else
      m_pHost->Pause(200);
  }
  // A status other than 0 and kSetupNotApplied leads, on the first pass, to a new default file and
  // a second try; on the second pass it ends in 0.
  for (int attempt = 0; attempt < 2; ++attempt) {
    const std::string tried = m_reading.m_strSetupFilePath;
    const LONG status = OpenPSAFile();
    ClearModified();
    if (status == 0) return 1;
    if (status == kSetupNotApplied) {
      // RestoreSetup has put back the path held in m_saved, so the path tried is set again and a
      // later save goes to that file.
      m_current.SetSetupFilePath(tried);
      m_pHost->RefreshTitle();
      m_pHost->PostConfigureInputs();
      return 1;
    }
    if (attempt == 0 && !CreateDefaultSetupFile()) return 0;
  }
  return 0;
}

void CProgramSetupManager::OnConfirmProgramSetupChange() {
  OutputDebugString("CProgramSetupManager::OnConfirmProgramSetupChange()\n");
  // Flips the prompt bit and leaves the other alone: 1 becomes 0, 3 becomes 2.
  m_current.m_nConfirmProgramSetupChange ^= kPromptToSaveSetupChanges;
  SetModified();
}

void CProgramSetupManager::OnOptionAlwaysSavePSA() {
  OutputDebugString("CProgramSetupManager::OnOptionAlwaysSavePSA()\n");
  m_current.m_nConfirmProgramSetupChange ^= kSaveSetupChangesOnExit;
  SetModified();
}

namespace {
// Any value other than 1 becomes 1, so 0 and 5 both give 1, where an exclusive-or with 1 would
// turn 5 into 4.
void Toggle(int& flag) { flag = flag == 1 ? 0 : 1; }
}  // namespace

void CProgramSetupManager::OnConfirmInstrumentConfigurationChange() {
  OutputDebugString("CProgramSetupManager::OnConfirmInstrumentConfigurationChange()\n");
  Toggle(m_current.m_bConfirmInstrumentConfigurationChange);
  SetModified();
}

void CProgramSetupManager::OnConfirmDisplaySetupChange() {
  Toggle(m_current.m_bConfirmDisplaySetupChange);
  SetModified();
}

void CProgramSetupManager::OnOverwriteOutputFileWarning() {
  OutputDebugString("CProgramSetupManager::OnOverwriteOutputFileWarning()\n");
  m_current.m_bOverwriteOutputFileWarning ^= 1;
  SetModified();
}

void CProgramSetupManager::OnCheckScanLength() {
  Toggle(m_current.m_bCheckScanLength);
  SetModified();
}

void CProgramSetupManager::OnCompareSerialNumbers() {
  Toggle(m_current.m_bCompareSerialNumbers);
  SetModified();
}

// True for 0 and 2, the values with the prompt bit clear; with 1 or 3 the prompt takes precedence.
bool CProgramSetupManager::IsAlwaysSaveEnabled() const {
  const int value = m_current.m_nConfirmProgramSetupChange;
  return value == 0 || value == kSaveSetupChangesOnExit;
}

bool CProgramSetupManager::IsAlwaysSaveChecked() const {
  // A value of 3 has the save bit too but does not count as checked, in line with the options
  // section of WriteReport.
  return m_current.m_nConfirmProgramSetupChange == kSaveSetupChangesOnExit;
}

}  // namespace CV2004
