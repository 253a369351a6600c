// The controller's side of the uploads: the Upload command, the requests an
// upload makes of the user through the window messages, the end of an
// upload, and the recently uploaded files.
#include <cstdlib>
#include <filesystem>

#include "platform/os/DebugOutput.h"
#include "platform/os/Handles.h"
#include "platform/os/NumberFormat.h"
#include "terminal/link/QueryOverwriteMultipleFilesDialog.h"
#include "terminals/autofire/Algorithm.h"
#include "terminals/autofire/HeaderForm.h"
#include "terminals/autofire/ProgramSetupManager.h"
#include "terminals/autofire/RecentFiles.h"
#include "terminals/autofire/UploadGUI.h"
#include "terminals/autofire/UploadParametersDialog.h"
#include "terminals/autofire/upload72plus/Upload72plusDialog.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace ptaf {

using TWUtility::CDiagnostics;

namespace {

constexpr const char* kCaption = "PortalkAF2";
constexpr const char* kUpload72plusProgram = "PortalkAF V2";

void Log(const std::string& text, int level) { CDiagnostics::Log(text.c_str(), level); }

struct SFileKind {
  const char* filter;
  const char* extension;
};

// Any kind other than the AFM and XML ones falls to the default and is treated as a hex file. The
// filter is the text and pattern pair a CFileDialog expects, separated by '|' and closed by '||'.
SFileKind FileKindOf(int kind) {
  switch (kind) {
    case kUploadAfmFile: return {"Afm Files (*.afm)|*.afm||", ".afm"};
    case kUploadXmlFile: return {"XML Files (*.xml)|*.xml||", ".xml"};
    default: return {"Hex Files (*.hex)|*.hex||", ".hex"};
  }
}

// The error_code overload reports a failure instead of throwing, so a path that cannot be examined
// counts as absent and raises no overwrite question.
bool Exists(const std::string& path) {
  std::error_code code;
  return std::filesystem::exists(path, code);
}

// The files a several-files upload would replace: the path and its .hex (an
// XML upload), or each number's .hex and, for an XML upload, its .XML.
CStringArray ExistingOutputs(const SUploadGetFileNames& request) {
  CStringArray existing;
  const auto add = [&](const std::string& path) {
    if (Exists(path)) existing.Add(path.c_str());
  };
  if (!request.severalFiles) {
    add(request.GetPath());
    add(request.GetHexPath());
    return existing;
  }
  // The range includes both ends: for an XML upload, first 3 and last 5 test six paths, a .hex and
  // an .XML for each of 3, 4 and 5. The 64-bit counter can step past the largest int, so the loop
  // still ends when last is that value; first above last tests nothing.
  for (long long n = request.first; n <= request.last; ++n) {
    add(request.GetNumberedHexPath(static_cast<int>(n)));
    if (request.fileKind == kUploadXmlFile) add(request.GetNumberedXmlPath(static_cast<int>(n)));
  }
  return existing;
}

// The separator is dropped: "C:/data/cast.hex" gives "C:/data", and a bare file name gives an
// empty string.
std::string FolderOf(const std::string& path) {
  const std::size_t separator = path.find_last_of("/\\");
  return separator == std::string::npos ? std::string() : path.substr(0, separator);
}

}  // namespace

// ---- the command

void CAlgorithm::OnUpdateUpload(CCmdUI* cmdUI) { cmdUI->Enable(CurrentRules().upload); }

// The earlier worker is stopped before its progress window is destroyed, and the cancel event is
// reset only then, so that a Cancel meant for an earlier command cannot end the new upload at its
// first wait. When no worker can be made, the refusal text filled in by CreateUpload is both
// logged and shown.
void CAlgorithm::OnUpload() {
  if (m_bBusy) return Focus2Edit();
  StopWorker();
  DestroyUploadGUI();
  if (m_hCancelEvent) ResetEvent(m_hCancelEvent);
  std::string refusal;
  std::unique_ptr<CUpload> created = CreateUpload(Settings(), m_nTarget == kTargetFiringController, &refusal);
  if (!created) {
    Log(refusal, CDiagnostics::LOG_ERRORS);
    ShowBox(refusal, MB_ICONINFORMATION);
    return Focus2Edit();
  }
  StartUpload(std::move(created));
}

