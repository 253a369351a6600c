/*
 * Runs the file dialogs for setup files, reads and writes the files through the XML library, and
 * converts the paths they name. Reading checks in turn that the file exists, parses and has the
 * expected root element, and stops at the first failure. Writing goes to a staged file that is
 * committed only after the document has been written and closed. Texts and the root element come
 * from the caller's SSetupFileKind, so the same steps serve more than one program.
 */
#include "castview/hub/SetupFiles.h"

#include <cstdio>
#include <filesystem>
#include <memory>

#include "castview/hub/ClientManager.h"
#include "castview/hub/ProgramSetupData.h"
#include "libs/xml/TWLXML.h"
#include "platform/os/Files.h"
#include "platform/os/MessageBox.h"
#include "platform/os/NumberFormat.h"
#include "platform/os/SystemError.h"
#include "processing/launchers/folders/Folders.h"
#include "platform/utility/FileDialogVistaOptional.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace CV2004 {

namespace {

using TWUtility::CDiagnostics;

constexpr const char* kSetupFilter = "ASCII program setup files (*.psa)|*.psa||";

bool RunFileDialog(TWUtility::CFileDialogVistaOptional& dialog, std::string& chosen) {
  INT_PTR answer = IDCANCEL;
  {
    // The inner block ends the modal scope as soon as the dialog closes, before its answer is
    // looked at.
    CHubModalScope modal;
    answer = dialog.DoModal();
  }
  // On Cancel `chosen` keeps what the caller had in it.
  if (answer != IDOK) return false;
  chosen = static_cast<const char*>(dialog.GetPathName());
  return true;
}

// Tells the user, and the log, why the setup could not be saved.
void ReportSaveFailure(const SSetupFileKind& kind, const char* format, const std::string& path, DWORD error) {
  const std::string text = tw::os::CrtFormat(format, path.c_str());
  // With an error code the box gets the system's explanation on a second line, while the log takes
  // the code itself. Code 0 means no system reason is known, and the text stands alone.
  if (error != 0) {
    CDiagnostics::LogError(text.c_str(), error, CDiagnostics::LOG_ERRORS);
    ShowSetupError(text + "\n" + tw::os::SystemErrorText(error), kind.caption);
  } else {
    CDiagnostics::LogShown(text.c_str(), CDiagnostics::LOG_ERRORS);
    ShowSetupError(text, kind.caption);
  }
}

}  // namespace

std::string PathBesideSetupFile(const std::string& setupPath, const std::string& path) {
  // A colon as second character counts as a drive on any platform, so "C:\data\x.txt" stays as
  // given. With the setup at /data/run/a.psa, "x.txt" becomes /data/run/x.txt.
  const bool absolute = !path.empty() && (tw::os::IsPathSeparator(path[0]) || (path.size() > 1 && path[1] == ':'));
  if (path.empty() || absolute) return path;
  return tw::os::JoinPath(tw::os::FolderOfPath(setupPath), path);
}

std::string PathForSetupFile(const std::string& setupPath, const std::string& path) {
  namespace fs = std::filesystem;
  if (path.empty() || setupPath.empty()) return path;
  std::error_code error;
  // Both sides are made canonical so that two spellings of one folder, through ".." or a symbolic
  // link, compare equal. The weak form also accepts files that do not exist yet.
  const fs::path folder = fs::weakly_canonical(fs::absolute(setupPath, error).parent_path(), error);
  if (error) return path;
  const fs::path named = fs::weakly_canonical(fs::absolute(path, error), error);
  // Only a file directly in the setup's folder is shortened: beside /data/run/a.psa,
  // /data/run/log.txt becomes "log.txt", but /data/run/sub/log.txt stays whole.
  if (error || named.parent_path() != folder) return path;
  return named.filename().string();
}

bool KeepChangesBeforeOpening(bool modified, int confirm, const char* caption, const std::function<bool()>& save) {
  if (!modified) return true;
  // The prompt bit is tested first, so with both bits set the person is asked. With neither set
  // the function returns true without saving, and the changes are given up.
  if (confirm & kPromptToSaveSetupChanges) {
    const int answer =
        CastviewMessageBox(nullptr, "Save changes to program setup file?", caption, MB_YESNOCANCEL | MB_ICONQUESTION);
    // 0 means that the box could not be shown; it counts as Cancel, so that changes are not
    // dropped without an answer.
    if (answer == IDCANCEL || answer == 0) return false;
    return answer == IDNO || save();
  }
  return !(confirm & kSaveSetupChangesOnExit) || save();
}

bool SetupFileExists(const std::string& path) { return !path.empty() && IsFile(path.c_str()) != 0; }

void ShowSetupError(const std::string& text, const char* caption) {
  if (GetClientManager()) {
    CastviewMessageBox(nullptr, text.c_str(), caption, MB_OK | MB_ICONERROR);
  } else {
    ::MessageBox(nullptr, text.c_str(), caption, MB_OK | MB_ICONERROR);
  }
}

