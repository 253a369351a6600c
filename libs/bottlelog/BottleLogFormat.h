#pragma once
// The bottle log (.bl) beside a cast's data file: its name, its first line
// (its own path) and its record and reset lines, CR LF ended:
//   "<fire order>, <position>, Mar 05 2026 14:07:09, <first scan>, <last scan>"
//   "RESET Mar 05 2026 14:07:09"
// A record may be written in two steps (its start when the bottle fires, its
// last scan once the scans after the firing are counted), so its start and
// end are given apart as well as whole.
#include <string>

#include "platform/utility/DateTime.h"

namespace TWBottleLog {

// "Mon DD YYYY HH:MM:SS" with the English month abbreviation.
std::string FormatDateTime(const TWUtility::dateTime& time);
// "%d, %d, %s, %d," : fire order, position, date time, first scan.
std::string FormatRecordStart(int fireOrder, int position, const std::string& dateTime, int firstScan);
// " %d\r\n": the last scan that closes a record.
std::string FormatRecordEnd(int lastScan);
std::string FormatRecord(int fireOrder, int position, const std::string& dateTime, int firstScan, int lastScan);
// "RESET %s\r\n".
std::string FormatReset(const std::string& dateTime);
// The first line: the log's own path, CR LF.
std::string FormatHeader(const std::string& logPath);
// The log's path for a data file: its last three characters replaced by
// "bl" (".hex" becomes ".bl"); empty for a path of fewer than three.
std::string LogPathForDataFile(const std::string& dataPath);

}  // namespace TWBottleLog
