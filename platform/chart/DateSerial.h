#pragma once
// Serial dates: days and fractions of a day from 1899-12-30 00:00 (automation
// dates), so that 1970-01-01 is 25569 and 2000-01-01 is 36526.
namespace tw::chart {

// The chart's date record: month (1 to 12), day, year minus 1900, hour,
// minute, second, then two unused integers.
struct SDateRecord {
  int month = 1, day = 1, year = 0, hour = 0, minute = 0, second = 0, unused1 = 0, unused2 = 0;
};

double DateToSerial(const SDateRecord& date);
// The date of a serial, to the nearest second.
SDateRecord SerialToDate(double serial);

}  // namespace tw::chart
