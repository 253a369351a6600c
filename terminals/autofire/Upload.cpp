#include "terminals/autofire/Upload.h"

#include <cerrno>
#include <cstring>

#include "platform/os/NumberFormat.h"
#include "terminals/autofire/Algorithm.h"
#include "terminals/autofire/ConfigurationTypes.h"
#include "terminals/autofire/Messages.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace ptaf {

using TWUtility::CDiagnostics;

const char* UploadOutcomeText(EUploadOutcome outcome) {
  switch (outcome) {
    case kUploadSucceeded: return "Upload complete.";
    case kUploadCancelled: return "Upload cancelled.";
    default: return "Upload failed - see error log.";
  }
}

CUpload::CUpload(const CSettings* settings) : m_pSettings(settings ? settings->Clone() : nullptr) {}

CUpload::~CUpload() {
  WaitForThread();
  AbandonOutput(dataFile);
}

int CUpload::ConfigurationType() const {
  return m_pSettings ? m_pSettings->m_ConfigurationType : kTypeWithoutSettings;
}

void CUpload::OnRxChar(char c) {
  CCmdThread::OnRxChar(c);
  if (replyProcessor) replyProcessor->OnRxChar(c);
}

DWORD CUpload::ThreadFunction() {
  if (m_pController) m_pController->SetBusy(true);
  SendToController(WM_PTAF_REFRESH_CONTROLS);
  m_bTakesCharacters = true;
  EUploadOutcome outcome = RunUpload();
  if (outcome != kUploadSucceeded && m_bCancelled) outcome = kUploadCancelled;
  m_bTakesCharacters = false;
  AbandonOutput(dataFile);
  SendToController(WM_PTAF_UPLOAD_ENDED, static_cast<WPARAM>(outcome),
                   m_strEndNote.empty() ? 0 : reinterpret_cast<LPARAM>(m_strEndNote.c_str()));
  return 0;
}

LRESULT CUpload::SendToController(UINT message, WPARAM wParam, LPARAM lParam) const {
  if (!m_pController || !m_pController->GetSafeHwnd()) return 0;
  return ::SendMessage(m_pController->GetSafeHwnd(), message, wParam, lParam);
}

int CUpload::ShowMessage(const std::string& text, UINT style) const {
  return static_cast<int>(SendToController(WM_PTAF_SHOW_MESSAGE, style, reinterpret_cast<LPARAM>(text.c_str())));
}

bool CUpload::AskFileNames() {
  fileNames.result = 0;
  SendToController(WM_PTAF_UPLOAD_FILE_NAME, 0, reinterpret_cast<LPARAM>(&fileNames));
  return fileNames.result == 1;
}

void CUpload::AnnounceFile(int total, const std::string& name) const {
  if (m_hProgress) ::SendMessage(m_hProgress, WM_PTAF_UPLOAD_FILE, static_cast<WPARAM>(total),
                                 reinterpret_cast<LPARAM>(name.c_str()));
}

void CUpload::HideProgress() const {
  if (m_hProgress) ::SendMessage(m_hProgress, WM_PTAF_UPLOAD_FILE, 0, 0);
}

void CUpload::AddRecentUpload(const std::string& path) const {
  SendToController(WM_PTAF_RECENT_UPLOAD, 0, reinterpret_cast<LPARAM>(path.c_str()));
}

bool CUpload::OpenOutput(CUploadOutputFile& file, const std::string& path) {
  if (file.Open(path)) return true;
  CDiagnostics::LogError(("Failed to open '" + file.PartialPath() + "' for writing.").c_str(),
                         static_cast<DWORD>(errno), CDiagnostics::LOG_ERRORS);
  return false;
}

bool CUpload::FinishOutput(CUploadOutputFile& file) {
  if (file.Finish()) return true;
  CDiagnostics::LogError(("Failed to complete '" + file.Path() + "'; what was uploaded is in '" + file.PartialPath() +
                          "'.").c_str(),
                         static_cast<DWORD>(errno), CDiagnostics::LOG_ERRORS);
  return false;
}

void CUpload::AbandonOutput(CUploadOutputFile& file) {
  if (!file.Abandon()) return;
  CDiagnostics::Log(("The upload to '" + file.Path() + "' did not end well; what was uploaded is in '" +
                     file.PartialPath() + "'.").c_str(),
                    CDiagnostics::LOG_ERRORS);
}

int CUpload::WriteText(CUploadOutputFile& file, const std::string& text) {
  FILE* handle = file.Handle();
  if (!handle) return 0;
  const std::size_t written = text.empty() ? 0 : std::fwrite(text.data(), 1, text.size(), handle);
  const bool flushed = std::fflush(handle) == 0;
  if (std::ferror(handle) || !flushed) {
    CDiagnostics::LogError("Failed to write to the disk.", static_cast<DWORD>(errno), CDiagnostics::LOG_ERRORS);
    return 0;
  }
  if (written != text.size()) {
    CDiagnostics::Log(tw::os::CrtFormat("Write failed: expected %d bytes, result %d bytes.",
                                        static_cast<int>(text.size()), static_cast<int>(written))
                          .c_str(),
                      CDiagnostics::LOG_ERRORS);
    return 0;
  }
  return 1;
}

void CUpload::AddEndNote(const std::string& note) {
  if (!m_strEndNote.empty()) m_strEndNote += "\n";
  m_strEndNote += note;
}

}  // namespace ptaf
