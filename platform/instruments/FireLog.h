#pragma once
// The fire log (.afm) of a simulated cast's firings as the auto-fire
// module uploads it: a record line per bottle (with the scan number, for
// instruments whose scans carry no counter), then five stored scans
// `spacing` scans apart from the firing's scan, and the closing prompt.
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "platform/instruments/SimulatedCast.h"

namespace tw::instruments {

// The record lines alone, as the module sends them in answer to "dd", of the
// firings given (a simulated module's own, or the cast's planned stops); a
// jammed position gets a record of its own, "jammed" and the record, with no
// scans.
inline std::string FireLogRecords(const CSimulatedCast& cast, const std::vector<SFiring>& firings, int spacing,
                                  bool scanNumbers) {
  std::string text;
  int k = 0;
  for (const auto& f : firings) {
    const double t = static_cast<double>(cast.Plan().startTime) + f.seconds;
    const time_t whole = static_cast<time_t>(t);
    struct tm c {};
    gmtime_r(&whole, &c);
    char record[128];
    std::snprintf(record, sizeof record, "%d %d %02d/%02d/%02d %02d:%02d:%04.1f", ++k, f.position, c.tm_mon + 1,
                  c.tm_mday, c.tm_year % 100, c.tm_hour, c.tm_min, c.tm_sec + (t - static_cast<double>(whole)));
    if (f.jammed) {
      text += std::string("jammed ") + record + "\r\n";
      continue;
    }
    text += record;
    if (scanNumbers) text += " " + std::to_string(f.firstScan);
    text += "\r\n";
    for (int j = 0; j < 5; ++j) text += "    " + cast.ScanText(f.firstScan - 1 + j * spacing) + "\r\n";
  }
  return text;
}

inline std::string FireLogRecords(const CSimulatedCast& cast, int spacing, bool scanNumbers) {
  return FireLogRecords(cast, cast.Firings(), spacing, scanNumbers);
}

inline std::string FireLogText(const CSimulatedCast& cast, const std::vector<SFiring>& firings, int spacing,
                               bool scanNumbers) {
  return "* Auto-fire module upload\r\n*END*\r\n\r\n" + FireLogRecords(cast, firings, spacing, scanNumbers) + "A>\r\n";
}

inline std::string FireLogText(const CSimulatedCast& cast, int spacing, bool scanNumbers) {
  return FireLogText(cast, cast.Firings(), spacing, scanNumbers);
}

}  // namespace tw::instruments
