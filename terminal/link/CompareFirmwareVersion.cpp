#include "terminal/link/CompareFirmwareVersion.h"

#include <strings.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>

namespace TWTerminal {

namespace {

// A decimal number as strtoul reads it, with where it ended; in range when it
// is neither the conversion's overflow result nor above a signed 32-bit number.
struct Number {
  unsigned long value;
  const char* end;
  bool inRange;
};

Number ReadNumber(const char* text) {
  errno = 0;
  char* end = nullptr;
  const unsigned long value = std::strtoul(text, &end, 10);
  // Windows' conversion gives the largest 32-bit unsigned number on overflow.
  const bool overflow = errno == ERANGE || value >= 0xFFFFFFFFul;
  return {value, end, !overflow && value <= static_cast<unsigned long>(INT32_MAX)};
}

bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

}  // namespace

CCompareFirmwareVersion::CCompareFirmwareVersion(const char* text) {
  if (text == nullptr) text = "";
  const Number major = ReadNumber(text);
  m_nMajor = static_cast<int32_t>(major.value);
  if (!IsDigit(text[0]) || *major.end != '.' || !major.inRange) return;
  const char* afterPoint = major.end + 1;
  const Number minor = ReadNumber(afterPoint);
  m_nMinor = static_cast<int32_t>(minor.value);
  if (!IsDigit(afterPoint[0]) || !minor.inRange) return;
  m_strLetters = minor.end;
  m_bValid = 1;
}

int CCompareFirmwareVersion::Compare(const CCompareFirmwareVersion& other) const {
  if (m_nMajor != other.m_nMajor) return m_nMajor < other.m_nMajor ? -1 : 1;
  if (m_nMinor != other.m_nMinor) return m_nMinor < other.m_nMinor ? -1 : 1;
  return ::strcasecmp(m_strLetters.GetString(), other.m_strLetters.GetString());
}

CString CCompareFirmwareVersion::dbgDump() const {
  CString text;
  text.Format("Major Version = '%d'; Minor Version = '%d'; Letters = '", m_nMajor, m_nMinor);
  text += m_strLetters;
  text += "'; Valid = ";
  text += m_bValid ? "YES;" : "NO;";
  return text;
}

int FirmwareVersionNotGreater(const char* first, const char* second) {
  return CCompareFirmwareVersion(first) <= CCompareFirmwareVersion(second) ? 1 : 0;
}

}  // namespace TWTerminal
