#include "platform/chart/DateSerial.h"

#include "platform/mfc/OleDateTime.h"

namespace tw::chart {

// Serial dates are automation dates: the window layer's date type counts them.
double DateToSerial(const SDateRecord& r) {
  const COleDateTime date(1900 + r.year, r.month, r.day, r.hour, r.minute, r.second);
  return date.GetStatus() == COleDateTime::valid ? date.m_dt : 0.0;
}

SDateRecord SerialToDate(double serial) {
  const COleDateTime date(serial);
  SDateRecord r;
  r.month = date.GetMonth();
  r.day = date.GetDay();
  r.year = date.GetYear() - 1900;
  r.hour = date.GetHour();
  r.minute = date.GetMinute();
  r.second = date.GetSecond();
  return r;
}

}  // namespace tw::chart