void CAlgorithm::StartUpload(std::unique_ptr<CUpload> created) {
  // Ownership moves to the controller further down, so this plain pointer is what the rest of the
  // method uses; it stays valid as long as the worker remains the current one.
  CUpload* upload = created.get();
  CreateUploadGUI(upload, this);
  upload->SetController(this);
  upload->SetPromptWatcher(&m_PromptWatcher);
  SetCurrentWorker(std::move(created));
  // Without a running thread the progress window has nothing to show, so both failures close it
  // here. The worker object itself stays the current one until another replaces it.
  if (!upload->InitializeUpload()) {
    DestroyUploadGUI();
  } else if (!upload->StartThread()) {
    CDiagnostics::LogError("Failed to start upload thread.", GetLastError(), CDiagnostics::LOG_ERRORS);
    DestroyUploadGUI();
  }
  Focus2Edit();
}

void CAlgorithm::OnRecentUploads() { ShowRecentUploadsDialog(this); }

// ---- the upload's requests

LRESULT CAlgorithm::OnUploadMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  // Most requests carry a pointer to a structure that the handler fills in, so the sender has to
  // keep it alive until the message has been handled. A null pointer is usually still answered
  // with 1, so the outcome must be read from the structure and not from the return value.
  switch (message) {
    case WM_PTAF_UPLOAD_PARAMETERS:
      if (lParam) RunUploadParametersDialog(*reinterpret_cast<SUploadSelection*>(lParam), this);
      return 1;
    case WM_PTAF_MOORED_MODE:
      if (lParam) AskMooredModeUploadOption(this, *reinterpret_cast<SUploadSelection*>(lParam));
      return 1;
    case WM_PTAF_UPLOAD_FILE_NAME:
      if (lParam) OnGetUploadFileName(*reinterpret_cast<SUploadGetFileNames*>(lParam));
      return 1;
    case WM_PTAF_HEADER_INFORMATION:
      if (lParam) OnAskHeaderInformation(*reinterpret_cast<SHeaderFormReply*>(lParam));
      return 1;
    case WM_PTAF_UPLOAD72PLUS_DIALOG:
      if (!lParam) {
        Log("ERROR: bad pointer in CAlgorithm::OnDisplayUpload72plusDialog.", CDiagnostics::LOG_ERRORS);
        return 0;
      }
      OnDisplayUpload72plusDialog(*reinterpret_cast<PT95::SUpload72plusDialogData*>(lParam));
      return 1;
    case WM_PTAF_RECENT_UPLOAD:
      if (lParam) {
        const char* path = reinterpret_cast<const char*>(lParam);
        AddRecentUpload(path, true, GetIniFilePath());
        OutputDebugString((std::string(path) + "\n").c_str());
      }
      return 1;
    case WM_PTAF_UPLOAD_ENDED:
      OnUploadEnded(static_cast<EUploadOutcome>(wParam), reinterpret_cast<const char*>(lParam));
      return 1;
    default: return 0;
  }
}

