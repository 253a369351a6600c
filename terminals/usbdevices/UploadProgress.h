#pragma once
// Counts the bytes a reply brings and posts the whole percentage of what is
// expected to a window (WM_USB_PROGRESS with the job's index), each time it
// changes.
#include "platform/os/Messages.h"

namespace usbDevices {

class CUploadProgress {
 public:
  CUploadProgress(HWND target, int expected, int index = 0)
      : m_hWndTarget(target), m_nExpected(expected), m_nIndex(index) {}

  // `bytes` of data in blocks of `blockSize`, each with 274 bytes around it;
  // twice as many characters in hexadecimal.
  void Reset(int bytes, int blockSize, bool hex);
  // One more byte came (on the reader's thread).
  void OnProgress();
  int GetExpected() const { return m_nExpected; }
  int GetLastPercent() const { return m_nLastPercent; }

 private:
  HWND m_hWndTarget;
  int m_nExpected;
  long long m_nReceived = 0;
  // The count at which the whole percentage next changes: the percentage is
  // worked out only there, not for every byte.
  long long m_nNextPercentAt = 0;
  int m_nLastPercent = 0;
  int m_nIndex;
};

}  // namespace usbDevices
