/*
 * Gathers characters in a block that PutChar hands to FlushBuffer when it is full; AllocateBuffer
 * has to come first.
 */
#include "terminal/link/PortalkArchive.h"

#include <new>

namespace TWTerminal {

CPortalkArchive::CPortalkArchive() : m_szPath{} {}

int CPortalkArchive::AllocateBuffer() {
  if (!m_pBuffer) m_pBuffer.reset(new (std::nothrow) char[m_nBufferSize]);
  return m_pBuffer ? 1 : 0;
}

void CPortalkArchive::DeleteBuffer() {
  m_pBuffer.reset();
  m_nCount = 0;
}

int CPortalkArchive::PutChar(char c) {
  if (!m_pBuffer) return 0;
  m_pBuffer[m_nCount++] = c;
  if (m_nCount >= m_nBufferSize) return static_cast<int>(FlushBuffer());
  return 1;
}

unsigned CPortalkArchive::FlushBuffer() {
  if (m_nCount == 0 || !m_pBuffer) return 1;
  DWORD written = 0;
  const int ok = Write(m_pBuffer.get(), m_nCount, &written);
  // Reset after a failed write too: that block is dropped and the next character goes to index 0.
  m_nCount = 0;
  return ok ? 1 : 0;
}

}  // namespace TWTerminal
