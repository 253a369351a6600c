#pragma once
// The status port of the remote bottle-fire server: accepts one client at a
// time from the peers allowed and sends it the owner's status texts. While a
// client is connected the thread waits; a failed send, a forced disconnect
// or a stop wakes it to drop the client and listen again (or end).
#include <atomic>
#include <mutex>
#include <string>

#include "libs/sockets/ListeningThread.h"
#include "libs/sockets/RemoteBottleFireSettings.h"
#include "platform/os/Messages.h"
#include "platform/os/Sync.h"

namespace TWSockets {

class COutputManager : public CListeningThread {
 public:
  COutputManager(HWND window, int port, const SRemoteBottleFireSettings& settings);
  ~COutputManager() override;

  // Starts the status thread; non-zero when it runs.
  int Start();
  // Sends the text and its terminating 0 byte: 0, 0xA0000002 without a
  // client, 0xA0000003 for an empty text, 0xA0000001 when the client's
  // socket is already closed, 0x80004005 when the send failed.
  long Send(const char* text);
  // Drops the client and waits for the thread's end; 1.
  int Stop();
  // Drops the client; the thread then accepts the next one. 1.
  int ForceDisconnect();
  int IsConnected() const { return m_bConnected; }

 protected:
  DWORD ThreadFunction() override;

 private:
  void Post(int event, LPARAM value);
  // Closes the client's connection; under the lock, posts event 6 when one
  // was open. True when it was.
  bool DropClient();

  CRITICAL_SECTION m_lock;
  CSocketSlot m_client;
  HWND m_hWnd;
  std::atomic<int> m_bConnected{0};
  HANDLE m_hResume;  // auto-reset: wakes the thread that waits while a client is connected
};

}  // namespace TWSockets
