/*
 * Owns the socket of one connected peer and sends whole records to it. FinalConstruct must return
 * 1 before Send is of use; a failed Send only sets the deletion mark, and the socket stays open
 * until CloseSocket or the destructor.
 */
#include "libs/sockets/ConnectionForSend.h"

#include <cstdio>

#include "libs/sockets/NetworkAddress.h"
#include "platform/os/DebugOutput.h"

namespace TWSockets {

CConnectionForSend::CConnectionForSend() = default;

CConnectionForSend::~CConnectionForSend() {
  OutputDebugString("CConnectionForSend::~CConnectionForSend()\n");
  CloseSocket();
}

int CConnectionForSend::FinalConstruct(SOCKET socket, const sockaddr_in* peerAddress, int port) {
  m_nPort = port;
  // Attached before the check, so that the destructor closes the socket even when a missing
  // address makes this return 0.
  m_socket.Attach(socket);
  if (socket == INVALID_SOCKET || !peerAddress) {
    OutputDebugString("CConnectionForSend::FinalConstruct() - bad parameters! Shutting down!!!\n");
    return 0;
  }
  m_peerAddress = *peerAddress;
  std::snprintf(m_szAddress, sizeof m_szAddress, "%s", AddressAndPort(m_peerAddress).c_str());
  return 1;
}

int CConnectionForSend::Send(const CSendBuffer* record) {
  if (!record || record->GetSize() == 0) return 0;
  // All of it: the peer reads one stream, which must not lose the middle of a command.
  const int sent = m_socket.SendAll(record->GetBuffer(), record->GetSize());
  if (sent == SOCKET_ERROR || sent == 0) {
    m_bMarkedForDeletion = 1;
    return 0;
  }
  return sent;
}

void CConnectionForSend::CloseSocket() { m_socket.Close(); }

}  // namespace TWSockets
