#include "libs/sockets/SendBuffer.h"

namespace TWSockets {

CSendBuffer::~CSendBuffer() = default;

}  // namespace TWSockets
