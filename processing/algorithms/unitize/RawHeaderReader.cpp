#include <cstdio>
#include <cstring>
#include <string>

#include <strings.h>

#include "platform/utility/DateTime.h"
#include "processing/algorithms/unitize/RawHeaderInfo.h"

namespace UN2009 {

namespace {

bool StartsWithNoCase(const char* line, const char* prefix) { return strncasecmp(line, prefix, std::strlen(prefix)) == 0; }

std::string Value(const char* line) {
  const char* p = std::strchr(line, '=');
  if (p == nullptr) return {};
  ++p;
  while (*p == ' ' || *p == '\t') ++p;
  std::string text = p;
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') text.pop_back();
  return text;
}

}  // namespace

// The header lines every raw file carries: the sensors' serial numbers and
// the upload time.
int ReadRawHeaderInfo(const char* path, const CCTD*, SRawHeaderInfo& info) {
  info = SRawHeaderInfo();
  FILE* f = path != nullptr ? std::fopen(path, "rb") : nullptr;
  if (f == nullptr) return 0;
  char line[1024];
  while (std::fgets(line, sizeof line, f) != nullptr) {
    if (StartsWithNoCase(line, "*END*")) break;
    if (StartsWithNoCase(line, "* Temperature SN")) info.temperatureSN = Value(line);
    if (StartsWithNoCase(line, "* Conductivity SN")) info.conductivitySN = Value(line);
    if (StartsWithNoCase(line, "* System UpLoad Time")) {
      char month[8] = {};
      int day, year, hour, minute, second;
      if (std::sscanf(Value(line).c_str(), "%7s %d %d %d:%d:%d", month, &day, &year, &hour, &minute, &second) == 6 &&
          TWUtility::GetMonth(month) >= 0) {
        info.bUploadTime = 1;
        info.uploadTime.tm_year = year - 1900;
        info.uploadTime.tm_mon = TWUtility::GetMonth(month);
        info.uploadTime.tm_mday = day;
        info.uploadTime.tm_hour = hour;
        info.uploadTime.tm_min = minute;
        info.uploadTime.tm_sec = second;
      }
    }
  }
  std::fclose(f);
  return 1;
}

int ReadFirstScanInfo(const char*, int, const CCTD*, SFirstScanInfo& info) {
  info = SFirstScanInfo();
  return 1;
}

}  // namespace UN2009