bool ChooseSetupFileToOpen(const std::string& current, std::string& chosen) {
  // A current path that no longer exists is not offered; the dialog then opens without a file
  // name.
  const std::string initial = SetupFileExists(current) ? current : "";
  TWUtility::CFileDialogVistaOptional dialog(TRUE, ".psa", initial.empty() ? nullptr : initial.c_str(),
                                             OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_ENABLESIZING,
                                             kSetupFilter, nullptr);
  return RunFileDialog(dialog, chosen);
}

bool ChooseSetupFileToSave(const SSetupFileKind& kind, const std::string& current, std::string& chosen) {
  // Unlike the open dialog, this one always has a name to offer: the kind's default takes the
  // place of a missing file.
  const std::string initial = SetupFileExists(current) ? current : kind.defaultFileName;
  TWUtility::CFileDialogVistaOptional dialog(FALSE, ".psa", initial.c_str(),
                                             OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_ENABLESIZING, kSetupFilter,
                                             nullptr);
  return RunFileDialog(dialog, chosen);
}

LONG ReadSetupFile(const SSetupFileKind& kind, const std::string& path, TWLXML::IDocObj* object) {
  if (!SetupFileExists(path)) {
    const std::string text =
        tw::os::CrtFormat("Cannot open the program setup file.  The path %s is not valid.", path.c_str());
    CDiagnostics::LogShown(text.c_str(), CDiagnostics::LOG_ERRORS);
    ShowSetupError(text, kind.caption);
    return kSetupPathNotValid;
  }
  std::unique_ptr<TWLXML::CReadDoc> doc(TWLXML::CDocFactory::CreateReadDoc(1));
  if (!doc) {
    CDiagnostics::Log("TWLXML::CDocFactory::CreateReadDoc() failed.", CDiagnostics::LOG_ERRORS);
    return kSetupNoReader;
  }
  if (doc->Open(path.c_str()) != 0) {
    const TWLXML::CReadError* error = doc->GetError();
    std::string text = error ? error->m_szReason : "";
    if (error && error->m_nLine > 0) {
      char where[64];
      std::snprintf(where, sizeof where, "%ld, position %ld", static_cast<long>(error->m_nLine),
                    static_cast<long>(error->m_nLinePosition));
      text += "\nError on line " + std::string(where) + " in \"" + path + "\".\n";
    }
    ShowSetupError(text, "Error parsing the XML file");
    doc->Close();
    return kSetupNotWellFormed;
  }
  LONG status = doc->GetRootNode(kind.rootElement, object);
  // The wrong root keeps its own status, as the user has been told about it here. Other failures
  // become XML_E_FAIL below without a box, so the caller sees one code for them.
  if (status == TWLXML::XML_E_WRONG_ROOT) {
    char root[256] = {};
    doc->GetRootName(root, sizeof root);
    ShowSetupError(tw::os::CrtFormat("%s is not a program setup file for %s.\nIts root element is \"%s\".\nExpected \"%s\".",
                                     path.c_str(), kind.programName, root, kind.rootElement),
                   kind.wrongRootCaption);
  } else if (status != 0) {
    status = TWLXML::XML_E_FAIL;
  }
  doc->Close();
  return status;
}

bool WriteSetupFile(const SSetupFileKind& kind, const std::string& path, TWLXML::IDocObj* object) {
  // Cleared first, so that a code found after a failed open is not left over from some earlier
  // call. The wording of the message depends on it.
  SetLastError(0);
  tw::os::StagedFile staged;
  if (!staged.Open(path)) {
    ReportSaveFailure(kind, GetLastError() ? "Failed to save settings to '%s'." : "Failed to save .psa file - '%s'.",
                      path, GetLastError());
    return false;
  }
  std::unique_ptr<TWLXML::CWriteDoc> doc(TWLXML::CDocFactory::CreateWriteDoc(0));
  if (!doc) {
    ReportSaveFailure(kind, "Save setup file failed -- '%s'.", path, 0);
    return false;
  }
  if (doc->Open(staged.WritePath().c_str()) != 0) {
    // Fetched before Close, which could change the last error.
    const DWORD error = GetLastError();
    doc->Close();
    ReportSaveFailure(kind, error ? "Failed to save settings to '%s'." : "Failed to save .psa file - '%s'.", path,
                      error);
    return false;
  }
  const LONG written = doc->AppendRootNode(kind.rootElement, object);
  // Close runs even when writing failed, and before the commit, so that the staged file is
  // finished before it replaces the old one.
  const LONG closed = doc->Close();
  // The order matters: Commit is reached only when both results are 0, so a failed write or close
  // never replaces the old file.
  if (written != 0 || closed != 0 || !staged.Commit()) {
    ReportSaveFailure(kind, "Failed to save settings to '%s'.", path, GetLastError());
    return false;
  }
  return true;
}

}  // namespace CV2004
