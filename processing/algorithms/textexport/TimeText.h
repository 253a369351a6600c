#pragma once
// The time columns of a text export: which columns hold times, how their
// values become seconds of a calendar, and the texts of the five formats.
#include <string>

#include "platform/calc/CalcTypes.h"

namespace textexport {

enum class ETimeKind { kNone, kSystem, kElapsed, kInstrument, kNmea, kJulianDays };

// The kind of time a column holds, by identifier and unit; kNone for any other column.
ETimeKind TimeKindOf(const VARIABLE& variable);

// Where a file's times are counted from.
struct STimeBase {
  long startSeconds = 0;  // the start time, seconds since 1 January of its year
  int startYear = 1970;
  bool systemToLocal = false;
};

// A time value as the date and time it stands for, in a format from 1 to 5.
// `separator` 0 for the space separator, else the separator character that
// format 5 puts between date and time.
std::string TimeText(ETimeKind kind, const VARIABLE& variable, double value, int format, const STimeBase& base,
                     char separator);

// The column label of a format (before "%11s"); `shortLabels` for the
// hidden label option of format 5.
std::string TimeLabel(int format, char separator, bool shortLabels);

}  // namespace textexport
