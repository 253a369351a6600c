#pragma once
// The fire log (.afm) of a simulated cast's firings as the auto-fire
// module uploads it: a record line per bottle (with the scan number, for
// instruments whose scans carry no counter), then five stored scans
// `spacing` scans apart from the firing's scan, and the closing prompt.
#include <cstdio>
#include <ctime>
#include <string>

#include "platform/instruments/SimulatedCast.h"

namespace tw::instruments {

// The record lines alone, as the module sends them in answer to "dd".
inline std::string FireLogRecords(const CSimulatedCast& cast, int spacing, bool scanNumbers) {
  std::string text;
  int k = 0;
  for (const auto& f : cast.Firings()) {
    const double t = static_cast<double>(cast.Plan().startTime) + f.seconds;
    const time_t whole = static_cast<time_t>(t);
    struct tm c {};
    gmtime_r(&whole, &c);
    char record[128];
    std::snprintf(record, sizeof record, "%d %d %02d/%02d/%02d %02d:%02d:%04.1f", ++k, f.position, c.tm_mon + 1,
                  c.tm_mday, c.tm_year % 100, c.tm_hour, c.tm_min, c.tm_sec + (t - static_cast<double>(whole)));
    text += record;
    if (scanNumbers) text += " " + std::to_string(f.firstScan);
    text += "\r\n";
    for (int j = 0; j < 5; ++j) text += "    " + cast.ScanText(f.firstScan - 1 + j * spacing) + "\r\n";
  }
  return text;
}

inline std::string FireLogText(const CSimulatedCast& cast, int spacing, bool scanNumbers) {
  return "* Auto-fire module upload\r\n*END*\r\n\r\n" + FireLogRecords(cast, spacing, scanNumbers) + "A>\r\n";
}

}  // namespace tw::instruments
