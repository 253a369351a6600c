#include "libs/sockets/SendBuffer.h"

#include <algorithm>
#include <cstring>

namespace TWSockets {

CSendBuffer::CSendBuffer() { std::memset(m_Data, 0, sizeof m_Data); }

CSendBuffer::CSendBuffer(const char* data, int length) : CSendBuffer() { AppendData(data, length); }

CSendBuffer::CSendBuffer(const CSendBuffer& other) : m_nSize(other.m_nSize) {
  std::memcpy(m_Data, other.m_Data, sizeof m_Data);
}

CSendBuffer& CSendBuffer::operator=(const CSendBuffer& other) {
  if (*this != other) {
    m_nSize = other.m_nSize;
    std::memcpy(m_Data, other.m_Data, sizeof m_Data);
  }
  return *this;
}

CSendBuffer::~CSendBuffer() = default;

int CSendBuffer::AppendData(const char* data, int length) {
  if (!data || length < 1 || m_nSize >= BUFFER_SIZE) return 0;
  const int taken = std::min(length, BUFFER_SIZE - m_nSize);
  std::memcpy(m_Data + m_nSize, data, static_cast<size_t>(taken));
  m_nSize += taken;
  return taken;
}

int CSendBuffer::PutChar(char c) {
  if (m_nSize >= BUFFER_SIZE) return 0;
  m_Data[m_nSize++] = c;
  return 1;
}

void CSendBuffer::Clear() {
  m_nSize = 0;
  std::memset(m_Data, 0, sizeof m_Data);
}

int CSendBuffer::operator==(const CSendBuffer& other) const {
  return m_nSize == other.m_nSize && std::memcmp(m_Data, other.m_Data, static_cast<size_t>(m_nSize)) == 0;
}

}  // namespace TWSockets
