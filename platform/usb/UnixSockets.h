#pragma once
// Unix stream sockets at a path of any length: a path longer than a socket
// address holds is reached through the folder's descriptor
// (/proc/self/fd/<n>/<name>), so a fake root in a deep test folder works too.
#include <string>

namespace tw::usb {

// A listening socket bound at `path` (non-blocking, close-on-exec); -1 with errno.
int ListenUnixSocket(const std::string& path);
// A socket connected to the one listening at `path` (non-blocking once
// connected, close-on-exec); -1 with errno.
int ConnectUnixSocket(const std::string& path);

}  // namespace tw::usb
