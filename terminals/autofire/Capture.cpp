/*
 * Writes received bytes to a file the user picks, by way of a 512-byte buffer. BeginCapture
 * creates the archive and installs it under the lock, Store fills the buffer, FlushLocked empties
 * it into the archive, and EndCapture and the destructor flush the rest before they close. The
 * functions whose names end in Locked take no lock themselves: the caller must already hold
 * m_lock, which is not recursive.
 */
#include "terminals/autofire/Capture.h"

#include <cstdlib>

#include "platform/os/DebugOutput.h"
#include "platform/os/Profile.h"

namespace ptaf {

namespace {

constexpr const char* kSection = "Capture";
constexpr const char* kFolderKey = "default_capture_folder";

// A stored folder wins over USERPROFILE; an empty entry or the NOT_FOUND marker counts as none.
// The result ends in a slash unless it is empty: D:\casts becomes D:\casts/.
std::string StartFolder(const std::string& iniPath) {
  const char* profile = std::getenv("USERPROFILE");
  std::string folder = profile ? profile : "";
  char stored[260] = {};
  GetPrivateProfileString(kSection, kFolderKey, "", stored, sizeof stored, iniPath.c_str());
  if (stored[0] && std::string(stored) != "<NOT_FOUND>") folder = stored;
  if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder += '/';
  return folder;
}

}  // namespace

CCapture::~CCapture() {
  std::lock_guard<std::mutex> hold(m_lock);
  if (m_archive && m_archive->IsOpen()) FlushLocked();
  CloseLocked();
}

int CCapture::BeginCapture(CWnd* parent, const std::string& iniPath,
                           const std::function<void(const std::string&)>& showName) {
  OutputDebugString("CCapture::BeginCapture()\n");
  const std::string folder = StartFolder(iniPath);
  CFileDialog dialog(FALSE, ".cap", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_ENABLESIZING,
                     "Text Files (*.cap)|*.cap||", parent);
  dialog.m_ofn.lpstrInitialDir = folder.c_str();
  if (dialog.DoModal() != IDOK) {
    m_bCapturing = false;
    return 0;
  }
  const std::string path = static_cast<LPCTSTR>(dialog.GetPathName());
  // For D:\casts\a.cap the last slash is at 8, so D:\casts is remembered for the next dialog and
  // a.cap is shown.
  const std::size_t slash = path.find_last_of("/\\");
  if (slash != std::string::npos)
    WritePrivateProfileString(kSection, kFolderKey, path.substr(0, slash).c_str(), iniPath.c_str());
  auto archive = std::make_unique<TWUtility::CCastviewArchive>();
  DWORD error = 0;
  if (!archive->SetFullPath(path.c_str(), static_cast<int>(path.size() + 1)) || !archive->CreateInitial(&error)) {
    AfxMessageBox("Failed to initialize the archive for capture.");
    m_bCapturing = false;
    return 0;
  }
  {
    // The dialog and the file creation ran without the lock, so the reader thread can be held up
    // only for this swap.
    std::lock_guard<std::mutex> hold(m_lock);
    CloseLocked();
    m_archive = std::move(archive);
    m_nCount = 0;
    m_nStored = 0;
    m_bCapturing = true;
  }
  if (showName) showName(slash == std::string::npos ? path : path.substr(slash + 1));
  return 1;
}

bool CCapture::FlushLocked() {
  if (m_nCount == 0) return true;
  DWORD written = 0;
  const bool ok = m_archive && m_archive->Write(m_buffer, static_cast<DWORD>(m_nCount), &written) && written == m_nCount;
  // The count is reset after a failed write too: that piece is dropped, never written a second
  // time.
  m_nCount = 0;
  return ok;
}

void CCapture::CloseLocked() {
  if (m_archive) m_archive->Close();
  m_archive.reset();
  m_nCount = 0;
}

bool CCapture::Store(char c, std::string* failedPath) {
  std::lock_guard<std::mutex> hold(m_lock);
  if (!m_bCapturing || !m_archive) return true;
  // A full buffer is written only when the next byte comes. Of 1300 bytes, the 513th and the
  // 1025th each cause a write of 512, and EndCapture writes the last 276.
  if (m_nCount == kBufferSize && !FlushLocked()) {
    // Nothing more would reach the file either.
    *failedPath = m_archive->GetFullPath();
    m_bCapturing = false;
    CloseLocked();
    return false;
  }
  m_buffer[m_nCount++] = c;
  ++m_nStored;
  return true;
}

bool CCapture::EndCapture(std::string* failedPath) {
  OutputDebugString("CCapture::EndCapture()\n");
  std::lock_guard<std::mutex> hold(m_lock);
  m_bCapturing = false;
  bool written = true;
  if (m_archive && !FlushLocked()) {
    *failedPath = m_archive->GetFullPath();
    written = false;
  }
  CloseLocked();
  return written;
}

}  // namespace ptaf
