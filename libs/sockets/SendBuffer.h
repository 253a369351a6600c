#pragma once
// One send record of the socket servers: at most 512 bytes.
#include "libs/sockets/FixedSendBuffer.h"

namespace TWSockets {

class CSendBuffer : public CFixedSendBuffer<512> {
 public:
  using CFixedSendBuffer<512>::CFixedSendBuffer;
  CSendBuffer() = default;
  CSendBuffer(const CSendBuffer& other) = default;
  CSendBuffer& operator=(const CSendBuffer& other) = default;
  virtual ~CSendBuffer();
};

}  // namespace TWSockets
