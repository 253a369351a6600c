#pragma once
// The checks that a raw file belongs to its instrument configuration, the
// scan interval and number of scans averaged, and the choice of the start
// time, from the facts of the raw header and the first scan.
#include <ctime>
#include <string>

#include "processing/algorithms/unitize/RawHeaderInfo.h"

class CCTD;

namespace UN2009 {

// Serial numbers of the temperature and conductivity sensors. 1 when they
// agree (a wide-range conductivity sensor's "w" missing from the header only
// logs a warning); 0 with the message to show.
int CheckSerialNumbers(const SRawHeaderInfo& header, const CCTD& configuration, std::string& message);

// The header's interval (and scans averaged) against the configuration's. 1
// when they agree; 0 with the message to show.
int CheckInterval(const SRawHeaderInfo& header, const CCTD& configuration, std::string& message);
// The message of an interval mismatch, with the two intervals as texts.
std::string IntervalMismatchText(const std::string& header, const std::string& configuration);
// Intervals are compared as these texts.
std::string IntervalText(double seconds);

// The scan interval of the run and the number of scans averaged.
void CalcIntervalAndScansAveraged(const SRawHeaderInfo& header, const CCTD& configuration, int input72PlusXML,
                                  double& interval, int& scansAveraged);

// Seconds since 1 January of `baseYear` as a calendar time; 0 on failure.
int SecondsToTM(double seconds, struct tm* time, int baseYear);
// "Mar 05 2026 14:07:09".
std::string StartTimeText(const struct tm& time);

struct SStartTimeChoice {
  bool found = false;
  struct tm time {};
  std::string source;  // "Instrument's time stamp, header", ...
};
// The first source that has a time: the chosen one (0 instrument, 1 NMEA,
// 2 system UTC, 3 upload time), then the others in their fixed order.
SStartTimeChoice ChooseStartTime(int option, int instrumentType, const SRawHeaderInfo& header,
                                 const SFirstScanInfo& firstScan);

}  // namespace UN2009
