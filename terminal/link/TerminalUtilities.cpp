#include "terminal/link/TerminalUtilities.h"

#include <cstdio>
#include <cstring>

#include "terminal/link/CompareFirmwareVersion.h"

namespace TWTerminal {

CString String2XML(CString text) {
  CString out;
  for (int i = 0; i < text.GetLength(); ++i) {
    const char c = text[i];
    switch (c) {
      case '"': out += "&quot;"; break;
      case '&': out += "&amp;"; break;
      case '\'': out += "&apos;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      default:
        if (static_cast<signed char>(c) < 32) {
          char entity[8];
          std::snprintf(entity, sizeof entity, "&#x%02X;", static_cast<unsigned char>(c));
          out += entity;
        } else {
          out += c;
        }
    }
  }
  return out;
}

int FirmwareSupportsWrappedHeaders(const char* deviceType, const char* firmwareVersion) {
  if (deviceType == nullptr) return 0;
  if (std::strcmp(deviceType, "TWL66plus-RS485") == 0) return 1;
  if (std::strcmp(deviceType, "TWL Glider Payload CTD") == 0) return 0;
  const CCompareFirmwareVersion version(firmwareVersion);
  if (!version) return 0;
  struct Minimum {
    const char* deviceType;
    const char* version;
  };
  static const Minimum kMinimums[] = {{"TWL66plus", "2.1"}, {"TWL69plus", "2.2a"}, {"TWL66plus-IM", "2.2"}};
  for (const Minimum& m : kMinimums)
    if (std::strcmp(deviceType, m.deviceType) == 0) return version >= CCompareFirmwareVersion(m.version) ? 1 : 0;
  return 0;
}

}  // namespace TWTerminal
