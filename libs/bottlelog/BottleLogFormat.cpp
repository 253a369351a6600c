/*
 * Builds the pieces of a bottle log as strings and writes no file itself; the caller passes the
 * date and time in as text already formatted.
 */
#include "libs/bottlelog/BottleLogFormat.h"

#include "platform/os/NumberFormat.h"

namespace TWBottleLog {

std::string FormatDateTime(const TWUtility::dateTime& time) {
  return tw::os::CrtFormat("%s %02d %4d %02d:%02d:%02d", TWUtility::GetMonthName(time.month), time.day, time.year,
                           time.hour, time.minute, time.second);
}

std::string FormatRecordStart(int fireOrder, int position, const std::string& dateTime, int firstScan) {
  return tw::os::CrtFormat("%d, %d, %s, %d,", fireOrder, position, dateTime.c_str(), firstScan);
}

std::string FormatRecordEnd(int lastScan) { return tw::os::CrtFormat(" %d\r\n", lastScan); }

std::string FormatRecord(int fireOrder, int position, const std::string& dateTime, int firstScan, int lastScan) {
  // The start stops at its comma and the end brings the blank, so both ways of writing give the
  // same bytes, as in "120," and " 144".
  return FormatRecordStart(fireOrder, position, dateTime, firstScan) + FormatRecordEnd(lastScan);
}

std::string FormatReset(const std::string& dateTime) { return "RESET " + dateTime + "\r\n"; }

std::string FormatHeader(const std::string& logPath) { return logPath + "\r\n"; }

std::string LogPathForDataFile(const std::string& dataPath) {
  // Keeps the unsigned size() - 3 below from wrapping around.
  if (dataPath.size() < 3) return std::string();
  // The dot is kept from the data path, so "cast.hex" gives "cast." and then "cast.bl"; the
  // extension must have three letters.
  return dataPath.substr(0, dataPath.size() - 3) + "bl";
}

}  // namespace TWBottleLog
