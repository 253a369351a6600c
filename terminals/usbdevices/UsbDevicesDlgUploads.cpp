// The main window's commands over whole uploads and all listed devices:
// Upload (one device, its dialog and file), Upload All (a file a device in
// one folder), Execute (every state read again, then the user's program with
// a list of the devices) and Options.
#include <filesystem>

#include "platform/builddlg/StandardDialogs.h"
#include "platform/os/DebugOutput.h"
#include "platform/os/Files.h"
#include "platform/os/KnownFolders.h"
#include "platform/os/NumberFormat.h"
#include "platform/os/Process.h"
#include "terminal/conversion/Convert.h"
#include "terminal/link/Application.h"
#include "terminal/link/Settings.h"
#include "terminal/link/TempFolder.h"
#include "terminals/usbdevices/Capture.h"
#include "terminals/usbdevices/CustomTask.h"
#include "terminals/usbdevices/DateTimeText.h"
#include "terminals/usbdevices/TemporaryFiles.h"
#include "terminals/usbdevices/UploadDialogs.h"
#include "terminals/usbdevices/UploadManager.h"
#include "terminals/usbdevices/UploadNames.h"
#include "terminals/usbdevices/UsbDevicesApp.h"
#include "terminals/usbdevices/UsbDevicesDlg.h"
#include "terminals/usbdevices/UsbResources.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace usbDevices {

using TWUtility::CDiagnostics;

