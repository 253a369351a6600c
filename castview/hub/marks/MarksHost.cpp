/*
 * Holds the installed host, with a static one that answers false as the fallback, and derives cast
 * file names.
 */
#include "castview/hub/marks/MarksHost.h"

namespace CV2004 {

namespace {
CMarksHost*& InstalledHost() {
  static CMarksHost* host = nullptr;
  return host;
}
}  // namespace

CMarksHost& GetMarksHost() {
  static CMarksHost defaultHost;
  CMarksHost* host = InstalledHost();
  return host ? *host : defaultHost;
}

void SetMarksHost(CMarksHost* host) { InstalledHost() = host; }

bool MakeCastFilePath(const std::string& dataFilePath, const char* extension, std::string& path) {
  constexpr std::size_t kShortest = 5, kLongest = 259;
  if (dataFilePath.size() < kShortest || dataFilePath.size() > kLongest) return false;
  // The dot is kept, so the extension comes without one: "cast01.hex" with "NAV" gives
  // "cast01.NAV".
  path = dataFilePath.substr(0, dataFilePath.size() - 3) + extension;
  return true;
}

}  // namespace CV2004
