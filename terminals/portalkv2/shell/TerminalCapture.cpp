/*
 * Gathers received bytes in a fixed buffer and writes them to an archive file block by block.
 * Begin chooses and creates the file and sets the state, Put fills the buffer and writes it when
 * it is full, and End writes the rest and closes. The state is atomic and read without the lock;
 * the file, the count and the failure flag are changed under m_lock.
 */
#include "terminals/portalkv2/shell/TerminalCapture.h"

#include "platform/os/Clock.h"
#include "platform/os/DebugOutput.h"
#include "platform/os/Files.h"
#include "platform/os/NumberFormat.h"
#include "terminal/link/Application.h"
#include "terminal/link/Settings.h"
#include "terminals/portalkv2/shell/DialogFolders.h"
#include "terminals/portalkv2/shell/Portalk95MainFrm.h"
#include "terminals/portalkv2/shell/ShellApp.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace PT95 {

namespace {

constexpr unsigned kStatusPane = 3;
// The reader thread's last bytes reach the buffer before it is written out.
constexpr DWORD kSettleMs = 100;

void SetCaptureStatus(const std::string& text) {
  if (CPortalk95MainFrm* frame = GetMainFrame()) frame->SetStatusPaneText(kStatusPane, text.c_str());
}

}  // namespace

CTerminalCapture::CTerminalCapture(CWnd& owner, UINT writeFailed) : m_owner(owner), m_writeFailed(writeFailed) {
  InitializeCriticalSection(&m_lock);
}

CTerminalCapture::~CTerminalCapture() {
  // End still takes the lock, so it has to run before the critical section is deleted.
  if (m_nState != kOff) End();
  DeleteCriticalSection(&m_lock);
}

std::string CTerminalCapture::Path() const {
  tw::os::CriticalSectionLock hold(m_lock);
  return m_pFile ? m_pFile->GetFullPath() : std::string();
}

// A short write counts as failed. The count goes back to 0 either way, so a failed block is
// dropped and not tried again.
bool CTerminalCapture::WriteBufferLocked() {
  if (!m_pFile || m_nCount == 0) {
    m_nCount = 0;
    return true;
  }
  DWORD written = 0;
  const bool whole = m_pFile->Write(m_buffer, m_nCount, &written) && written == m_nCount;
  m_nCount = 0;
  return whole;
}

void CTerminalCapture::Put(char c) {
  if (m_nState == kOff) return;
  // Every byte as it came, whichever way it went.
  tw::os::CriticalSectionLock hold(m_lock);
  if (!m_pFile || m_bFailed) return;
  // The full buffer is written when the next byte arrives: of 1300 bytes, the 513th and the 1025th
  // each write 512, and End writes the last 276. After a failure m_bFailed turns further bytes
  // away, so the owner gets one message per capture.
  if (m_nCount == kBufferSize && !WriteBufferLocked()) {
    m_bFailed = true;
    m_owner.PostMessage(m_writeFailed);
    return;
  }
  m_buffer[m_nCount++] = c;
}

int CTerminalCapture::Begin(int mode) {
  const std::string folder = StartFolderOfKey(TWTerminal::KEY_CAPTURE_PATH);
  CFileDialog dialog(FALSE, ".cap", nullptr, OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_ENABLESIZING,
                     "Text Files (*.cap)|*.cap||", GetMainFrame());
  dialog.m_ofn.lpstrInitialDir = folder.c_str();
  const INT_PTR answer = dialog.DoModal();
  if (answer == IDCANCEL) return 0;
  if (answer != IDOK) OutputDebugString("The capture's file dialog could not be shown.\n");
  const std::string path = answer == IDOK ? dialog.GetPathName().str() : std::string();
  // A running capture goes on while the dialog is open and after Cancel; it ends only here, before
  // the new file is created.
  if (m_nState != kOff) End();

  auto archive = std::make_unique<TWTerminal::CPortalkArchive>();
  DWORD error = 0;
  if (!archive->SetFullPath(path.c_str(), static_cast<int>(path.size() + 1)) || !archive->CreateInitial(&error)) {
    TWTerminal::PortalkMessageBox("Failed to initialize the archive for capture.", MB_OK);
    return 0;
  }
  {
    tw::os::CriticalSectionLock hold(m_lock);
    m_pFile = std::move(archive);
    m_nCount = 0;
    m_bFailed = false;
  }
  // Set after the file is in place, since Put drops bytes while the state is kOff.
  m_nState = mode;
  // For "/data/cast.cap" the pane shows "cast.cap" and the settings key gets "/data/".
  const std::size_t separator = tw::os::LastPathSeparator(path);
  const std::string name = separator == std::string::npos ? path : path.substr(separator + 1);
  SetCaptureStatus(tw::os::CrtFormat("%s %s.", "Capturing to", name.c_str()));
  if (separator != std::string::npos)
    TWTerminal::WriteStringToIniFile(TWTerminal::KEY_CAPTURE_PATH, path.substr(0, separator + 1).c_str());
  return 1;
}

void CTerminalCapture::End() {
  // Put still accepts bytes in this state, so those arriving during the wait reach the buffer.
  m_nState = kClosing;
  CWaitCursor wait;
  Sleep(kSettleMs);
  std::unique_ptr<TWTerminal::CPortalkArchive> closing;
  {
    tw::os::CriticalSectionLock hold(m_lock);
    if (!m_bFailed && !WriteBufferLocked())
      TWUtility::CDiagnostics::LogError("Failed to write the end of the capture.", GetLastError(),
                                        TWUtility::CDiagnostics::LOG_ERRORS);
    if (m_pFile) m_pFile->Close();
    // The move leaves m_pFile null, which makes Put return although the state is not yet kOff.
    closing = std::move(m_pFile);
  }
  Sleep(kSettleMs);
  closing.reset();
  m_nState = kOff;
  SetCaptureStatus("");
}

}  // namespace PT95
