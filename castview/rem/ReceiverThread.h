#pragma once
// A TCP client thread of CastviewRem: connects to Castview's computer on a
// port and hands what arrives to a byte queue. `CSocketDataReceiverThread`
// receives the converted-data stream; the bottle-fire link's status client
// is another.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "castview/rem/RemThread.h"
#include "castview/rem/SocketDataSource.h"

namespace TWSockets {
class CSocketSlot;
}

namespace CVRem {

class CDataProviderPartition;

// How long a connection attempt may take: an address that nobody answers
// must not hold Disconnect or Exit.
inline constexpr DWORD kConnectTimeoutMs = 5000;

// Castview's address as the program setup keeps it (first octet in the
// high byte) in dotted form.
std::string FormatIPAddress(int32_t address);

class CReceiverThread : public CVAcq::CThread {
 public:
  CReceiverThread(const char* nickname, CDataProviderPartition* partition, CSocketDataSource* queue);
  ~CReceiverThread() override;

  // Where the next connection goes.
  void SetCastviewAddress(int32_t address) { m_nAddress = address; }
  int32_t GetCastviewAddress() const { return m_nAddress; }
  int GetPort() const { return m_nPort; }

  // Creates the socket and connects to Castview's address on the port; FALSE
  // (logged) when it cannot, or when no answer came within the time-out.
  BOOL InitializeBase(int port);
  // Ends the connection and the thread, and closes the connection's bytes in
  // the queue.
  void CleanupBase();
  bool IsConnected();
  // A new connection may be made: called by the owner before it starts the
  // thread that connects, so that a clean-up from then on calls it off.
  void AllowConnect() { m_bCancelConnect = false; }
  // The queue stream this connection's bytes go to.
  unsigned GetStream() const { return m_nStream.load(); }

 protected:
  void WakeThread() override;
  // A TCP socket connected to Castview's address on the port within the
  // time-out, or INVALID_SOCKET (logged with the lines given).
  int ConnectSocket(int port, const char* socketFailed, const char* connectFailed);
  // Receives into the byte queue until the connection ends or a stop.
  void ReceiveLoop(const char* recvFailed);

  CDataProviderPartition* m_pPartition;
  int m_nPort = 0;
  // Kept apart, so that this header does not bring the socket layer's names
  // to every file that includes it.
  std::unique_ptr<TWSockets::CSocketSlot> m_pSocket;
  int32_t m_nAddress = 0x7F000001;
  CSocketDataSource* m_pQueue;

 private:
  // Closes the connection's stream in the queue once per connection.
  std::atomic<bool> m_bStreamOpen{false};
  std::atomic<unsigned> m_nStream{0};
  std::atomic<bool> m_bCancelConnect{false};
};

class CSocketDataReceiverThread : public CReceiverThread {
 public:
  CSocketDataReceiverThread(CDataProviderPartition* partition, CSocketDataSource* queue);
  ~CSocketDataReceiverThread() override;

  // Connects and starts the thread, the status line saying how it went.
  BOOL Connect(int port);
  void Cleanup();
  // "Data Source: Connected to ... on port ...", or "Data Source:  not connected.".
  std::string MakeStatusText();

 protected:
  DWORD ThreadFunction() override;
};

}  // namespace CVRem
