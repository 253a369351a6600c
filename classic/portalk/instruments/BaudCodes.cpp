/*
 * Holds two fixed tables that pair an upload rate with its command code, and searches them from
 * the front for a code, a yes or no, or a refusal text. The tables are function-local statics
 * built on first use, so the references handed out stay valid.
 */
#include "classic/portalk/instruments/BaudCodes.h"

namespace portalk {

const std::vector<SBaudCode>& DigitBaudCodes() {
  static const std::vector<SBaudCode> codes = {{600, "1"}, {1200, "2"}, {9600, "3"}, {19200, "4"}, {38400, "5"}};
  return codes;
}

const std::vector<SBaudCode>& CastBaudCodes() {
  static const std::vector<SBaudCode> codes = {
      {600, "dc"}, {1200, "dc"}, {9600, "db"}, {19200, "de"}, {38400, "da"}};
  return codes;
}

std::string BaudCodeOf(const std::vector<SBaudCode>& codes, int32_t baud, const char* fallback) {
  for (const SBaudCode& code : codes)
    if (code.baud == baud) return code.code;
  // An unknown rate gives the fallback without any sign of it; callers that must tell the
  // difference ask HasBaudCode first.
  return fallback;
}

bool HasBaudCode(const std::vector<SBaudCode>& codes, int32_t baud) {
  for (const SBaudCode& code : codes)
    if (code.baud == baud) return true;
  return false;
}

std::vector<int32_t> BaudsOf(const std::vector<SBaudCode>& codes) {
  std::vector<int32_t> bauds;
  for (const SBaudCode& code : codes) bauds.push_back(code.baud);
  return bauds;
}

std::string UploadRateRefusal(const std::string& type, int32_t baud, const std::vector<SBaudCode>& codes) {
  std::string rates;
  for (std::size_t i = 0; i < codes.size(); ++i) {
    // The last rate is joined by " and ", earlier ones by a comma: three rates read "600, 1200 and
    // 9600".
    if (i > 0) rates += i + 1 == codes.size() ? " and " : ", ";
    rates += std::to_string(codes[i].baud);
  }
  return "The " + type + " cannot upload at " + std::to_string(baud) + " baud: its upload rates are " + rates + ".";
}

}  // namespace portalk
