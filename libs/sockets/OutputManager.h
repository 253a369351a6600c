#pragma once
// The status port of the remote bottle-fire server: accepts one client at a
// time from the peers allowed and sends it the owner's status texts. While a
// client is connected the thread watches its connection, so that a client
// that goes is dropped at once and the next one can connect; a failed send,
// a forced disconnect or a stop end the watch too. Sends never wait on the
// client: one that cannot take a whole text at once is dropped, so that a
// client that stops reading never holds up the owner's thread.
#include <atomic>
#include <mutex>
#include <string>

#include "libs/sockets/ListeningThread.h"
#include "libs/sockets/RemoteBottleFireSettings.h"
#include "libs/sockets/RepeatedLineLog.h"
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
  // socket is already closed (or is being closed), 0x80004005 when the send
  // failed (or the client could not take the whole text at once).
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
  // Closes the client's connection; under the lock, posts event 6 when a
  // client was connected. True when one was.
  bool DropClient();

  CRITICAL_SECTION m_lock;
  CSocketSlot m_client;
  HWND m_hWnd;
  std::atomic<int> m_bConnected{0};
  CRepeatedLineLog m_sendFailureLog{"Remote bottle fire server status send failures"};
  CRepeatedLineLog m_connectionLog{"Remote bottle fire server status connections"};
};

}  // namespace TWSockets
