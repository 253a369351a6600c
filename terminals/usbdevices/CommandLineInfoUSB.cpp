/*
 * Recognizes three switches by their names in any case and passes every other one to the shared
 * terminal command line. IsSwitch sees the word with its leading slash, while ParseParam compares
 * the text without it and records the result in the public members.
 */
#include "terminals/usbdevices/CommandLineInfoUSB.h"

#include <strings.h>

#include <cstring>

namespace usbDevices {

namespace {

constexpr char kDeviceType[] = "DeviceType=";
constexpr char kInternal[] = "InternalTWL";
constexpr char kECTest[] = "ECTest";

bool Begins(const char* text, const char* prefix) { return strncasecmp(text, prefix, std::strlen(prefix)) == 0; }

}  // namespace

BOOL CCommandLineInfoUSB::IsSwitch(const char* word) const {
  if (word && word[0] == '/' && (Begins(word + 1, kDeviceType) || Begins(word + 1, kInternal) || Begins(word + 1, kECTest)))
    return TRUE;
  return CTerminalCommandLineInfo::IsSwitch(word);
}

void CCommandLineInfoUSB::ParseParam(const char* param, BOOL flag, BOOL last) {
  if (flag && param && Begins(param, kDeviceType)) {
    const char* value = param + std::strlen(kDeviceType);
    // The value's case counts, unlike the name's: "devicetype=TWL97" sets the flag,
    // "DeviceType=twl97" changes nothing, yet both are consumed here.
    if (std::strcmp(value, "TWL97") == 0) {
      m_strDeviceType = value;
      m_bTWL97 = TRUE;
    } else if (std::strcmp(value, "TWL83plus") == 0) {
      m_strDeviceType = value;
      m_bTWL83plus = TRUE;
    } else if (std::strcmp(value, "TWL83plusIM") == 0) {
      m_strDeviceType = value;
      m_bTWL83plusIM = TRUE;
    }
    return;
  }
  if (flag && param && Begins(param, kInternal)) {
    m_bInternal = TRUE;
    return;
  }
  if (flag && param && Begins(param, kECTest)) {
    m_bECTest = TRUE;
    return;
  }
  ParseParamBase(param, flag, last);
}

}  // namespace usbDevices
