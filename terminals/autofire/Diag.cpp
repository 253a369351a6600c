#include "terminals/autofire/Diag.h"

#include <cerrno>
#include <cstdlib>

#include "platform/mfc/Afx.h"
#include "platform/os/Clock.h"
#include "platform/os/Files.h"
#include "platform/os/Handles.h"
#include "platform/os/NumberFormat.h"
#include "platform/os/Profile.h"
#include "platform/os/SystemError.h"
#include "platform/os/Waits.h"
#include "terminals/autofire/Algorithm.h"
#include "terminals/autofire/ConfigurationTypes.h"
#include "terminals/autofire/GetPrompt.h"
#include "terminals/autofire/Messages.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace ptaf {

using TWUtility::CDiagnostics;

namespace {
constexpr int kPauseMs = 20;
constexpr UINT kInformationIcon = 0x40;
constexpr const char* kSection = "Diagnostic Tests";
constexpr const char* kFolderKey = "default_folder";
}  // namespace

CDiag::~CDiag() {
  WaitForThread();
  Close();
}

std::vector<std::size_t> CDiag::Writes() const {
  std::lock_guard<std::mutex> hold(m_lock);
  return m_writes;
}

bool CDiag::FlushLocked() {
  if (!m_pFile || m_buffer.empty()) return !m_bWriteFailed;
  const std::size_t written = std::fwrite(m_buffer.data(), 1, m_buffer.size(), m_pFile);
  if (written != m_buffer.size() || std::fflush(m_pFile) != 0) m_bWriteFailed = true;
  else m_writes.push_back(written);
  m_buffer.clear();
  return !m_bWriteFailed;
}

void CDiag::Close() {
  std::lock_guard<std::mutex> hold(m_lock);
  FlushLocked();
  if (m_pFile && std::fclose(m_pFile) != 0) m_bWriteFailed = true;
  m_pFile = nullptr;
}

void CDiag::OnRxChar(char c) {
  std::lock_guard<std::mutex> hold(m_lock);
  if (!m_bRecording || !m_pFile || m_bWriteFailed) return;
  if (m_buffer.size() >= kBufferSize && !FlushLocked()) return;
  m_buffer.push_back(c);
}

void CDiag::StartDiagnostics() {
  m_bFailed = false;
  m_bStopped = false;
  const std::string ini = m_pController->GetIniFilePath();
  char stored[MAX_PATH] = {};
  GetPrivateProfileString(kSection, kFolderKey, "", stored, sizeof stored, ini.c_str());
  std::string folder = stored;
  if (folder.empty()) {
    const char* profile = std::getenv("USERPROFILE");
    folder = profile ? profile : "";
  }
  if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder += '/';
  CFileDialog dialog(FALSE, ".dia", nullptr, OFN_HIDEREADONLY, "Diagnostics Files (*.dia)|*.dia||", m_pController);
  dialog.m_ofn.lpstrInitialDir = folder.c_str();
  const INT_PTR result = dialog.DoModal();
  if (result != IDOK) {
    if (result != IDCANCEL)
      CDiagnostics::Log("Failed to persent dialog for diagnostic tests.", CDiagnostics::LOG_ERRORS);
    return;
  }
  const std::string path = dialog.GetPathName().str();
  bool append = false;
  if (tw::os::FileExists(path)) {
    const std::string question =
        "File '" + path + "' already exists.\n\nHit 'Yes' to overwrite, 'No' to append, 'Cancel' to cancel.";
    const int answer = m_pController->MessageBox(question.c_str(), "PortalkAF2", MB_YESNOCANCEL);
    if (answer != IDYES && answer != IDNO) return;
    append = answer == IDNO;
  }
  const std::size_t separator = path.find_last_of("/\\");
  if (separator != std::string::npos)
    WritePrivateProfileString(kSection, kFolderKey, path.substr(0, separator + 1).c_str(), ini.c_str());
  StartWithFile(path, append);
}

bool CDiag::StartWithFile(const std::string& path, bool append) {
  {
    std::lock_guard<std::mutex> hold(m_lock);
    m_strPath = path;
    m_bWriteFailed = false;
    m_buffer.clear();
    m_writes.clear();
    m_pFile = std::fopen(path.c_str(), append ? "ab" : "wb");
  }
  if (!m_pFile) {
    CDiagnostics::LogError("Failed to open file for diagnostic tests.", tw::os::ErrorFromErrno(errno),
                           CDiagnostics::LOG_ERRORS);
    m_pController->MessageBox("Failed to open file - see error log.", "PortalkAF2", kInformationIcon);
    return false;
  }
  if (!StartThread()) {
    Close();
    CDiagnostics::LogError("Failed to start thread for diagnostics tests.", GetLastError(), CDiagnostics::LOG_ERRORS);
    return false;
  }
  return true;
}

