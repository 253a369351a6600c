#pragma once
// What one user of the USB link owns for one device: the device handle, the
// shutdown and parser-done events, the progress counter, the reader and the
// worker (which both see the handles through pointers to the members here).
// Set-up opens and starts them in the order every user follows; clean-up
// stops both threads and waits until they have ended before anything they
// use is closed or freed. The reply parser's window is the user's: some keep
// one for the program's life, others make one a connection.
#include "platform/os/Files.h"
#include "terminals/usbdevices/CommandThread.h"
#include "terminals/usbdevices/USBReadWriteParse.h"
#include "terminals/usbdevices/UploadProgress.h"

namespace usbDevices {

class CLinkConnection {
 public:
  CLinkConnection() = default;
  ~CLinkConnection() { Cleanup(); }
  CLinkConnection(const CLinkConnection&) = delete;
  CLinkConnection& operator=(const CLinkConnection&) = delete;

  // Opens the device by its symbolic link and makes the two events; FALSE
  // after logging (the caller cleans up).
  BOOL Open(const char* symbolicLink);
  // Takes the reader and the worker (both made over this connection's
  // members), gives the reader the worker and starts the reader, then the
  // worker; FALSE after logging `workerStartFailure` or the reader's failure.
  BOOL Start(CUSBReadWriteParse* reader, CCommandThread* worker, const char* workerStartFailure);
  // Stops and joins both threads, closes the events and the device, and
  // deletes the worker, the reader and the progress counter. Safe to call
  // again, also from within a message the worker sends meanwhile.
  void Cleanup();

  HANDLE m_hDevice = INVALID_HANDLE_VALUE;
  HANDLE m_hEventShutdown = nullptr;
  HANDLE m_hEventSignalParserDone = nullptr;
  CUploadProgress* m_pProgress = nullptr;
  CUSBReadWriteParse* m_pReader = nullptr;
  CCommandThread* m_pWorker = nullptr;

 private:
  bool m_bCleaning = false;
};

}  // namespace usbDevices
