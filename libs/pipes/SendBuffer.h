#pragma once
// One record of the pipe writer: at most 128 bytes (the socket library's
// records of 512 bytes are another type).
#include "libs/sockets/FixedSendBuffer.h"

namespace TWPipes {

using CSendBuffer = TWSockets::CFixedSendBuffer<128>;

}  // namespace TWPipes
