/*
 * Keeps the message and numbers of exceptions that travel as heap pointers, which is why Delete
 * ends in delete this.
 */
#include "platform/utility/QDParserException.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace TWUtility {

CQDExceptionBase::CQDExceptionBase(const char* message, int code, int flag)
    : m_strMessage(message ? message : ""), m_nCode(code), m_nFlag(flag) {}

CQDExceptionBase::~CQDExceptionBase() = default;

BOOL CQDExceptionBase::GetErrorMessage(char* buffer, UINT size, UINT* helpContext) const {
  if (helpContext) *helpContext = 0;
  if (!buffer || size == 0) return FALSE;
  // Leaves room for the terminator: "abcdef" into a size of 4 gives "abc". Size 0 has already
  // returned, so size - 1 cannot wrap.
  size_t n = std::min<size_t>(m_strMessage.size(), size - 1);
  std::memcpy(buffer, m_strMessage.data(), n);
  buffer[n] = 0;
  return m_strMessage.empty() ? FALSE : TRUE;
}

int CQDExceptionBase::ReportError(UINT, UINT) const {
  std::fprintf(stderr, "%s\n", m_strMessage.c_str());
  return 1;
}

void CQDExceptionBase::Delete() { delete this; }

}  // namespace TWUtility
