#pragma once
// A record line of the water sampler's fire log (.afm): the firing's
// sequence number and the bottle position, then its date and time in either
// of the module's forms, "mm/dd/yy hh:mm:ss.s" (the seconds rounded) or
// "dd Mon yyyy hh:mm:ss" (truncated). Data conversion reads the fire log's
// records with it, and so does the auto-fire terminal when it checks a fire
// log it has uploaded, so that both read the same firings.
namespace TWBottleLog {

struct SFireLogRecord {
  int fields = 0;  // the fields read (8 for a whole record)
  bool nameForm = false;
  bool monthValid = true;
  int sequence = 0, position = 0, month = 0, day = 0, year = 0, hour = 0, minute = 0, second = 0;
};

SFireLogRecord ParseFireLogRecord(const char* line);

}  // namespace TWBottleLog
