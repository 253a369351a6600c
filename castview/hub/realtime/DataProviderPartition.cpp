/*
 * Changes the partition's atomic state word and traces each change to the debug output: old value,
 * operand bits where there are some, new value. The change itself is one atomic operation, but the
 * lines before and after it load the word separately, so when another thread changes it meanwhile,
 * the printed values show that thread's bits as well.
 */
#include "castview/hub/realtime/DataProviderPartition.h"

#include <cstdio>

#include "platform/os/DebugOutput.h"

namespace CV2004 {

CDataProviderPartition::~CDataProviderPartition() {
  OutputDebugString("CDataProviderPartition::~CDataProviderPartition()\n");
}

std::string CDataProviderPartition::StateLine(const char* label, uint32_t value) {
  std::string line = std::string(label) + ":\t";
  // Each group of four ends with a space, the last one too: 0x05 gives "0000 " seven times, then
  // "0101 " and the line break.
  for (int bit = 31; bit >= 0; --bit) {
    line += (value >> bit) & 1u ? '1' : '0';
    if (bit % 4 == 0) line += ' ';
  }
  return line + "\n";
}

void CDataProviderPartition::SetStateBits(uint32_t bits) {
  OutputDebugString(StateLine("CDataProviderPartition::SetStateBits:        Old State", m_nState).c_str());
  OutputDebugString(StateLine("CDataProviderPartition::SetStateBits:      Bits to set", bits).c_str());
  m_nState |= bits;
  OutputDebugString(StateLine("CDataProviderPartition::SetStateBits:        New State", m_nState).c_str());
}

void CDataProviderPartition::ClearStateBits(uint32_t bits) {
  OutputDebugString(StateLine("CDataProviderPartition::ClearStateBits:      Old State", m_nState).c_str());
  OutputDebugString(StateLine("CDataProviderPartition::ClearStateBits:  Bits to clear", bits).c_str());
  m_nState &= ~bits;
  OutputDebugString(StateLine("CDataProviderPartition::ClearStateBits:      New State", m_nState).c_str());
}

void CDataProviderPartition::ToggleStateBits(uint32_t bits) {
  OutputDebugString(StateLine("CDataProviderPartition::ToggleStateBits:     Old State", m_nState).c_str());
  OutputDebugString(StateLine("CDataProviderPartition::ToggleStateBits:Bits to toggle", bits).c_str());
  // With bits 0x10, a word of 0x14 becomes 0x04, and the same call again makes it 0x14.
  m_nState ^= bits;
  OutputDebugString(StateLine("CDataProviderPartition::ToggleStateBits:     New State", m_nState).c_str());
}

void CDataProviderPartition::SetState(uint32_t value) {
  OutputDebugString(StateLine("CDataProviderPartition::SetState:            Old State", m_nState).c_str());
  m_nState.store(value);
  OutputDebugString(StateLine("CDataProviderPartition::SetState:            New State", m_nState).c_str());
}

}  // namespace CV2004
