#pragma once
// The reader of a USB link: the device's bytes one at a time, from overlapped
// reads of what it holds (tw::usb::CByteReader), each byte handed to the command thread it feeds (captured, counted
// and, while a command waits for its reply, given to the reply parser). It
// ends when its connection's shutdown event is set, on a read error or when
// the device goes, and then posts WM_USB_READER_DONE with its index.
#include <atomic>

#include "platform/os/Files.h"
#include "platform/os/Messages.h"
#include "platform/usb/ByteReader.h"
#include "platform/utility/ThreadBase.h"

namespace usbDevices {

class CCommandThread;

class CUSBReadWriteParse : public TWUtility::CThreadBase {
 public:
  CUSBReadWriteParse(HANDLE* device, HANDLE* shutdown, HANDLE* parserDone, HWND notify, int index = 0);
  ~CUSBReadWriteParse() override;

  void SetCommandThread(CCommandThread* thread) { m_pCommandThread = thread; }
  // Runs for every received byte, on the reader's thread.
  void ProcessChar(char byte);
  // Every byte it has read since it was made.
  long long GetTotalBytes() const { return m_nTotalBytes; }

 protected:
  DWORD ThreadFunction() override;

 private:
  void Cleanup();

  HANDLE* m_phDevice;
  HANDLE* m_phEventShutdown;
  HANDLE* m_phEventSignalParserDone;
  CCommandThread* m_pCommandThread = nullptr;
  bool m_bStop = false;
  OVERLAPPED m_op{};
  tw::usb::CByteReader m_reader;
  HWND m_hWndNotify;
  int m_nIndex;
  std::atomic<long long> m_nTotalBytes{0};
};

}  // namespace usbDevices
