#pragma once
// The byte queue between a receiving thread and its quick-parser thread is
// the sockets library's: bounded (a receiver waits while the parser is
// behind, and TCP then holds Castview's sender back), NUL bytes dropped, and
// each connection's bytes closed by an end of their own (EndOfClient), so
// that the parse of the next connection starts afresh.
#include "libs/sockets/SocketDataSource.h"

namespace CVRem {

using CSocketDataSource = TWSockets::CSocketDataSource;

}  // namespace CVRem
