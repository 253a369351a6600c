#pragma once
// One send record of at most 512 bytes. A longer message goes out as
// several records, each filled by AppendData until the message is used up.
#include <cstdint>

namespace TWSockets {

class CSendBuffer {
 public:
  static constexpr int BUFFER_SIZE = 512;

  CSendBuffer();
  // At most 512 bytes of the data; a length below 1 gives an empty record.
  CSendBuffer(const char* data, int length);
  CSendBuffer(const CSendBuffer& other);
  // Copies size and all the data unless both already compare equal.
  CSendBuffer& operator=(const CSendBuffer& other);
  virtual ~CSendBuffer();

  // Appends what fits of the data and returns how much that was: 0 when the
  // record is full or the length is below 1.
  int AppendData(const char* data, int length);
  // 1 when the byte was appended, 0 when the record is full.
  int PutChar(char c);
  void Clear();
  char* GetBuffer() { return m_Data; }
  const char* GetBuffer() const { return m_Data; }
  int GetSize() const { return m_nSize; }

  // Equal when the sizes and the bytes within the size are equal.
  int operator==(const CSendBuffer& other) const;
  int operator!=(const CSendBuffer& other) const { return !(*this == other); }

 private:
  int32_t m_nSize = 0;
  char m_Data[BUFFER_SIZE];
};

}  // namespace TWSockets
