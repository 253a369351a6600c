#pragma once
// One received chunk of at most 128 bytes. Chunks are made on the receiving
// threads and destroyed on the delivering ones, so the count of live chunks
// is changed atomically.
#include <atomic>
#include <cstdint>

namespace TWSockets {

struct SDataFromAcquire {
  static constexpr int BUFFER_SIZE = 128;

  // The receiver fills the bytes and stores its read's result as the length.
  SDataFromAcquire();
  // A copy is one more live chunk.
  SDataFromAcquire(const SDataFromAcquire& other);
  SDataFromAcquire& operator=(const SDataFromAcquire& other) = default;
  virtual ~SDataFromAcquire();

  // The number of chunks alive in the process.
  static int GetCount();

  char m_Data[BUFFER_SIZE];
  int32_t m_nLength = 0;

 private:
  static std::atomic<int32_t> s_nCount;
};

}  // namespace TWSockets
