/*
 * Keeps the count of live chunks: both constructors add one and the destructor takes one off,
 * while assignment leaves it alone.
 */
#include "libs/sockets/DataFromAcquire.h"

#include <cstring>

namespace TWSockets {

std::atomic<int32_t> SDataFromAcquire::s_nCount{0};

SDataFromAcquire::SDataFromAcquire() { ++s_nCount; }

SDataFromAcquire::SDataFromAcquire(const SDataFromAcquire& other) : m_nLength(other.m_nLength) {
  std::memcpy(m_Data, other.m_Data, sizeof m_Data);
  ++s_nCount;
}

SDataFromAcquire::~SDataFromAcquire() { --s_nCount; }

int SDataFromAcquire::GetCount() { return s_nCount; }

}  // namespace TWSockets
