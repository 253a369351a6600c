#pragma once
// The capture of a terminal's received traffic to a .cap file: the file
// chosen in a save dialog that starts in the folder of the last capture
// (settings key 32) or the user's profile, every received byte kept
// unchanged in blocks of 512 under one lock with the reader thread, the end
// of the buffer written when the capture ends. Status pane 3 says where it
// captures to. A write that fails on the reader thread ends nothing there:
// the owner's window is told (a message it names) and ends the capture.
#include <atomic>
#include <memory>
#include <string>

#include "platform/mfc/Afx.h"
#include "platform/os/Sync.h"
#include "terminal/link/PortalkArchive.h"

namespace PT95 {

class CTerminalCapture {
 public:
  static constexpr int kOff = 0;
  static constexpr int kClosing = 1;
  static constexpr int kOn = 2;
  static constexpr unsigned kBufferSize = 512;

  // `owner` is told `writeFailed` (posted) when a write of the reader thread fails.
  CTerminalCapture(CWnd& owner, UINT writeFailed);
  ~CTerminalCapture();
  CTerminalCapture(const CTerminalCapture&) = delete;
  CTerminalCapture& operator=(const CTerminalCapture&) = delete;

  // The save dialog and the file; 1 when capturing ("Failed to initialize
  // the archive for capture." when the file cannot be made).
  int Begin(int mode);
  // Writes what is left, closes the file, empties status pane 3.
  void End();
  // One received byte (the reader thread).
  void Put(char c);
  int State() const { return m_nState; }
  std::string Path() const;

 private:
  // Under the lock: writes what the buffer holds; false on a failed write.
  bool WriteBufferLocked();

  CWnd& m_owner;
  const UINT m_writeFailed;
  std::atomic<int> m_nState{kOff};
  mutable CRITICAL_SECTION m_lock;
  std::unique_ptr<TWTerminal::CPortalkArchive> m_pFile;
  char m_buffer[kBufferSize] = {};
  unsigned m_nCount = 0;
  bool m_bFailed = false;
};

}  // namespace PT95
