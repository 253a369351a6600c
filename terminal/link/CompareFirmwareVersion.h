#pragma once
// Firmware versions as instruments report them ("2.1b", "7.0.1"): ordered by
// major number, minor number, then the trailing text without regard to case.
#include <cstdint>

#include "platform/mfc/String.h"

namespace TWTerminal {

class CCompareFirmwareVersion {
 public:
  // Reads "<major>.<minor><letters>"; a text of another form is not valid,
  // but keeps the numbers read so far for comparing.
  explicit CCompareFirmwareVersion(const char* text);
  CCompareFirmwareVersion(const CCompareFirmwareVersion&) = default;
  CCompareFirmwareVersion& operator=(const CCompareFirmwareVersion&) = default;
  virtual ~CCompareFirmwareVersion() = default;

  // Negative, 0 or positive. Validity is not looked at.
  int Compare(const CCompareFirmwareVersion& other) const;
  bool operator==(const CCompareFirmwareVersion& other) const { return Compare(other) == 0; }
  bool operator!=(const CCompareFirmwareVersion& other) const { return Compare(other) != 0; }
  bool operator<(const CCompareFirmwareVersion& other) const { return Compare(other) < 0; }
  bool operator>(const CCompareFirmwareVersion& other) const { return Compare(other) > 0; }
  bool operator<=(const CCompareFirmwareVersion& other) const { return Compare(other) <= 0; }
  bool operator>=(const CCompareFirmwareVersion& other) const { return Compare(other) >= 0; }
  // 1 when the text was not a version.
  int operator!() const { return m_bValid ? 0 : 1; }

  CString dbgDump() const;

  int32_t m_nMajor = 0;
  int32_t m_nMinor = 0;
  CString m_strLetters;
  int32_t m_bValid = 0;
};

// The ordering of version texts for sorting: 1 when the first is not greater
// than the second, else 0.
int FirmwareVersionNotGreater(const char* first, const char* second);

}  // namespace TWTerminal
