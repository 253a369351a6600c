// Winsock error numbers as real socket calls on 127.0.0.1 produce them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>

#include "platform/winsock/Winsock2.h"

namespace {

// Port 0 leaves the choice of a free port to the system at bind.
sockaddr_in Loopback(uint16_t port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(port);
  return address;
}

}  // namespace

TEST(Winsock, StartupAcceptsVersionTwoTwoOnly) {
  WSADATA data;
  EXPECT_EQ(WSAStartup(MAKEWORD(2, 2), &data), 0);
  EXPECT_EQ(data.wVersion, MAKEWORD(2, 2));
  // Version 1.1 is refused through its major byte, while the null pointer below is refused before
  // the version is looked at.
  EXPECT_EQ(WSAStartup(MAKEWORD(1, 1), &data), WSAVERNOTSUPPORTED);
  EXPECT_EQ(WSAStartup(MAKEWORD(2, 2), nullptr), WSAEFAULT);
  EXPECT_EQ(WSACleanup(), 0);
}

TEST(Winsock, FailedCallsReportWinsockNumbers) {
  // A port the system picked and nobody listens on any more.
  SOCKET probe = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  sockaddr_in address = Loopback(0);
  ASSERT_EQ(bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  socklen_t length = sizeof address;
  // Writes the port the system picked back into the address, so the second bind and the connect
  // below aim at the same port.
  ASSERT_EQ(getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length), 0);
  ASSERT_EQ(listen(probe, 5), 0);

  SOCKET second = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  EXPECT_EQ(bind(second, reinterpret_cast<sockaddr*>(&address), sizeof address), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAEADDRINUSE);
  // Closing the listener leaves the port unserved. The second socket is still usable, since only
  // its bind failed.
  closesocket(probe);

  EXPECT_EQ(connect(second, reinterpret_cast<sockaddr*>(&address), sizeof address), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAECONNREFUSED);
  EXPECT_EQ(closesocket(second), 0);

  // The descriptor has just been closed, so the call fails on the descriptor itself, before any
  // data matters.
  EXPECT_EQ(recv(second, nullptr, 0, 0), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAEBADF);
}

TEST(Winsock, ErrnoTranslation) {
  EXPECT_EQ(tw::winsock::WsaErrorFromErrno(0), 0);
  EXPECT_EQ(tw::winsock::WsaErrorFromErrno(EINTR), WSAEINTR);
  EXPECT_EQ(tw::winsock::WsaErrorFromErrno(ECONNRESET), WSAECONNRESET);
  EXPECT_EQ(tw::winsock::WsaErrorFromErrno(EPIPE), WSAECONNABORTED);
  EXPECT_EQ(tw::winsock::WsaErrorFromErrno(ENOENT), ENOENT) << "no Winsock number: kept as it is";
  // Goes through the table in both directions: the Winsock number is stored as ETIMEDOUT and read
  // back as WSAETIMEDOUT.
  WSASetLastError(WSAETIMEDOUT);
  EXPECT_EQ(errno, ETIMEDOUT);
  EXPECT_EQ(WSAGetLastError(), WSAETIMEDOUT);
}
