#pragma once
// A send record of at most N bytes: its size, then the data. The socket
// library's records hold 512 bytes, the pipe library's 128; a longer message
// goes out as several records, each filled by AppendData until the message
// is used up.
#include <algorithm>
#include <cstdint>
#include <cstring>

namespace TWSockets {

template <int N>
class CFixedSendBuffer {
 public:
  static constexpr int BUFFER_SIZE = N;

  CFixedSendBuffer() { std::memset(m_Data, 0, sizeof m_Data); }
  // At most N bytes of the data; a length below 1 gives an empty record.
  CFixedSendBuffer(const char* data, int length) : CFixedSendBuffer() { AppendData(data, length); }
  CFixedSendBuffer(const CFixedSendBuffer& other) : m_nSize(other.m_nSize) {
    std::memcpy(m_Data, other.m_Data, sizeof m_Data);
  }
  // Copies size and all the data unless both already compare equal.
  CFixedSendBuffer& operator=(const CFixedSendBuffer& other) {
    if (*this != other) {
      m_nSize = other.m_nSize;
      std::memcpy(m_Data, other.m_Data, sizeof m_Data);
    }
    return *this;
  }

  // Appends what fits of the data and returns how much that was: 0 when the
  // record is full or the length is below 1.
  int AppendData(const char* data, int length) {
    if (!data || length < 1 || m_nSize >= N) return 0;
    const int taken = std::min(length, N - m_nSize);
    std::memcpy(m_Data + m_nSize, data, static_cast<size_t>(taken));
    m_nSize += taken;
    return taken;
  }
  // 1 when the byte was appended, 0 when the record is full.
  int PutChar(char c) {
    if (m_nSize >= N) return 0;
    m_Data[m_nSize++] = c;
    return 1;
  }
  void Clear() {
    m_nSize = 0;
    std::memset(m_Data, 0, sizeof m_Data);
  }
  char* GetBuffer() { return m_Data; }
  const char* GetBuffer() const { return m_Data; }
  int GetSize() const { return m_nSize; }
  static int GetBufferSize() { return N; }

  // Equal when the sizes and the bytes within the size are equal.
  int operator==(const CFixedSendBuffer& other) const {
    return m_nSize == other.m_nSize && std::memcmp(m_Data, other.m_Data, static_cast<size_t>(m_nSize)) == 0;
  }
  int operator!=(const CFixedSendBuffer& other) const { return !(*this == other); }

 private:
  int32_t m_nSize = 0;
  char m_Data[N];
};

}  // namespace TWSockets