bool CDiag::SendAndWait(const char* command, int seconds) {
  m_pPromptWatcher->BeginSearch(false);
  if (!m_pController->SendString(command, kPauseMs)) {
    m_bFailed = true;
    return false;
  }
  const HANDLE handles[2] = {m_pPromptWatcher->Event(), m_pController->CancelEvent()};
  const DWORD result = WaitForMultipleObjects(2, handles, FALSE, static_cast<DWORD>(seconds) * 1000);
  if (result == WAIT_OBJECT_0) return true;
  if (result == WAIT_OBJECT_0 + 1) {
    m_bStopped = true;
    return false;
  }
  if (result == WAIT_TIMEOUT) {
    std::string trimmed = command;
    while (!trimmed.empty() && (trimmed.back() == '\r' || trimmed.back() == '\n')) trimmed.pop_back();
    CDiagnostics::Log(("Command '" + trimmed + "' timed out during diagnostic tests.").c_str(), CDiagnostics::LOG_ERRORS);
    m_bFailed = true;
    return false;
  }
  CDiagnostics::Log("Unexpected return value of WaitForMultipleObjects() in diagnostics.", CDiagnostics::LOG_ERRORS);
  return false;
}

bool CDiag::Send(const char* command, const char* name) {
  if (m_pController->SendString(command, kPauseMs)) return true;
  const std::string text = name ? std::string("Diagnostics failed to send '") + name + "' command."
                                : std::string("Diagnostics failed to send <CTRL>+C command.");
  CDiagnostics::Log(text.c_str(), CDiagnostics::LOG_ERRORS);
  m_bFailed = true;
  return false;
}

bool CDiag::Pause(int seconds) {
  const DWORD result = WaitForSingleObject(m_pController->CancelEvent(), static_cast<DWORD>(seconds) * 1000);
  if (result == WAIT_OBJECT_0) {
    m_bStopped = true;
    return false;
  }
  return true;
}

void CDiag::RunSequence() {
  const auto go = [this](bool step) { return step && !m_bStopped && !m_bFailed && !m_bWriteFailed; };
  switch (m_pController->ConfigurationType()) {
    case kHoldfast2plus:
      go(SendAndWait("ds\r\n", 10)) && go(SendAndWait("dh\r\n", 10)) && go(Send("vr\r\n", "vr")) && go(Pause(25)) &&
          go(Send("\x1b\r\n", nullptr)) && (Sleep(250), go(SendAndWait("flash map\r\n", 25)));
      break;
    case kAFM69:
    case kAFM72:
    case kSipper69:
    case kSipper72:
      go(SendAndWait("ds\r\n", 20)) && go(Send("j\r\n", "j")) && go(Pause(15)) && go(Send("\r\nfr\r\n", "fr")) &&
          go(Pause(25)) && go(Send("\x1b\r\n", nullptr)) && (Sleep(250), go(Send("vr\r\n", "vr"))) && go(Pause(25)) &&
          go(Send("\x1b\r\n", nullptr)) && (Sleep(250), true);
      break;
    case kAFM69plus:
    case kSipper69plus:
    case kAFM69plusV2:
    case kSipper69plusV2:
      go(SendAndWait("ds\r\n", 20)) && go(SendAndWait("DCal\r\n", 20)) && go(SendAndWait("TS\r\n", 20));
      break;
    case kAFM72plus:
    case kSipper72plus:
      CDiagnostics::Log("Diagnostic tests are not implemented for the TWL 72Plus Stowlog CTD.", CDiagnostics::LOG_ERRORS);
      break;
    default:
      CDiagnostics::Log("Diagnostics thread started with inappropriate configuration.  Exiting the thread.",
                        CDiagnostics::LOG_WARNINGS);
      break;
  }
}

DWORD CDiag::ThreadFunction() {
  m_bFailed = false;
  if (HANDLE cancel = m_pController->CancelEvent()) ResetEvent(cancel);
  m_pController->SetBusy(true);
  m_bTakesCharacters = true;
  ::SendMessage(m_pController->GetSafeHwnd(), WM_PTAF_REFRESH_CONTROLS, 0, 0);
  m_bRecording = true;
  if (!m_pController->WakeUpInstrument(false)) ::SendMessage(m_pController->GetSafeHwnd(), WM_PTAF_NOT_RESPONDING, 0, 0);
  else RunSequence();
  {
    std::lock_guard<std::mutex> hold(m_lock);
    m_bRecording = false;
  }
  Close();
  m_bTakesCharacters = false;
  if (m_bWriteFailed) {
    const std::string text = "Failed to write the diagnostics file '" + m_strPath + "'. The diagnostic tests have ended.";
    CDiagnostics::Log(text.c_str(), CDiagnostics::LOG_ERRORS);
    ::SendMessage(m_pController->GetSafeHwnd(), WM_PTAF_SHOW_MESSAGE, kInformationIcon,
                  reinterpret_cast<LPARAM>(text.c_str()));
  } else if (m_bFailed) {
    const char* text = "Disgnostic tests failed or timed out - see error log.";
    ::SendMessage(m_pController->GetSafeHwnd(), WM_PTAF_SHOW_MESSAGE, kInformationIcon, reinterpret_cast<LPARAM>(text));
  }
  m_pController->SetBusy(false);
  ::SendMessage(m_pController->GetSafeHwnd(), WM_PTAF_REFRESH_CONTROLS, 0, 0);
  return 0;
}

}  // namespace ptaf