// The result is 1 for a chosen path and 2 for a cancelled one. Answering No to the overwrite
// question goes round the loop and shows the file dialog again, now in the folder just picked;
// Cancel there ends the request.
void CAlgorithm::OnGetUploadFileName(SUploadGetFileNames& request) {
  SUploadDialogOptions options;
  CProgramSetupManager::ReadUploadDialogSettings(options);
  std::string folder = options.folder;
  if (folder.empty()) {
    // getenv gives null for an unset variable, which must not be assigned to a std::string; the
    // folder then stays empty and the dialog chooses its own.
    const char* profile = std::getenv("USERPROFILE");
    folder = profile ? profile : "";
  }
  // A single file: the file dialog asks before it replaces one.
  const bool several = request.fileKind == kUploadXmlFile || request.severalFiles;
  const SFileKind kind = FileKindOf(request.fileKind);
  for (;;) {
    // Needed on every round, because FolderOf strips the separator again: "C:/data" becomes
    // "C:/data/".
    if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder += '/';
    DWORD flags = OFN_HIDEREADONLY | OFN_ENABLESIZING;
    // The dialog could only ask about the one path it returns, while these uploads may replace
    // several files, so they are checked together after it closes.
    if (!several) flags |= OFN_OVERWRITEPROMPT;
    CFileDialog dialog(FALSE, kind.extension, nullptr, flags, kind.filter, this);
    // The dialog keeps only the pointer, so folder must not change until DoModal has returned.
    dialog.m_ofn.lpstrInitialDir = folder.c_str();
    const INT_PTR result = dialog.DoModal();
    request.result = result == IDOK ? 1 : 2;
    if (result != IDOK) return;
    request.SetPath(static_cast<LPCTSTR>(dialog.GetPathName()));
    folder = FolderOf(request.GetPath());
    // Stored before the overwrite question, so the folder is remembered even when the user then
    // declines.
    CProgramSetupManager::WriteUploadFolder(folder);
    if (!several) return;
    const CStringArray existing = ExistingOutputs(request);
    if (existing.GetSize() == 0) return;
    int answer = IDNO;
    if (existing.GetSize() == 1) {
      answer = MessageBox(tw::os::CrtFormat("OK to overwrite '%s'?", static_cast<LPCTSTR>(existing[0])).c_str(),
                          kCaption, MB_YESNOCANCEL | MB_ICONQUESTION);
    } else {
      answer = TWTerminal::CQueryOverwriteMultipleFilesDialog::DisplayDialog(existing, this);
    }
    if (answer == IDYES) return;
    request.result = 2;
    if (answer == IDCANCEL) return;
  }
}

void CAlgorithm::OnAskHeaderInformation(SHeaderFormReply& request) {
  const CSettings* settings = Settings();
  const SHeaderForm form = settings ? settings->m_HeaderForm : SHeaderForm();
  std::string text;
  const int result = CHeaderInformationDialog::Run(form, this, text);
  request.result = result;
  OutputDebugString((text + "\n").c_str());
  // Cleared first, so that a form left without OK hands back no text from before.
  request.text.clear();
  if (result == IDOK) request.text.assign(text.begin(), text.end());
}

void CAlgorithm::OnDisplayUpload72plusDialog(PT95::SUpload72plusDialogData& request) {
  // The options start from the request's own values before the stored settings are read into them,
  // and the merged result goes back into the request for the dialog to edit. The settings are
  // written again only after OK.
  SUploadDialogOptions options;
  options.folderOption = request.folderOption;
  options.blockSize = request.blockSize;
  options.folder = request.folder;
  CProgramSetupManager::ReadUploadDialogSettings(options);
  request.folderOption = options.folderOption;
  request.blockSize = options.blockSize;
  request.folder = options.folder;
  request.baudRate = m_nBaudRate;
  request.programName = kUpload72plusProgram;
  PT95::CUpload72plusDialog dialog(&request, nullptr);
  const int result = static_cast<int>(dialog.DoModal());
  if (result == IDOK) {
    options.folderOption = request.folderOption;
    options.blockSize = request.blockSize;
    options.folder = request.folder;
    CProgramSetupManager::WriteUploadDialogSettings(options);
  }
  request.result = result;
}

void CAlgorithm::OnUploadEnded(EUploadOutcome outcome, const char* note) {
  // The busy flag goes down before the tool bar is updated, because the enable rules depend on it.
  // The progress window is closed before the message box opens, and the echo is turned on again in
  // case it was switched off during the upload.
  m_bBusy = false;
  UpdateToolBar();
  DestroyUploadGUI();
  m_bEcho = true;
  std::string text = UploadOutcomeText(outcome);
  if (note && *note) text += std::string("\n\n") + note;
  // An upload that failed because the port went away says so last.
  if (outcome == kUploadFailed) text = WithPortReason(text);
  // A success with a note is shown as a warning, and an empty note counts as none. A cancelled
  // upload is information, and any other outcome an error.
  const UINT style = outcome == kUploadSucceeded ? (note && *note ? MB_ICONWARNING : MB_ICONINFORMATION)
                     : outcome == kUploadCancelled ? MB_ICONINFORMATION
                                                   : MB_ICONERROR;
  ShowBox(text, style);
  Focus2Edit();
}

}  // namespace ptaf
