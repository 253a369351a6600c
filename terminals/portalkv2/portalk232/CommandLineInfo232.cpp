/*
 * Adds two switches to those of the terminals' shared command line. IsSwitch decides whether a
 * word is a switch at all, and ParseParam then records it in the member flags. Anything that is
 * not one of the two goes on to the base class.
 */
#include "terminals/portalkv2/portalk232/CommandLineInfo232.h"

#include <strings.h>

#include <cstring>

namespace PT95 {

namespace {

constexpr const char* kDeviceType = "DeviceType=";
constexpr const char* kProofOfConcept = "ProofOfConcept";

// Only the length of the prefix is compared, so the value after the equals sign plays no part
// here.
bool IsDeviceTypeSwitch(const char* param) { return ::strncasecmp(param, kDeviceType, std::strlen(kDeviceType)) == 0; }

}  // namespace

BOOL CCommandLineInfo232::IsSwitch(const char* word) const {
  if (word && word[0] == '/' && (IsDeviceTypeSwitch(word + 1) || ::strcasecmp(word + 1, kProofOfConcept) == 0))
    return TRUE;
  return TWTerminal::CTerminalCommandLineInfo::IsSwitch(word);
}

void CCommandLineInfo232::ParseParam(const char* param, BOOL flag, BOOL last) {
  // A device type with an unknown value is still used up here: it sets no flag and does not reach
  // the base class.
  if (flag && param && IsDeviceTypeSwitch(param)) {
    // The value as written: any other spelling names no device type.
    const char* value = param + std::strlen(kDeviceType);
    if (std::strcmp(value, "TWL95") == 0) m_bTWL95 = 1;
    else if (std::strcmp(value, "TWL72plus") == 0) m_bTWL72plus = 1;
    else if (std::strcmp(value, "TWL83plus") == 0) m_bTWL83plus = 1;
    return;
  }
  if (flag && param && ::strcasecmp(param, kProofOfConcept) == 0) {
    m_bProofOfConcept = 1;
    return;
  }
  ParseParamBase(param, flag, last);
}

}  // namespace PT95
