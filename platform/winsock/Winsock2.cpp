/*
 * Bridges the Winsock calls to POSIX by translating error numbers through one table, with errno as
 * the only state. WSAGetLastError converts errno at the moment it is called, so any call in
 * between that changes errno changes the answer too. WSASetLastError walks the same table
 * backwards to find an errno to store. Starting and cleaning up hold no resources.
 */
#include "platform/winsock/Winsock2.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

struct ErrnoToWsa {
  int error;
  int wsa;
};

// Both lookups stop at the first match, so row order decides for Winsock numbers listed twice:
// WSAEMFILE goes back to EMFILE rather than ENFILE, and WSAENOBUFS to ENOBUFS rather than ENOMEM.
constexpr ErrnoToWsa kErrors[] = {
    {EINTR, WSAEINTR},
    {EBADF, WSAEBADF},
    {EFAULT, WSAEFAULT},
    {EINVAL, WSAEINVAL},
    {EMFILE, WSAEMFILE},
    {ENFILE, WSAEMFILE},
    {EAGAIN, WSAEWOULDBLOCK},
    {EINPROGRESS, WSAEINPROGRESS},
    {EALREADY, WSAEALREADY},
    {ENOTSOCK, WSAENOTSOCK},
    {EDESTADDRREQ, WSAEDESTADDRREQ},
    {EMSGSIZE, WSAEMSGSIZE},
    {EPROTOTYPE, WSAEPROTOTYPE},
    {ENOPROTOOPT, WSAENOPROTOOPT},
    {EPROTONOSUPPORT, WSAEPROTONOSUPPORT},
    {ESOCKTNOSUPPORT, WSAESOCKTNOSUPPORT},
    {EOPNOTSUPP, WSAEOPNOTSUPP},
    {EPFNOSUPPORT, WSAEPFNOSUPPORT},
    {EAFNOSUPPORT, WSAEAFNOSUPPORT},
    {EADDRINUSE, WSAEADDRINUSE},
    {EADDRNOTAVAIL, WSAEADDRNOTAVAIL},
    {ENETDOWN, WSAENETDOWN},
    {ENETUNREACH, WSAENETUNREACH},
    {ENETRESET, WSAENETRESET},
    {ECONNABORTED, WSAECONNABORTED},
    // A send on a connection that is already gone: Winsock calls it aborted.
    {EPIPE, WSAECONNABORTED},
    {ECONNRESET, WSAECONNRESET},
    {ENOBUFS, WSAENOBUFS},
    {ENOMEM, WSAENOBUFS},
    {EISCONN, WSAEISCONN},
    {ENOTCONN, WSAENOTCONN},
    {ESHUTDOWN, WSAESHUTDOWN},
    {ETOOMANYREFS, WSAETOOMANYREFS},
    {ETIMEDOUT, WSAETIMEDOUT},
    {ECONNREFUSED, WSAECONNREFUSED},
    {ELOOP, WSAELOOP},
    {ENAMETOOLONG, WSAENAMETOOLONG},
    {EHOSTDOWN, WSAEHOSTDOWN},
    {EHOSTUNREACH, WSAEHOSTUNREACH},
    {ENOTEMPTY, WSAENOTEMPTY},
    {EUSERS, WSAEUSERS},
    {EDQUOT, WSAEDQUOT},
    {ESTALE, WSAESTALE},
    {EREMOTE, WSAEREMOTE},
};

}  // namespace

int WSAStartup(WORD versionRequested, LPWSADATA data) {
  if (!data) return WSAEFAULT;
  // The major version sits in the low byte: 2.0 arrives as 0x0002.
  const BYTE major = static_cast<BYTE>(versionRequested & 0xFF);
  const BYTE minor = static_cast<BYTE>(versionRequested >> 8);
  std::memset(data, 0, sizeof *data);
  data->wVersion = MAKEWORD(2, 2);
  data->wHighVersion = MAKEWORD(2, 2);
  std::strcpy(data->szDescription, "WinSock 2.0");
  std::strcpy(data->szSystemStatus, "Running");
  // Tested after the structure is filled, so a refused caller can still read the version offered.
  if (major < 2 || (major == 2 && minor < 2)) return WSAVERNOTSUPPORTED;
  return 0;
}

int WSACleanup() { return 0; }

int WSAGetLastError() { return tw::winsock::WsaErrorFromErrno(errno); }

void WSASetLastError(int error) {
  for (const ErrnoToWsa& e : kErrors) {
    if (e.wsa == error) {
      errno = e.error;
      return;
    }
  }
  // A number without a row is stored as it is; 11001, for example, comes back from WSAGetLastError
  // as 11001.
  errno = error;
}

int closesocket(SOCKET socket) { return ::close(socket) == 0 ? 0 : SOCKET_ERROR; }

namespace tw::winsock {

int WsaErrorFromErrno(int error) {
  if (error == 0) return 0;
  for (const ErrnoToWsa& e : kErrors)
    if (e.error == error) return e.wsa;
  return error;
}

}  // namespace tw::winsock
