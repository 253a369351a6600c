#pragma once
// The capture of received text: every byte the instrument sends while it is
// on goes into a file of the user's choice (.cap), byte for byte, in 512-byte
// pieces and the rest at the end. Storing (on the reader thread), flushing
// and closing run under one lock, so a capture may end while bytes arrive.
// A write that fails ends the capture and says so, naming the file.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "platform/mfc/Afx.h"
#include "platform/utility/CastviewArchive.h"

namespace ptaf {

class CCapture {
 public:
  static constexpr std::size_t kBufferSize = 512;

  CCapture() = default;
  virtual ~CCapture();

  // Asks for the file (the folder of "Capture"/"default_capture_folder" in
  // `iniPath`, else USERPROFILE) and creates it: 1 when capturing. The name
  // of the file shows through `showName` (status pane 5).
  int BeginCapture(CWnd* parent, const std::string& iniPath, const std::function<void(const std::string&)>& showName);
  // Writes what is left and closes the file: false when the file did not
  // take it (its path in `failedPath`).
  bool EndCapture(std::string* failedPath);
  // One received character, on the reader thread: false when the file could
  // not take the buffer (the capture has then ended; its path in `failedPath`).
  bool Store(char c, std::string* failedPath);
  bool IsCapturing() const { return m_bCapturing; }
  // How many bytes this capture has taken since it began.
  uint64_t Stored() const { return m_nStored; }

 private:
  // Under the lock: writes the buffer; false when the file did not take it all.
  bool FlushLocked();
  void CloseLocked();

  std::mutex m_lock;
  std::unique_ptr<TWUtility::CCastviewArchive> m_archive;
  std::size_t m_nCount = 0;
  char m_buffer[kBufferSize] = {};
  std::atomic<bool> m_bCapturing{false};
  std::atomic<uint64_t> m_nStored{0};
};

}  // namespace ptaf