namespace {

// False for an empty path, a missing folder or a plain file. The error_code overload turns a
// failed query into false where the other overload would throw.
bool IsFolder(const std::string& path) {
  std::error_code error;
  return !path.empty() && std::filesystem::is_directory(path, error);
}

// True for files and folders alike. A path that can't be queried counts as not existing, so it
// raises no overwrite question in Upload All.
bool Exists(const std::string& path) {
  std::error_code error;
  return std::filesystem::exists(path, error);
}

// Makes a folder ready to have a file name appended: "C:/Data" becomes "C:/Data/", while
// "C:\Data\" stays as it is. An empty folder stays empty, since a lone separator would point the
// name at the root.
std::string WithSeparator(std::string folder) {
  if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder += '/';
  return folder;
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The folder stored by the last upload, else the user's profile folder, else empty. Existence is
// not checked here, unlike in ChooseUploadAllFolder.
std::string UploadFolderSetting() {
  char stored[MAX_PATH] = "";
  TWTerminal::GetStringFromIniFile(TWTerminal::KEY_UPLOAD_FOLDER_USB, "", stored, sizeof stored);
  return stored[0] ? std::string(stored) : tw::os::EnvironmentVariable("USERPROFILE").value_or("");
}

// Browse callback. The selection can be set only once the dialog exists, hence the wait for
// BFFM_INITIALIZED. TRUE says that data is a path string and not an item ID list.
int PreselectFolder(HWND dialog, UINT message, LPARAM, LPARAM data) {
  if (message == BFFM_INITIALIZED) ::SendMessage(dialog, BFFM_SETSELECTION, TRUE, data);
  return 0;
}

CStringArray Lines(const std::vector<std::string>& texts) {
  CStringArray lines;
  for (const std::string& text : texts) lines.Add(text.c_str());
  return lines;
}

}  // namespace

// The common way out for a task that ends without a running upload: the task code is cleared and
// the controls come back. Paths that have disabled the controls must get here or call
// EnableForTask(true) themselves.
void CUsbDevicesDlg::EndTaskWithControlsEnabled() {
  m_nTask = TASK_NONE;
  EnableForTask(true);
}

// ---- Upload

void CUsbDevicesDlg::OnUpload() {
  if (m_pDiscovery->IsIdentificationBusy()) return;
  CDeviceListEntry* entry = m_pDiscovery->GetSelectedEntry();
  // The record supplies the type and serial number for the file name and the sizes for the
  // settings, so a device whose state was not read can't be uploaded from here.
  if (!entry || !entry->m_pRecord) return;
  const SInstrumentState& record = *entry->m_pRecord;
  const std::string name = DefaultUploadName(
      record.DeviceType, record.SerialNumber, TodayText("localtime_s failed - unable to add time to default file names."));
  const std::string folder = WithSeparator(UploadFolderSetting());
  const std::string initial = folder + name;
  CFileDialog files(FALSE, ".XML", initial.c_str(), OFN_HIDEREADONLY | OFN_ENABLESIZING, "XML files (*.xml)|*.xml||",
                    this);
  if (files.DoModal() != IDOK) return;
  // Owned here until the manager takes it over below. A cancelled dialog simply drops it, and
  // nothing has been changed by then.
  auto settings = std::make_unique<CUploadSettings>(record.Bytes, record.Samples);
  settings->m_strOutputPath = files.GetPathName().str().substr(0, 259);
  INT_PTR answer;
  if (record.DeviceType == "TWL97") {
    // The range by date in whole minutes, from now.
    TWUtility::dateTime now = LocalDateTime(tw::os::CurrentTime());
    // 14:37:52 becomes 14:37:00. Start and end begin as the same moment, and the dialog works on
    // these settings directly.
    now.second = 0;
    settings->m_dStartTime = settings->m_dEndTime = static_cast<double>(SecondsSince2000(now));
    CUpload97Dialog dialog(*settings, this);
    answer = dialog.DoModal();
  } else {
    CUpload83plusDialog dialog(*settings, this);
    dialog.m_strMemorySummary.Format("Bytes:\t\t%d\nSamples:\t%d\nSamples free:\t%d\nSample length\t%d", record.Bytes,
                                     record.Samples, record.SamplesFree, record.SampleLength);
    answer = dialog.DoModal();
  }
  if (answer != IDOK) return;
  // Stored only after both dialogs were confirmed, so a cancelled upload leaves the remembered
  // folder alone.
  TWTerminal::WriteStringToIniFile(TWTerminal::KEY_UPLOAD_FOLDER_USB, FolderOf(settings->m_strOutputPath).c_str());
  EnableForTask(false);
  // Once the manager accepts, the controls stay disabled on return. Without a manager, or when it
  // refuses, no upload will run to enable them, so that is done here.
  if (!m_pUploadManager || !m_pUploadManager->RequestSingleUpload(entry, std::move(settings))) EnableForTask(true);
}

// ---- Upload All

void CUsbDevicesDlg::OnUploadAll() {
  // A running capture must be ended first. Any answer but Yes leaves the capture, the task code
  // and the controls untouched.
  if (IsCapturing()) {
    if (MessageBox("Capture is not permitted during Upload All.\n\nEnd the capture?", kProgramName,
                   MB_YESNO | MB_ICONQUESTION) != IDYES)
      return;
    EndCapture();
    SetDlgItemText(IDC_CAPTURE_LABEL, "");
  }
  m_nTask = TASK_UPLOAD_ALL;
  EnableForTask(false);
  // The controls are disabled by now, and UploadAllIntoFolder enables them again on each path that
  // starts no uploads.
  UploadAllIntoFolder();
}

// Writes *folder only when it returns true. False means no usable starting folder, a cancelled
// dialog or a choice without a file system path; only the first of these shows a message.
bool CUsbDevicesDlg::ChooseUploadAllFolder(std::string* folder) {
  char stored[MAX_PATH] = "";
  TWTerminal::GetStringFromIniFile(TWTerminal::KEY_UPLOAD_FOLDER_USB, "", stored, sizeof stored);
  std::string chosen = stored;
  // A stored folder may have been deleted or sit on a removed drive, so it is checked before it is
  // preselected.
  if (!IsFolder(chosen)) chosen = tw::os::EnvironmentVariable("USERPROFILE").value_or("");
  if (!IsFolder(chosen)) {
    CString text;
    text.Format("Please ask your system administrator to set the environment variable '%s'.", "USERPROFILE");
    MessageBox(text, kProgramName, MB_OK | MB_ICONERROR);
    return false;
  }
  char name[MAX_PATH] = "";
  BROWSEINFO info;
  info.hwndOwner = m_hWnd;
  info.pszDisplayName = name;
  info.lpszTitle = "Select Folder for Upload All";
  info.ulFlags = BIF_NEWDIALOGSTYLE;
  info.lpfn = &PreselectFolder;
  // The callback gets this bare pointer as its data, so chosen must stay alive and unchanged until
  // SHBrowseForFolder returns.
  info.lParam = reinterpret_cast<LPARAM>(chosen.c_str());
  LPITEMIDLIST list = SHBrowseForFolder(&info);
  if (!list) return false;
  char path[MAX_PATH] = "";
  const BOOL got = SHGetPathFromIDList(list, path);
  // The caller owns the returned list. Freeing it before looking at the result covers both
  // outcomes.
  ILFree(list);
  if (!got) return false;
  *folder = path;
  TWTerminal::WriteStringToIniFile(TWTerminal::KEY_UPLOAD_FOLDER_USB, path);
  return true;
}

// Works in three steps: name a file for each listed device, put the questions to the user, then
// hand the devices to the manager. Nothing is requested before all questions are answered, so a No
// cancels the whole run and not just one device.
void CUsbDevicesDlg::UploadAllIntoFolder() {
  std::string folder;
  if (!ChooseUploadAllFolder(&folder)) {
    EndTaskWithControlsEnabled();
    return;
  }
  folder = WithSeparator(folder);
  const std::string date = TodayText("localtime_s failed - unable to add date to default file names.");
  CDeviceDictionary& dictionary = m_pDiscovery->GetDictionary();
  std::vector<CDeviceListEntry*> entries;
  std::vector<std::string> overwrite, noInformation;
  int counted = 0;
  for (int i = 0; i < m_list.GetCount(); ++i) {
    const auto* item = static_cast<const CListBoxItemData*>(m_list.GetItemDataPtr(i));
    // A row holds only the device's instance ID; the entry itself lives in the discovery's
    // dictionary. Rows without data or without a dictionary entry are skipped.
    const auto found = item ? dictionary.find(item->m_strDeviceInstanceID) : dictionary.end();
    if (found == dictionary.end()) continue;
    CDeviceListEntry* entry = found->second.get();
    OutputDebugString(("Upload All - processing device:" + entry->m_strDeviceInstanceID).c_str());
    // Added before the check below, so devices without type or serial number are offered to the
    // manager too, and its answer decides whether they count.
    entries.push_back(entry);
    if (entry->m_strDeviceType.empty() || entry->m_strSerialNumber.empty()) {
      noInformation.push_back(entry->m_strDeviceInstanceID);
      continue;
    }
    const std::string path = folder + DefaultUploadAllName(entry->m_strDeviceType, entry->m_strSerialNumber, date);
    if (Exists(path)) overwrite.push_back(path);
    entry->m_strUploadPath = path;
    ++counted;
    // For this conversion type a second file beside the XML matters as well, so one device can add
    // two lines to the overwrite question.
    if (TWTerminal::CConvert::GetConvertType(entry->m_strDeviceType.c_str(), 0) == TWTerminal::CONVERT_TWL83PLUS &&
        Exists(AscTwinOf(path)))
      overwrite.push_back(AscTwinOf(path));
  }
  if (!overwrite.empty() &&
      TWBuildDlg::CMultipleMessagesDlg::DisplayDialog(Lines(overwrite), "Overwrite the following files?", "Upload All",
                                                      TWBuildDlg::CMultipleMessagesDlg::kYesNo, this) != IDOK) {
    EndTaskWithControlsEnabled();
    return;
  }
  if (!noInformation.empty()) {
    // With three devices of which one lacks its serial number, counted is 2 and the user is asked
    // whether to go on. With counted at 0 there is nothing to ask. No overwrite question came
    // before it either, as paths are listed only for counted devices.
    if (counted == 0) {
      MessageBox("No device type and serial number obtained for any devices.  Upload cancelled.", "Upload All",
                 MB_OK | MB_ICONINFORMATION);
      EndTaskWithControlsEnabled();
      return;
    }
    if (TWBuildDlg::CMultipleMessagesDlg::DisplayDialog(
            Lines(noInformation), "No device type and serial number obtained for the following devices.  Continue with upload?",
            "Upload All", TWBuildDlg::CMultipleMessagesDlg::kYesNo, this) != IDOK) {
      EndTaskWithControlsEnabled();
      return;
    }
  }
  // Also stays 0 when the device list is empty, in which case no question was shown.
  int accepted = 0;
  for (CDeviceListEntry* entry : entries)
    if (m_pUploadManager && m_pUploadManager->RequestMultipleUploads(entry)) ++accepted;
  // No run starts when the manager took none: nothing else would enable the controls.
  if (accepted == 0) {
    EnableForTask(true);
    return;
  }
  // Started only after every device was requested. The controls remain disabled on return.
  m_pUploadManager->StartUploads();
}

// ---- Execute and Options

void CUsbDevicesDlg::OnExecute() {
  m_nTask = TASK_CUSTOM;
  // Both workers are made on first use and kept for later runs. The reader comes first because the
  // pass object is given a plain pointer to it.
  if (!m_pStateReader) {
    m_pStateReader = std::make_unique<CGetInstrumentState>(this);
    m_pStateReader->CreateParserWindow();
  }
  if (!m_pAllStates)
    m_pAllStates = std::make_unique<CGetAllInstrumentStates>(m_pStateReader.get(), &m_pDiscovery->GetDictionary(),
                                                             &m_list, m_hWnd);
  // The pass reads one device after another with the state reader: no other
  // read may start meanwhile.
  EnableForTask(false);
  // A successful start returns at once, and the task continues in OnAllStatesDone when the pass
  // reports back.
  if (!m_pAllStates->StartPass()) {
    CDiagnostics::LogError("OnButtonUploadAll() failed to start thread.", GetLastError(), CDiagnostics::LOG_ERRORS);
    EndTaskWithControlsEnabled();
  }
}

// A nonzero wParam means the pass could not run, with lParam an optional text for the status row;
// a null one clears the row.
void CUsbDevicesDlg::OnAllStatesDone(WPARAM wParam, LPARAM lParam) {
  if (wParam) {
    SetStatusText(lParam ? reinterpret_cast<const char*>(lParam) : "");
    EndTaskWithControlsEnabled();
    return;
  }
  if (m_nTask == TASK_CUSTOM) {
    // It reports its own failures and returns nothing, so the controls are enabled whatever the
    // outcome.
    DoExecuteCustomTask();
    EndTaskWithControlsEnabled();
    return;
  }
  // No enabling here: uploads may now be running, and UploadAllIntoFolder deals with the cases
  // where none are.
  UploadAllIntoFolder();
}

void CUsbDevicesDlg::DoExecuteCustomTask() {
  if (m_list.GetCount() == 0) {
    MessageBox("No devices connected!", kProgramName, MB_OK | MB_ICONINFORMATION);
    return;
  }
  char path[MAX_PATH] = "";
  // With 0 as the number, Windows picks a unique name and creates the empty file at once. It is
  // therefore registered as temporary right away, before any of the later returns.
  if (!GetTempFileNameA(TWTerminal::GetTempFolder(), "EXE", 0, path)) {
    CDiagnostics::LogError("GetTempFileName failed in CUsbDevicesDlg::DoExecuteCustomTask().", GetLastError(),
                           CDiagnostics::LOG_DEVELOPER_DEBUGGING_MESSAGES);
    MessageBox("Failed.  See error log for details.", kProgramName, MB_OK | MB_ICONERROR);
    return;
  }
  CDiagnostics::Log(path, CDiagnostics::LOG_INFORMATION);
  AddTemporaryFile(path);
  m_strDeviceListPath = path;
  std::vector<SDeviceListItem> devices;
  CDeviceDictionary& dictionary = m_pDiscovery->GetDictionary();
  for (int i = 0; i < m_list.GetCount(); ++i) {
    const auto* item = static_cast<const CListBoxItemData*>(m_list.GetItemDataPtr(i));
    const auto found = item ? dictionary.find(item->m_strDeviceInstanceID) : dictionary.end();
    if (found == dictionary.end()) continue;
    const CDeviceListEntry& entry = *found->second;
    SDeviceListItem device;
    device.symbolicLink = entry.m_strSymbolicLink;
    // A device whose state was not read is still listed, with its symbolic link alone.
    if (entry.m_pRecord) {
      device.hasRecord = true;
      device.deviceType = entry.m_pRecord->DeviceType;
      device.serialNumber = entry.m_pRecord->SerialNumber;
      device.statePath = entry.m_pRecord->SourcePath;
    }
    devices.push_back(device);
  }
  const std::string text = DeviceListText(devices, UtcStamp());
  // Binary mode writes the text byte for byte, without line end translation.
  std::FILE* file = std::fopen(path, "wb");
  if (!file || std::fwrite(text.data(), 1, text.size(), file) != text.size() || std::fclose(file) != 0) {
    CDiagnostics::LogError("Failed to open a temporary file for writing", tw::os::ErrorFromErrno(errno),
                           CDiagnostics::LOG_ERRORS);
    if (file) std::fclose(file);
    MessageBox("Failed - see error log for details.", kProgramName, MB_OK | MB_ICONERROR);
    return;
  }
  // The process is started from arguments, which carry no quotes. The quoted commandLine serves
  // only the error log.
  std::vector<std::string> arguments;
  std::string commandLine;
  if (!m_strCustomTaskPath.IsEmpty()) {
    // The user's program gets the list's path as its sole argument, whereas the viewer below
    // expects it behind -Path=.
    arguments = {m_strCustomTaskPath.str(), path};
    commandLine = "\"" + m_strCustomTaskPath.str() + "\" \"" + path + "\"";
  } else {
    CDiagnostics::Log("No custom application is set.  Launching a temporary file file viewer.",
                      CDiagnostics::LOG_INFORMATION);
    const std::string folder = GetModuleFolder();
    if (folder.empty()) {
      CDiagnostics::LogError("GetModuleFileName failed.", GetLastError(), CDiagnostics::LOG_ERRORS);
      MessageBox("Failed - see error log.", kProgramName, MB_OK | MB_ICONERROR);
      return;
    }
    arguments = {folder + "TWLTempFileViewer", std::string("-Path=") + path};
    commandLine = "\"" + folder + "TWLTempFileViewer\" -Path=\"" + path + "\"";
  }
  tw::os::StartedProcess started;
  if (!tw::os::StartProcess(arguments, tw::os::ProcessOptions(), &started)) {
    CDiagnostics::LogError(tw::os::CrtFormat("Failed to launch %s.", commandLine.c_str()).c_str(), GetLastError(),
                           CDiagnostics::LOG_ERRORS);
    MessageBox("Failed!! See error log.", kProgramName, MB_OK | MB_ICONERROR);
    return;
  }
  auto run = std::make_unique<CCustomTaskRun>(started.process, path);
  // The window keeps the run while its thread works. If the thread doesn't start, the run object
  // is destroyed on return, though the program was already launched.
  if (run->StartThread()) m_customRuns.push_back(std::move(run));
}

void CUsbDevicesDlg::OnOptions() {
  COptionsDialog dialog(this);
  // The dialog edits a copy, so Cancel changes neither the member nor the stored setting. An empty
  // path makes Execute fall back to the viewer.
  dialog.m_strExecutePath = m_strCustomTaskPath;
  if (dialog.DoModal() != IDOK) return;
  m_strCustomTaskPath = dialog.m_strExecutePath;
  TWTerminal::WriteStringToIniFile(TWTerminal::KEY_USB_OPTIONS_EXECUTE_PATH, m_strCustomTaskPath);
}

}  // namespace usbDevices
