/*
 * Makes listening and connected Unix stream sockets, both through WithAddress, which builds the
 * socket address and takes a detour by way of the folder when the path is too long for it.
 * Failures give -1 with the errno of the step that failed.
 */
#include "platform/usb/UnixSockets.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tw::usb {

namespace {

// Runs `call` with the address of `path`; opens the folder for a long path
// and closes it afterwards (errno kept).
template <class Call>
int WithAddress(const std::string& path, Call call) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  int folder = -1;
  std::string name = path;
  // Equal is too long as well, because the terminator needs a byte.
  if (name.size() >= sizeof address.sun_path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
      errno = ENAMETOOLONG;
      return -1;
    }
    folder = open(slash == 0 ? "/" : path.substr(0, slash).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) return -1;
    // With the folder open as descriptor 5, a long path ending in "/ttyACM0" becomes
    // "/proc/self/fd/5/ttyACM0", 23 characters. The descriptor must stay open until `call`
    // returns, since the name leads through it.
    name = "/proc/self/fd/" + std::to_string(folder) + "/" + path.substr(slash + 1);
    if (name.size() >= sizeof address.sun_path) {
      close(folder);
      errno = ENAMETOOLONG;
      return -1;
    }
  }
  std::memcpy(address.sun_path, name.c_str(), name.size() + 1);
  const int result = call(reinterpret_cast<const sockaddr*>(&address), static_cast<socklen_t>(sizeof address));
  if (folder >= 0) {
    const int saved = errno;
    close(folder);
    errno = saved;
  }
  return result;
}

}  // namespace

int ListenUnixSocket(const std::string& path) {
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return -1;
  // bind creates the node and fails if something already stands at the path.
  const int bound = WithAddress(path, [fd](const sockaddr* address, socklen_t size) {
    return bind(fd, address, size);
  });
  if (bound != 0 || listen(fd, 4) != 0) {
    const int saved = errno;
    close(fd);
    errno = saved;
    return -1;
  }
  return fd;
}

int ConnectUnixSocket(const std::string& path) {
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  const int connected = WithAddress(path, [fd](const sockaddr* address, socklen_t size) {
    int result;
    do {
      result = connect(fd, address, size);
    } while (result != 0 && errno == EINTR);
    return result;
  });
  // Non-blocking only from here on, so that the connect above could wait for room in the
  // listener's queue.
  if (connected != 0 || fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK) != 0) {
    const int saved = errno;
    close(fd);
    errno = saved;
    return -1;
  }
  return fd;
}

}  // namespace tw::usb
